#include "TimeOfDay.h"
#include "app/TimerDlg.h"

namespace {
bool SetTimeInRange(UINT hours, UINT minutes, UINT seconds) {
    return hours < 100 && minutes < 60 && seconds < 60;
}
}  // namespace

int CTimerDlg::SetTime() const {
    return int(((m_nHours * 60 + m_nMinutes) * 60 + m_nSeconds) * 10);
}

// START / STOP and PAUSE / RESUME come with the timer engine.
void CTimerDlg::OnStart() {}
void CTimerDlg::OnPause() {}

void CTimerDlg::ResetTimer() {
    UpdateData(TRUE);
    if (SetTimeInRange(m_nHours, m_nMinutes, m_nSeconds))
        m_nTimerValue = IsCountingDown() ? SetTime() : 0;
    m_bRunning = 0;
    m_bPaused = 0;
    m_btnStart.SetWindowText("START");
    m_btnPause.SetWindowText("PAUSE");
    m_bRunActive = 0;
    UpdateData(FALSE);
}

void CTimerDlg::RecomputeTimerValue() {
    const int elapsed = TimeOfDayTenths() - m_nStartStamp - m_nPausedTotal;
    m_nTimerValue = IsCountingDown() ? m_nCountdownStart - elapsed : elapsed;
}
