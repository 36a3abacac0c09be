#include "app/TimerDlg.h"
#include "sound/BoxChecked.h"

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
