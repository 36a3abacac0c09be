/*
 * Keeps "quarter" from being on without "hour", and "continuous" without "alarm". Clearing the
 * first box of a pair disables the second, and checking the second disables the first.
 */
#include "app/TimerDlg.h"

// The second box of a pair depends on the first: "quarter" on "hour", "continuous" on "alarm".
void CTimerDlg::ApplySoundInterlocks() {
    // This only ever disables, so it counts on the boxes being enabled beforehand.
    if (m_bAlarm == 0)
        m_btnContinuous.EnableWindow(FALSE);
    if (m_bHour == 0)
        m_btnQuarter.EnableWindow(FALSE);
    if (m_bContinuous == 1)
        m_btnAlarm.EnableWindow(FALSE);
    if (m_bQuarter == 1)
        m_btnHour.EnableWindow(FALSE);
}

// member has to stay a reference: UpdateData(TRUE) refreshes the field it refers to, and a copy
// would still hold the value from before the click.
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
