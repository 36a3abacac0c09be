#include "AccessibleEvents.h"

#include <qpa/qplatformaccessibility.h>

#include "BusEvents.h"
#include "platform/widgets/LineEdit.h"

namespace {

bool NoNews(const QAccessibleEvent* event) {
    const QAccessible::Event type = event->type();
    if (type != QAccessible::TextSelectionChanged && type != QAccessible::TextCaretMoved)
        return false;
    const auto* edit = qobject_cast<const LineEdit*>(event->object());
    if (!edit)
        return false;
    return edit->MovingFocus() || (type == QAccessible::TextSelectionChanged && edit->Writing());
}

}  // namespace

void AccessibleEvents::Install() {
    QAccessible::installUpdateHandler(Hear);
}

// Qt calls a handler instead of its bridge, and only while the bridge is active.
void AccessibleEvents::Hear(QAccessibleEvent* event) {
    if (NoNews(event))
        return;
    if (s_recorder)
        s_recorder(event);
    BusEvents::Deliver(event);
}

// Qt sends its widgets' events only while the bridge is active; the headless platform's does
// nothing with them.
void AccessibleEvents::Record(void (*recorder)(QAccessibleEvent*)) {
    s_recorder = recorder;
    if (QPlatformAccessibility* bridge = BusEvents::PlatformBridge())
        bridge->setActive(recorder != nullptr);
}
