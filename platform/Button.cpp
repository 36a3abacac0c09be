/*
 * Maps the numeric check state to the Qt widget behind the window; without a matching widget,
 * reading gives 0 and setting does nothing.
 */
#include "Button.h"

#include "QtAccess.h"
#include "widgets/Buttons.h"

int CButton::GetCheck() const {
    if (auto* box = WidgetCast<AutoCheckBox>(this))
        return box->State();
    if (auto* button = WidgetCast<QAbstractButton>(this))
        return button->isChecked() ? 1 : 0;
    return 0;
}

// For a plain checkable button 2 counts as checked.
void CButton::SetCheck(int state) {
    if (auto* box = WidgetCast<AutoCheckBox>(this))
        box->SetState(state);
    else if (auto* button = WidgetCast<QAbstractButton>(this); button && button->isCheckable())
        button->setChecked(state != 0);
}
