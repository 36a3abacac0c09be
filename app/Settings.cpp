#include "TimerDlg.h"
#include "platform/Profile.h"
#include "platform/SystemMetrics.h"

namespace {
const char* const kSection = "Vantick";

void WriteNumber(const char* key, int value) {
    CString text;
    text.Format("%d", value);
    WriteProfileStringA(kSection, key, text.c_str());
}

// The fixed outer size bounds the position, so the whole window fits the primary screen. The
// upper limit goes first: on a screen smaller than the window the screen's start wins.
int KeepOnScreen(int position, int screenStart, int screenLength, int size) {
    if (position > screenStart + screenLength - size)
        position = screenStart + screenLength - size;
    return position < screenStart ? screenStart : position;
}

// Where no screen relates to window positions, the stored place is kept for a desktop that
// has one.
void KeepOnPrimaryScreen(int& top, int& left) {
    CPoint origin;
    if (!AfxGetPrimaryScreenOrigin(&origin))
        return;
    top = KeepOnScreen(top, origin.y, GetSystemMetrics(SM_CYSCREEN), CTimerDlg::kWindowHeight);
    left = KeepOnScreen(left, origin.x, GetSystemMetrics(SM_CXSCREEN), CTimerDlg::kWindowWidth);
}
}  // namespace

void CTimerDlg::LoadSettings(int& top, int& left) {
    m_bHour = int(GetProfileIntA(kSection, "hour", 1));
    m_bQuarter = int(GetProfileIntA(kSection, "quarter", 0));
    m_bAlarm = int(GetProfileIntA(kSection, "alarm", 1));
    m_bContinuous = int(GetProfileIntA(kSection, "continue", 0));
    top = int(GetProfileIntA(kSection, "top", 100));
    left = int(GetProfileIntA(kSection, "left", 220));
    // A position stored on a larger screen, or by hand, would leave the window out of reach.
    KeepOnPrimaryScreen(top, left);
}

void CTimerDlg::SaveSettings() {
    WriteNumber("hour", m_bHour);
    WriteNumber("quarter", m_bQuarter);
    WriteNumber("alarm", m_bAlarm);
    WriteNumber("continue", m_bContinuous);
    CRect window;
    GetWindowRect(&window);
    KeepOnPrimaryScreen(window.top, window.left);
    WriteNumber("top", window.top);
    WriteNumber("left", window.left);
}
