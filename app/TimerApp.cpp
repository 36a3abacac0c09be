/*
 * Runs the program as one modal dialog: constructing theApp sets the resources, and InitInstance
 * returns only after the dialog closes.
 */
#include "TimerApp.h"

#include "TimerDlg.h"
#include "res/Templates.h"

namespace {
const MsgMapEntry kTimerAppEntries[] = {OnCommand(ID_HELP, &CWinApp::OnHelp)};
const MessageMap kTimerAppMap{nullptr, kTimerAppEntries};
}  // namespace

CTimerApp theApp;

CTimerApp::CTimerApp() {
    AfxSetResourceHandle(&kVantickResources);
}

const MessageMap* CTimerApp::GetMessageMap() const {
    return &kTimerAppMap;
}

BOOL CTimerApp::InitInstance() {
    Enable3dControlsStatic();
    CTimerDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // dlg is destroyed on return.
    m_pMainWnd = nullptr;
    return FALSE;
}
