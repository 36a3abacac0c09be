/*
 * Plays the chime once if it is armed and "hour" is checked; without "quarter", m_nClockMinuteTens
 * must also be 0.
 */
#include "app/TimerDlg.h"
#include "sound/BoxChecked.h"

void CTimerDlg::CheckChime() {
    const bool hour = IsChecked(m_btnHour);
    const bool quarter = IsChecked(m_btnQuarter);
    if (m_bChimeArmed == 1 && hour && (quarter || m_nClockMinuteTens == 0))
        m_waveTime.Play(FALSE);
}
