/*
 * Presents a spin button as an object with a value: ValueSpin() hands over the button, and
 * SpinValue's methods read and step it.
 */
#include "SpinAccessible.h"

#include "platform/widgets/SpinButton.h"

SpinAccessible::SpinAccessible(SpinButton* spin) : QAccessibleWidget(spin, QAccessible::SpinBox) {}

SpinButton* SpinAccessible::ValueSpin() const {
    // The unchecked cast holds because the constructor takes nothing but a SpinButton.
    return static_cast<SpinButton*>(widget());
}

QString SpinAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return QString::number(ValueSpin()->StepStart());
    return QAccessibleWidget::text(t);
}

void* SpinAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}
