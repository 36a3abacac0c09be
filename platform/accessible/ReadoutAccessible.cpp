/*
 * Exposes a ReadoutLabel by borrowing from its host widget what a plain object lacks: the parent
 * interface, visibility, a place on the screen and a native window. The label supplies its own
 * name, text and area. The host is used without a null test, so it must exist whenever a reader
 * asks.
 */
#include "ReadoutAccessible.h"

#include <QWidget>

#include "platform/widgets/ReadoutLabel.h"

ReadoutAccessible::ReadoutAccessible(ReadoutLabel* label) : QAccessibleObject(label) {}

ReadoutLabel* ReadoutAccessible::Label() const {
    return static_cast<ReadoutLabel*>(object());
}

QAccessibleInterface* ReadoutAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(Label()->Host());
}

QString ReadoutAccessible::text(QAccessible::Text t) const {
    switch (t) {
        case QAccessible::Name:
            return Label()->Name();
        case QAccessible::Value:
            return Label()->Text();
        default:
            return QString();
    }
}

QAccessible::State ReadoutAccessible::state() const {
    QAccessible::State s;
    s.readOnly = true;
    s.invisible = !Label()->Host()->isVisible();
    return s;
}

QRect ReadoutAccessible::rect() const {
    const QWidget* host = Label()->Host();
    const QRect area = Label()->Area();
    // The area is in the host's coordinates; only its corner needs mapping, as the size stays the
    // same.
    return QRect(host->mapToGlobal(area.topLeft()), area.size());
}

QWindow* ReadoutAccessible::window() const {
    return Label()->Host()->window()->windowHandle();
}

void* ReadoutAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleObject::interface_cast(type);
}

QString ReadoutAccessible::FullText() const {
    return Label()->Text();
}
