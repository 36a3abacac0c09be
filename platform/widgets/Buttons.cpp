#include "Buttons.h"

RadioPushButton::RadioPushButton(QWidget* parent) : QPushButton(parent) {
    setCheckable(true);
}

void RadioPushButton::nextCheckState() {
    for (RadioPushButton* other : m_group)
        if (other != this)
            other->setChecked(false);
    setChecked(true);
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
    SetState(State() == 1 ? 0 : 1);
}
