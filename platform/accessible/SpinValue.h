#pragma once

// An up-down control's value and its arrows' actions, on the object a reader knows as the
// spin button: the buddy edit, or the control itself when it has none. The value is where a
// step starts (the buddy's number); setting it, or an arrow's action, steps the control as a
// click on an arrow does, after the reader's request is answered and only if the arrows take
// input then; a value the arrows cannot reach (outside the range, not whole) is refused.
// Private to platform/.

#include <QAccessibleValueInterface>
#include <QStringList>

class SpinButton;

class SpinValue : public QAccessibleValueInterface {
public:
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override { return 1; }

protected:
    virtual SpinButton* ValueSpin() const = 0;
    static QStringList ArrowActions();
    // False for an action that is not an arrow's.
    bool DoArrowAction(const QString& action);
};
