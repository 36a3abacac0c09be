#include "app/TimerDlg.h"

// The About box and the Introduction come with the information dialogs.
void CTimerDlg::OnAbout() {}
void CTimerDlg::OnIntroduction() {}
