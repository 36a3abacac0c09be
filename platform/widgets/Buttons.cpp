/*
 * Gives push buttons radio behaviour within a group, by click or arrow key, and a check box
 * numeric states. Both change state in nextCheckState, which Qt runs before it emits clicked, so a
 * click handler sees the new state.
 */
#include "Buttons.h"

#include <QKeyEvent>

RadioPushButton::RadioPushButton(QWidget* parent) : QPushButton(parent) {
    setCheckable(true);
}

void RadioPushButton::nextCheckState() {
    for (RadioPushButton* other : m_group)
        if (other != this)
            other->setChecked(false);
    setChecked(true);
}

void RadioPushButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const int step = key == Qt::Key_Right || key == Qt::Key_Down ? +1
                     : key == Qt::Key_Left || key == Qt::Key_Up  ? -1
                                                                 : 0;
    const qsizetype at = m_group.indexOf(this);
    // A button outside its group's list, or alone in it, leaves the arrows to Qt.
    if (step == 0 || at < 0 || m_group.size() < 2) {
        QPushButton::keyPressEvent(event);
        return;
    }
    // Round the group, past buttons the mouse could not click either.
    for (qsizetype i = 1; i < m_group.size(); ++i) {
        // Adding size * i keeps the index from going negative: from 0 of 3 stepping -1, i = 1
        // gives (0 - 1 + 3) % 3 = 2.
        RadioPushButton* next = m_group[(at + step * i + m_group.size() * i) % m_group.size()];
        if (next->isEnabled() && next->isVisible()) {
            next->setFocus(Qt::TabFocusReason);
            next->click();
            return;
        }
    }
}

AutoCheckBox::AutoCheckBox(QWidget* parent) : QCheckBox(parent) {}

int AutoCheckBox::State() const {
    switch (checkState()) {
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
        default:
            return 0;
    }
}

void AutoCheckBox::SetState(int state) {
    setTristate(state == 2);
    setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

void AutoCheckBox::nextCheckState() {
    // From state 2 a click goes to 1.
    SetState(State() == 1 ? 0 : 1);
}
