#pragma once

// A segmented progress bar as assistive technology sees it: its value, minimum and maximum
// in lit segments, so that the share read out is the share shown. Private to platform/.

#include <QAccessibleWidget>

class SegmentedProgress;

class ProgressAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ProgressAccessible(SegmentedProgress* bar);

    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override;
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    SegmentedProgress* Bar() const;
};
