/*
 * Takes the set time from the edits and switches between counting down and up. Both paths read the
 * edits, set the timer's value and write the numbers back, but only after the run and pause flags
 * allow it.
 */
#include "app/TimerDlg.h"

namespace {
const char* const kModeRefused = "Timer is running!\n Stop Timer first";
}

void CTimerDlg::EnableTimeEdits(BOOL enable) {
    m_editHours.EnableWindow(enable);
    m_editMinutes.EnableWindow(enable);
    m_editSeconds.EnableWindow(enable);
}

void CTimerDlg::OnEditUpdate() {
    if (m_bRunning || m_bPaused) {
        if (m_bStartPressed == 1)
            MessageBox("Timer is running", "Error", MB_ICONERROR);
        return;
    }
    UpdateData(TRUE);
    // The value is set even after a failed exchange: a stored 75 minutes gives 45000.
    m_nTimerValue = SetTime();
    UpdateData(FALSE);
}

void CTimerDlg::OnCountDown() {
    SelectMode(1);
}

void CTimerDlg::OnCountUp() {
    SelectMode(0);
}

// The edits follow the click even when the switch is refused.
void CTimerDlg::SelectMode(int countDown) {
    EnableTimeEdits(countDown);
    const int alreadySelected = countDown ? m_nCountDown : m_nCountUp;
    // Choosing the running mode again passes and resets the value, which the next tick recomputes;
    // a pause refuses both modes.
    if ((m_bRunning == 1 && alreadySelected == 0) || m_bPaused == 1) {
        RefuseModeSwitch();
        return;
    }
    // The two flags are set as opposites, so exactly one mode is selected.
    m_nCountUp = !countDown;
    m_nCountDown = countDown;
    UpdateData(TRUE);
    m_nTimerValue = countDown ? SetTime() : 0;
    UpdateData(FALSE);
}

void CTimerDlg::SetModeRadios() {
    static_cast<CButton*>(GetDlgItem(IDC_COUNT_DOWN))->SetCheck(m_nCountDown);
    static_cast<CButton*>(GetDlgItem(IDC_COUNT_UP))->SetCheck(m_nCountUp);
}

// The click has already moved the radio buttons; they go back to the stored mode.
void CTimerDlg::RefuseModeSwitch() {
    MessageBox(kModeRefused, "Error", MB_ICONERROR);
    SetModeRadios();
}
