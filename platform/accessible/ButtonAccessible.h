#pragma once

// Push buttons, push-like radio buttons and check boxes as assistive technology sees them.
// Their actions click the button as the mouse does, so the dialog hears the click; a button
// the mouse could not click refuses. Private to platform/.

#include <QAccessibleWidget>

class QAbstractButton;

class ButtonAccessible : public QAccessibleWidget {
public:
    ButtonAccessible(QAbstractButton* button, QAccessible::Role role);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

private:
    QAbstractButton* Button() const;
};
