#pragma once

// Events for assistive technology. The layer builds and sends them only while one listens,
// so that nobody listening costs the tick nothing. Private to platform/.

#include <QAccessible>

struct AccessibleEvents {
    static bool Listening() { return s_recorder || QAccessible::isActive(); }
    static void Send(QAccessibleEvent& event) {
        if (s_recorder)
            s_recorder(&event);
        QAccessible::updateAccessibility(&event);
    }

private:
    friend struct TestAccess;
    // Qt hands events on only to a bridge, and tests run without one.
    static inline void (*s_recorder)(QAccessibleEvent*) = nullptr;
};
