#pragma once

// A segmented progress bar as assistive technology sees it: its value, minimum and maximum
// in lit segments, so that the share read out is the share shown, and no action: only the
// program moves it.
// Qt's bridge gives every object with a value an Increase and a Decrease of its own
// (QAccessibleBridgeUtils::effectiveActionNames), asking for the value interface straight
// after the action names; the bar answers that one question without it. Private to platform/.

#include <QAccessibleWidget>

class SegmentedProgress;

class ProgressAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ProgressAccessible(SegmentedProgress* bar);

    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;
    QStringList actionNames() const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override;
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    SegmentedProgress* Bar() const;
    // Set by a listing of the actions, spent by the next question for an interface.
    mutable bool m_actionsListed = false;
};
