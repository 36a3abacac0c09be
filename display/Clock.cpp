#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/TimerDlg.h"
#include "platform/Time.h"

namespace {

constexpr int kClockX = 20;
constexpr int kClockY = 30;

// The C library's asctime layout, "Www Mmm dd hh:mm:ss yyyy\n", written into the caller's
// buffer: no shared static buffer and no overflow for any year.
std::string_view AsctimeText(const std::tm& t, char (&buffer)[64]) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int n = std::snprintf(buffer, sizeof buffer, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n",
                                kDays[unsigned(t.tm_wday) % 7], kMonths[unsigned(t.tm_mon) % 12],
                                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 1900 + t.tm_year);
    return std::string_view(buffer, n > 0 ? std::size_t(n) : 0);
}

int DigitValue(const CString& ch) {
    return std::atoi(ch.c_str());
}

}  // namespace

void CTimerDlg::CreateClockReadout() {
    m_readoutClock.Create(this, DisplayArea(kClockX, kClockY));
}

void CTimerDlg::DrawClock() {
    CClientDC dc(this);
    CPen* oldPen = nullptr;
    CBrush* oldBrush = nullptr;
    FillDisplay(&oldPen, &oldBrush);

    char buffer[64];
    std::string_view text = AsctimeText(*CTime::GetCurrentTime().GetLocalTm(), buffer);
    if (!text.empty())
        text.remove_suffix(1);  // the newline
    auto at = [text](std::size_t i) { return CString(i < text.size() ? text[i] : '0'); };

    const CString hourTens = at(11), hourUnits = at(12);
    const CString minuteTens = at(14), minuteUnits = at(15);
    const CString secondTens = at(17), secondUnits = at(18);
    const CString minutes = minuteTens + minuteUnits;
    const CString seconds = secondTens + secondUnits;

    const int digits[6] = {DigitValue(hourTens),   DigitValue(hourUnits),
                           DigitValue(minuteTens), DigitValue(minuteUnits),
                           DigitValue(secondTens), DigitValue(secondUnits)};
    m_nClockMinuteTens = digits[2];

    // Once per quarter: the flag drops on the first tick of second 00 and comes back at 01.
    if ((minutes == "00" || minutes == "15" || minutes == "30" || minutes == "45") &&
        seconds == "00") {
        CheckChime();
        m_bChimeArmed = 0;
    }
    if (!(seconds == "00"))
        m_bChimeArmed = 1;

    DrawReadout(digits);
    SetReadoutText(m_readoutClock, digits, false, true);  // the clock always runs

    // A new second is a new units character; the colons go dark for this one tick.
    if (!(m_strLastSecond == secondUnits)) {
        BlankColons();
        m_strLastSecond = secondUnits;
        m_bNewSecond = 1;
    }

    BlitDisplay(dc, kClockX, kClockY);

    m_dcDisplay.SelectObject(oldPen);
    m_dcDisplay.SelectObject(oldBrush);
    RestoreDigitsBitmap();
}
