#include "TimerDlg.h"

// The stored settings come with settings persistence; until then every start uses the
// defaults and nothing is written.
void CTimerDlg::LoadSettings(int& top, int& left) {
    m_bHour = 1;
    m_bQuarter = 0;
    m_bAlarm = 1;
    m_bContinuous = 0;
    top = 100;
    left = 220;
}

void CTimerDlg::SaveSettings() {}
