#include <algorithm>
#include <climits>
#include <utility>

#include "Stamp.h"
#include "app/TimerDlg.h"
#include "platform/Time.h"

LONGLONG StampTenths() {
    return LONGLONG(GetTickCount64() / 100);
}

int CTimerDlg::SetTime() const {
    return int(((m_nHours * 60 + m_nMinutes) * 60 + m_nSeconds) * 10);
}

void CTimerDlg::TakeSetTimeIfInRange() {
    if (m_nHours < 100 && m_nMinutes < 60 && m_nSeconds < 60)
        m_nTimerValue = IsCountingDown() ? SetTime() : 0;
}

void CTimerDlg::OnStart() {
    m_bRunning = !m_bRunning;
    m_bStartPressed = 1;
    m_nPausedTotal = 0;
    m_nStartStamp = StampTenths();

    // A set time changed since the last tick has not been clamped yet: a countdown from a
    // value the clamp turns into 0 is refused like one from 0.
    if (ClampsToZero(m_nTimerValue) && IsCountingDown()) {
        RefuseStart();
        return;
    }
    m_bStartRefused = 0;

    // The exchange may show a message, and the ticks in it must not run a half-started
    // count-down from the previous run's length (nor end it).
    const BYTE running = std::exchange(m_bRunning, BYTE(0));
    UpdateData(TRUE);
    m_bRunning = running;

    TakeSetTimeIfInRange();
    // The edits may hold a time typed during the last run, read only now: a countdown from
    // it would end at once. The set time decides: with an edit out of range the value is
    // whatever the last tick left, inside the exchange's message or before it.
    if (m_bRunning && !m_bPaused && IsCountingDown() && ClampsToZero(SetTime())) {
        RefuseStart();
        return;
    }
    m_nCountdownStart = m_nTimerValue;
    if (m_bPaused) {
        m_bRunning = 0;
        m_bPaused = 0;
    }
    if (m_bRunning) {
        m_btnStart.SetWindowText("STOP");
        m_bRunActive = 1;
    } else {
        m_btnStart.SetWindowText("START");
        m_btnPause.SetWindowText("PAUSE");
        m_bRunActive = 0;
    }
    UpdateData(FALSE);
}

// A refusal during an active run halts it; a later RESUME counts the halt as a pause that
// began with this press, as the stamps do, and leaves the run free to end.
void CTimerDlg::RefuseStart() {
    m_bRunning = 0;
    m_bStartRefused = 1;
    m_nPauseStamp = m_nStartStamp;
    MessageBox("Set a time first", "Error", MB_ICONERROR);
}

void CTimerDlg::OnPause() {
    if (m_bRunActive != 1)
        return;
    m_bRunning = !m_bRunning;
    if (m_bRunning) {
        m_nPausedTotal += StampTenths() - m_nPauseStamp;
        m_btnPause.SetWindowText("PAUSE");
        m_bPaused = 0;
        m_bStartRefused = 0;
    } else {
        m_nPauseStamp = StampTenths();
        m_btnPause.SetWindowText("RESUME");
        m_bPaused = 1;
    }
}

void CTimerDlg::ResetTimer() {
    UpdateData(TRUE);
    TakeSetTimeIfInRange();
    m_bRunning = 0;
    m_bPaused = 0;
    m_btnStart.SetWindowText("START");
    m_btnPause.SetWindowText("PAUSE");
    m_bRunActive = 0;
    UpdateData(FALSE);
}

void CTimerDlg::RecomputeTimerValue(LONGLONG stamp) {
    const LONGLONG elapsed = stamp - m_nStartStamp - m_nPausedTotal;
    const LONGLONG value = IsCountingDown() ? m_nCountdownStart - elapsed : elapsed;
    // Beyond int the value is far outside the shown range either way; keep its sign.
    m_nTimerValue = int(std::clamp<LONGLONG>(value, INT_MIN, INT_MAX));
}

// A late tick, a busy machine or a resume can step past 0: the first value at or below 0 ends
// the run.
bool CTimerDlg::CountdownHasEnded() const {
    return IsCountingDown() && m_nTimerValue <= 0 && m_bStartPressed == 1 && m_bRunning == 1 &&
           m_bStartRefused == 0;
}

// A tick draws the value the tick before it computed: a new tenth shows from the second tick
// that reads it. The end comes on the first.
ULONGLONG CTimerDlg::NextRunningChange(LONGLONG stamp) const {
    const ULONGLONG nextTenth = ULONGLONG(std::max<LONGLONG>(stamp + 1, 0)) * 100;
    return IsCountingDown() && m_nTimerValue <= 1 ? nextTenth : nextTenth + kTickMs;
}

void CTimerDlg::OnTimerCatchUp(UINT_PTR, ULONGLONG lastTick) {
    if (!m_bRunning)
        return;
    RecomputeTimerValue(LONGLONG(lastTick / 100));
    if (ClampsToZero(m_nTimerValue))
        m_nTimerValue = 0;
}
