#include "TimerDlg.h"
#include "platform/Profile.h"

namespace {
const char* const kSection = "Vantick";

void WriteNumber(const char* key, int value) {
    CString text;
    text.Format("%d", value);
    WriteProfileStringA(kSection, key, text.c_str());
}

// The fixed outer size bounds the position, so the whole window fits the primary screen.
int KeepOnScreen(int position, int screen, int size) {
    if (position > screen - size)
        position = screen - size;
    return position < 0 ? 0 : position;
}
}  // namespace

void CTimerDlg::LoadSettings(int& top, int& left) {
    m_bHour = int(GetProfileIntA(kSection, "hour", 1));
    m_bQuarter = int(GetProfileIntA(kSection, "quarter", 0));
    m_bAlarm = int(GetProfileIntA(kSection, "alarm", 1));
    m_bContinuous = int(GetProfileIntA(kSection, "continue", 0));
    // A position stored on a larger screen, or by hand, would leave the window out of reach.
    top = KeepOnScreen(int(GetProfileIntA(kSection, "top", 100)), GetSystemMetrics(SM_CYSCREEN),
                       kWindowHeight);
    left = KeepOnScreen(int(GetProfileIntA(kSection, "left", 220)), GetSystemMetrics(SM_CXSCREEN),
                        kWindowWidth);
}

void CTimerDlg::SaveSettings() {
    WriteNumber("hour", m_bHour);
    WriteNumber("quarter", m_bQuarter);
    WriteNumber("alarm", m_bAlarm);
    WriteNumber("continue", m_bContinuous);
    CRect window;
    GetWindowRect(&window);
    WriteNumber("top", KeepOnScreen(window.top, GetSystemMetrics(SM_CYSCREEN), kWindowHeight));
    WriteNumber("left", KeepOnScreen(window.left, GetSystemMetrics(SM_CXSCREEN), kWindowWidth));
}
