/*
 * Answers name, value and text-interface queries from one string, the bar's ReadText, fetched anew
 * on each call.
 */
#include "StatusBarAccessible.h"

#include "platform/widgets/StatusBar.h"

StatusBarAccessible::StatusBarAccessible(StatusBar* bar)
    : QAccessibleWidget(bar, QAccessible::StatusBar) {}

QString StatusBarAccessible::text(QAccessible::Text t) const {
    // A name set on the widget takes precedence for Name; Value is the bar's text either way.
    if ((t == QAccessible::Name && widget()->accessibleName().isEmpty()) || t == QAccessible::Value)
        return FullText();
    return QAccessibleWidget::text(t);
}

void* StatusBarAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString StatusBarAccessible::FullText() const {
    return static_cast<StatusBar*>(widget())->ReadText();
}
