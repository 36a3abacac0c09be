#include "app/TimerDlg.h"

// The time edits and the counting direction come with the time-setting controls.
void CTimerDlg::OnEditUpdate() {}
void CTimerDlg::OnCountDown() {}
void CTimerDlg::OnCountUp() {}
