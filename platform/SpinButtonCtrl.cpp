/*
 * Passes range and position on to the SpinButton widget; without one, setting does nothing and
 * both position calls return 0.
 */
#include "SpinButtonCtrl.h"

#include "QtAccess.h"
#include "widgets/SpinButton.h"

void CSpinButtonCtrl::SetRange32(int lower, int upper) {
    if (auto* spin = WidgetCast<SpinButton>(this))
        spin->SetRange(lower, upper);
}

int CSpinButtonCtrl::SetPos(int pos) {
    auto* spin = WidgetCast<SpinButton>(this);
    return spin ? spin->SetPos(pos) : 0;
}

int CSpinButtonCtrl::GetPos() const {
    auto* spin = WidgetCast<SpinButton>(this);
    return spin ? spin->Pos() : 0;
}
