/*
 * Presents a SpinButton as a spin box. Position and range are read from the widget at each query,
 * and the increase and decrease actions become a Step of +1 or -1.
 */
#include "SpinAccessible.h"

#include <QMetaObject>
#include <algorithm>

#include "InputGate.h"
#include "platform/widgets/SpinButton.h"

SpinAccessible::SpinAccessible(SpinButton* spin) : QAccessibleWidget(spin, QAccessible::SpinBox) {}

SpinButton* SpinAccessible::Spin() const {
    return static_cast<SpinButton*>(widget());
}

QString SpinAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return QString::number(Spin()->Pos());
    // The buddy is asked through its own accessible interface, so whatever rule names it there
    // also names the arrows.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty() && Spin()->Buddy())
        if (QAccessibleInterface* buddy = QAccessible::queryAccessibleInterface(Spin()->Buddy()))
            return buddy->text(QAccessible::Name);
    return QAccessibleWidget::text(t);
}

void* SpinAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QStringList SpinAccessible::actionNames() const {
    return {increaseAction(), decreaseAction()};
}

// An arrow's click: refused where the mouse could not click, and run after the reader's
// request is answered, since the buddy's notification may open a box.
void SpinAccessible::doAction(const QString& action) {
    // Any other action name gives 0 and is ignored.
    const int delta = action == increaseAction() ? +1 : action == decreaseAction() ? -1 : 0;
    if (delta == 0 || !AcceptsInput(Spin()))
        return;
    // The queued call captures the widget and not this interface, and Qt drops it if the widget is
    // destroyed first. Whether input is accepted is tested at the request, not again when the step
    // runs.
    SpinButton* spin = Spin();
    QMetaObject::invokeMethod(
        spin, [spin, delta] { spin->Step(delta); }, Qt::QueuedConnection);
}

QVariant SpinAccessible::currentValue() const {
    return Spin()->Pos();
}

QVariant SpinAccessible::maximumValue() const {
    // Lower may be the larger of the two, so the ends are sorted for the reader: Lower 59 and
    // Upper 0 are reported as 0 to 59.
    return std::max(Spin()->Lower(), Spin()->Upper());
}

QVariant SpinAccessible::minimumValue() const {
    return std::min(Spin()->Lower(), Spin()->Upper());
}
