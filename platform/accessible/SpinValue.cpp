/*
 * Turns a reader's value requests and arrow actions into steps of the button that ValueSpin()
 * names. Reads are answered at once, while changes wait in ActLater(), so a new value shows only
 * in a later read.
 */
#include "SpinValue.h"

#include <QAccessibleActionInterface>
#include <algorithm>
#include <cmath>

#include "InputGate.h"
#include "platform/widgets/SpinButton.h"

QVariant SpinValue::currentValue() const {
    return ValueSpin()->StepStart();
}

QVariant SpinValue::maximumValue() const {
    // Lower() may be the greater of the two: a control running from 10 to 0 still reports 0 to 10.
    return std::max(ValueSpin()->Lower(), ValueSpin()->Upper());
}

QVariant SpinValue::minimumValue() const {
    return std::min(ValueSpin()->Lower(), ValueSpin()->Upper());
}

void SpinValue::setCurrentValue(const QVariant& value) {
    bool ok = false;
    const double wanted = value.toDouble(&ok);
    // Tested as a double, before the cast to int could lose a fraction or overflow. In a range of
    // 0 to 10, both 4.5 and 11 are dropped, not rounded or clamped; NaN fails the comparison with
    // its own truncation.
    if (!ok || wanted != std::trunc(wanted) || wanted < minimumValue().toInt() ||
        wanted > maximumValue().toInt())
        return;
    SpinButton* spin = ValueSpin();
    ActLater(spin, [spin, pos = int(wanted)] { spin->StepTo(pos); });
}

QStringList SpinValue::ArrowActions() {
    return {QAccessibleActionInterface::increaseAction(),
            QAccessibleActionInterface::decreaseAction()};
}

bool SpinValue::DoArrowAction(const QString& action) {
    const int delta = action == QAccessibleActionInterface::increaseAction()   ? +1
                      : action == QAccessibleActionInterface::decreaseAction() ? -1
                                                                                : 0;
    if (delta == 0)
        return false;
    SpinButton* spin = ValueSpin();
    ActLater(spin, [spin, delta] { spin->Step(delta); });
    // True says that the action was an arrow's, not that a step was made: ActLater may still
    // refuse it.
    return true;
}
