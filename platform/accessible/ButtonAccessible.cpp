/*
 * Answers a reader's queries from the live button, with no copy of its state. Whether the button
 * is checkable decides both the check flags and whether its action is called toggle or press;
 * doAction accepts either name for any button.
 */
#include "ButtonAccessible.h"

#include <QAbstractButton>
#include <QCheckBox>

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

// Deferred, as a click of the mouse is: a handler that opens a box runs after the reader's
// request has been answered.
void ButtonAccessible::doAction(const QString& action) {
    if (action != pressAction() && action != toggleAction()) {
        QAccessibleWidget::doAction(action);
        return;
    }
    if (AcceptsInput(Button()))
        Button()->animateClick();
}
