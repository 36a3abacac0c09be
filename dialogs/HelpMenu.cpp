#include "app/TimerDlg.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/IntroDlg.h"

// No parent: the application's main window, this dialog, becomes the owner.
void CTimerDlg::OnAbout() {
    CAboutDlg dlg;
    dlg.DoModal();
}

void CTimerDlg::OnIntroduction() {
    CIntroDlg dlg;
    dlg.DoModal();
}
