#include "app/TimerDlg.h"

namespace {
// Only exactly "checked" counts; an indeterminate box does not.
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
    // A countdown that ends behind other windows asks the desktop for attention.
    FlashWindowEx(FLASHW_ALL | FLASHW_TIMERNOFG, 0, 0);
    MessageBox("Time is up!", "Message", MB_ICONWARNING);
    m_waveAlarm.Stop();
}

// The second box of a pair depends on the first: "quarter" on "hour", "continuous" on "alarm".
void CTimerDlg::ApplySoundInterlocks() {
    if (m_bAlarm == 0)
        m_btnContinuous.EnableWindow(FALSE);
    if (m_bHour == 0)
        m_btnQuarter.EnableWindow(FALSE);
    if (m_bContinuous == 1)
        m_btnAlarm.EnableWindow(FALSE);
    if (m_bQuarter == 1)
        m_btnHour.EnableWindow(FALSE);
}

void CTimerDlg::ExchangeAndEnablePartner(CButton& partner, const int& member, bool enableOnOne) {
    UpdateData(TRUE);
    partner.EnableWindow((member == 1) == enableOnOne);
    UpdateData(FALSE);
}

void CTimerDlg::OnHour() {
    ExchangeAndEnablePartner(m_btnQuarter, m_bHour, true);
}

void CTimerDlg::OnQuarter() {
    ExchangeAndEnablePartner(m_btnHour, m_bQuarter, false);
}

void CTimerDlg::OnAlarm() {
    ExchangeAndEnablePartner(m_btnContinuous, m_bAlarm, true);
}

void CTimerDlg::OnContinuous() {
    ExchangeAndEnablePartner(m_btnAlarm, m_bContinuous, false);
}
