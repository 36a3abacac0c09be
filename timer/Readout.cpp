/*
 * Shows the timer value, held in tenths of a second, as LED digits, window title, progress bar and
 * status text. Drawing also changes state: while a countdown is neither running nor paused, it
 * reloads the value from the set time. The digits are split off before that, so a newly set time
 * shows one draw later.
 */
#include <cstdio>

#include "app/TimerDlg.h"
#include "platform/ProgressCtrl.h"

namespace {
constexpr int kTimerX = 20;
constexpr int kTimerY = 100;
}  // namespace

void CTimerDlg::CreateTimerReadout() {
    m_readoutTimer.Create(this, DisplayArea(kTimerX, kTimerY));
}

void CTimerDlg::DrawTimer() {
    CClientDC dc(this);
    FillDisplay();

    // 754 tenths give 75 s, shown as 01:15:40 (minutes, seconds, tenths, 0); 36610 give 01:01:01
    // (hours, minutes, seconds).
    const int v = m_nTimerValue;
    const int tenths = v % 10;
    const int total = v / 10;
    const int s = total % 60;
    const int m = (total / 60) % 60;
    const int h = total / 3600;
    m_strTimerSeconds.Format("%d", s);
    m_strTimerMinutes.Format("%d", m);
    m_nTimerHours = h;
    if (h >= 1)
        m_strTimerHours.Format("%d", h);

    // Below one hour: minutes, seconds, tenths and a 0; from one hour on: h, m, s.
    const int digits[6] = {
        h == 0 ? m / 10 : (h / 10) % 10, h == 0 ? m % 10 : h % 10, h == 0 ? s / 10 : m / 10,
        h == 0 ? s % 10 : m % 10,        h == 0 ? tenths : s / 10, h == 0 ? 0 : s % 10,
    };

    // The title keeps hours first even below one hour: 754 tenths read 00:01:15.
    if (m_bNewSecond) {
        char title[64];
        std::snprintf(title, sizeof title, "%d%d:%d%d:%d%d - Vantick%s", (h / 10) % 10, h % 10,
                      m / 10, m % 10, s / 10, s % 10, IsCountingDown() ? " - Countdown" : "");
        SetWindowText(title);
    }

    auto* progress = static_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS));
    if (!m_bRunning && IsCountingDown() && !m_bPaused) {
        m_nTimerValue = SetTime();
        if (progress) {
            progress->SetRange32(0, m_nTimerValue);
            progress->SetPos(0);
            progress->SetStep(1);
        }
    } else if (IsCountingDown() && !m_bPaused && m_bRunning &&
               m_nTimerValue != m_nLastProgressValue) {
        // Remembering the value keeps repeated draws of the same tenth from stepping the bar
        // again.
        m_nLastProgressValue = m_nTimerValue;
        if (progress)
            progress->StepIt();
    }

    DrawReadout(digits);
    SetReadoutText(m_readoutTimer, digits, h == 0, m_bRunning);
    BlitDisplay(dc, kTimerX, kTimerY);
}

void CTimerDlg::WriteStatusText() {
    m_statusBar.SetText(m_bRunning ? "Timer running" : "Timer stopped", 0, 0);
    // A pause also clears m_bRunning, so this must come last to replace "Timer stopped".
    if (m_bPaused)
        m_statusBar.SetText("Timer paused", 0, 0);
}
