#include "app/TimerDlg.h"

namespace {
bool IsChecked(const CButton& box) {
    return box.GetCheck() == BST_CHECKED;
}
}  // namespace

void CTimerDlg::CheckChime() {
    const bool hour = IsChecked(m_btnHour);
    const bool quarter = IsChecked(m_btnQuarter);
    if (m_bChimeArmed == 1 && hour && (quarter || m_nClockMinuteTens == 0))
        m_waveTime.Play(FALSE);
}

void CTimerDlg::TimeUp() {
    if (IsChecked(m_btnContinuous))
        m_waveAlarm.Play(TRUE);
    else if (IsChecked(m_btnAlarm))
        m_waveAlarm.Play(FALSE);
    m_bRunning = 0;
    m_bRunActive = 0;
    m_btnStart.SetWindowText("START");
    MessageBox("Time is up!", "Message", MB_ICONWARNING);
    m_waveAlarm.Stop();
}

// The boxes' interlocks come with the sound options.
void CTimerDlg::ApplySoundInterlocks() {}
void CTimerDlg::OnContinuous() {}
void CTimerDlg::OnAlarm() {}
void CTimerDlg::OnHour() {}
void CTimerDlg::OnQuarter() {}
