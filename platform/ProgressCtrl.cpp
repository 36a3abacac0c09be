/*
 * Forwards each call to the SegmentedProgress widget behind the window, which holds the range,
 * position and step. Without such a widget the setters change nothing and the calls that return a
 * number give 0.
 */
#include "ProgressCtrl.h"

#include "QtAccess.h"
#include "widgets/SegmentedProgress.h"

void CProgressCtrl::SetRange32(int lower, int upper) {
    if (auto* bar = WidgetCast<SegmentedProgress>(this))
        bar->SetRange(lower, upper);
}

// Leaves both arguments untouched when there is no widget, so the caller should initialise them.
void CProgressCtrl::GetRange(int& lower, int& upper) const {
    if (auto* bar = WidgetCast<SegmentedProgress>(this)) {
        lower = bar->Lower();
        upper = bar->Upper();
    }
}

int CProgressCtrl::SetPos(int pos) {
    auto* bar = WidgetCast<SegmentedProgress>(this);
    return bar ? bar->SetPos(pos) : 0;
}

int CProgressCtrl::GetPos() const {
    auto* bar = WidgetCast<SegmentedProgress>(this);
    return bar ? bar->Pos() : 0;
}

int CProgressCtrl::SetStep(int step) {
    auto* bar = WidgetCast<SegmentedProgress>(this);
    return bar ? bar->SetStep(step) : 0;
}

int CProgressCtrl::StepIt() {
    auto* bar = WidgetCast<SegmentedProgress>(this);
    return bar ? bar->StepIt() : 0;
}
