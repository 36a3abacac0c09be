#include "AccessibleEvents.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "platform/widgets/LineEdit.h"

namespace {

QPlatformAccessibility* Bridge() {
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    return integration ? integration->accessibility() : nullptr;
}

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
    s_next = QAccessible::installUpdateHandler(Hear);
}

// Qt calls a handler instead of its bridge, and only while the bridge is active.
void AccessibleEvents::Hear(QAccessibleEvent* event) {
    if (NoNews(event))
        return;
    if (s_recorder)
        s_recorder(event);
    if (s_next)
        s_next(event);
    else if (QPlatformAccessibility* bridge = Bridge())
        bridge->notifyAccessibilityUpdate(event);
}

// Qt sends its widgets' events only while the bridge is active; the headless platform's does
// nothing with them.
void AccessibleEvents::Record(void (*recorder)(QAccessibleEvent*)) {
    s_recorder = recorder;
    if (QPlatformAccessibility* bridge = Bridge())
        bridge->setActive(recorder != nullptr);
}
