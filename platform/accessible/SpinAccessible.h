#pragma once

// An up-down control as assistive technology sees it: one spin button named as its buddy
// edit is, with its position, range and the arrows' two actions, which step it as a click on
// an arrow does. Private to platform/.

#include <QAccessibleWidget>

class SpinButton;

class SpinAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SpinAccessible(SpinButton* spin);

    QString text(QAccessible::Text t) const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& action) override;

    QVariant currentValue() const override;
    // The position follows the arrows and the buddy's text only.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override { return 1; }

private:
    SpinButton* Spin() const;
};
