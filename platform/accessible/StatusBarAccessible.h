#pragma once

// The status bar as assistive technology sees it: named and read by the texts of its parts.
// Private to platform/.

#include <QAccessibleWidget>

#include "ReadOnlyText.h"

class StatusBar;

class StatusBarAccessible : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit StatusBarAccessible(StatusBar* bar);

    QString text(QAccessible::Text t) const override;
    using ReadOnlyText::text;
    void* interface_cast(QAccessible::InterfaceType type) override;

protected:
    QString FullText() const override;
    QRect TextRect() const override { return rect(); }
};
