#pragma once

// An up-down control without a buddy as assistive technology sees it: one spin button with
// its position, range and the arrows' two actions. One with a buddy is no object of its own:
// its buddy edit is the spin button (see EditAccessible). Private to platform/.

#include <QAccessibleWidget>

#include "SpinValue.h"

class SpinButton;

class SpinAccessible : public QAccessibleWidget, public SpinValue {
public:
    explicit SpinAccessible(SpinButton* spin);

    QString text(QAccessible::Text t) const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override { return ArrowActions(); }
    void doAction(const QString& action) override { DoArrowAction(action); }

protected:
    SpinButton* ValueSpin() const override;
};
