#pragma once

// Events for assistive technology. The layer builds and sends them only while one listens,
// so that nobody listening costs the tick nothing. Every event, Qt's own too, passes one
// handler on its way to the bridge, which keeps back what is no news to a reader: what an
// edit's selection and caret do while the focus comes or goes (Qt selects before it tells of
// the focus, and deselects on the way out), and a selection that goes with a text written
// anew. Private to platform/.

#include <QAccessible>

struct AccessibleEvents {
    // Before the first window.
    static void Install();
    static bool Listening() { return QAccessible::isActive(); }
    static void Send(QAccessibleEvent& event) { QAccessible::updateAccessibility(&event); }

private:
    friend struct TestAccess;
    static void Hear(QAccessibleEvent* event);
    // Tests: the bridge as if active, every event that reaches it seen by `recorder`; null
    // ends that.
    static void Record(void (*recorder)(QAccessibleEvent*));
    static inline void (*s_recorder)(QAccessibleEvent*) = nullptr;
};
