/*
 * Reports the bar's lit segments as its value and its segment count as the maximum, read from the
 * bar at the time of asking. The order of calls matters: actionNames() sets a flag that changes
 * what the next interface_cast() answers.
 */
#include "ProgressAccessible.h"

#include <utility>

#include "platform/widgets/SegmentedProgress.h"

ProgressAccessible::ProgressAccessible(SegmentedProgress* bar)
    : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

SegmentedProgress* ProgressAccessible::Bar() const {
    return static_cast<SegmentedProgress*>(widget());
}

QString ProgressAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return QString::number(Bar()->LitSegments());
    return QAccessibleWidget::text(t);
}

QStringList ProgressAccessible::actionNames() const {
    m_actionsListed = true;
    return {};
}

void* ProgressAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Cleared before the type is looked at, so a question for another interface spends it too.
    // After a listing, a first request for the value interface gets null and a second gets the
    // interface.
    const bool listed = std::exchange(m_actionsListed, false);
    if (type == QAccessible::ValueInterface)
        return listed ? nullptr : static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QVariant ProgressAccessible::currentValue() const {
    return Bar()->LitSegments();
}

QVariant ProgressAccessible::maximumValue() const {
    return Bar()->SegmentCount();
}
