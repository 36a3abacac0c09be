#include "ButtonAccessible.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QTimer>

#include "InputGate.h"

ButtonAccessible::ButtonAccessible(QAbstractButton* button, QAccessible::Role role)
    : QAccessibleWidget(button, role) {}

QAbstractButton* ButtonAccessible::Button() const {
    return static_cast<QAbstractButton*>(widget());
}

QString ButtonAccessible::text(QAccessible::Text t) const {
    // A name set explicitly wins over the caption.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return Button()->text();
    return QAccessibleWidget::text(t);
}

QAccessible::State ButtonAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    if (!Button()->isCheckable())
        return s;
    s.checkable = true;
    if (const auto* box = qobject_cast<const QCheckBox*>(Button()))
        s.checkStateMixed = box->checkState() == Qt::PartiallyChecked;
    // Qt's isChecked is also true for a partially checked box; masking it leaves just one of the
    // two flags set.
    s.checked = Button()->isChecked() && !s.checkStateMixed;
    return s;
}

QStringList ButtonAccessible::actionNames() const {
    return QStringList{Button()->isCheckable() ? toggleAction() : pressAction()} +
           QAccessibleWidget::actionNames();
}

// A click as the mouse gives it: down for a moment (as long as Qt's animateClick holds it),
// then released on the button. It lands after the reader's request has been answered, since a
// handler may open a box; whether the button takes input is asked again when it lands, so a
// box that opened meanwhile (the countdown's end, or this button's own box) refuses it as it
// refuses the mouse.
void ButtonAccessible::doAction(const QString& action) {
    if (action != pressAction() && action != toggleAction()) {
        QAccessibleWidget::doAction(action);
        return;
    }
    QAbstractButton* button = Button();
    if (!AcceptsInput(button))
        return;
    button->setDown(true);
    QTimer::singleShot(100, button, [button] {
        button->setDown(false);
        if (!AcceptsInput(button))
            return;
        if (button->isCheckable() && (button->focusPolicy() & Qt::ClickFocus))
            button->setFocus(Qt::OtherFocusReason);
        button->click();
    });
}
