#include "Time.h"

#include "Services.h"

void GetSystemTime(SYSTEMTIME* time) {
    using namespace std::chrono;
    const auto now = Services::Clock().Now();
    const auto secs = time_point_cast<seconds>(now);
    const auto ms = duration_cast<milliseconds>(now - secs).count();
    const std::time_t t = system_clock::to_time_t(secs);
    std::tm utc{};
    gmtime_r(&t, &utc);
    time->wYear = WORD(utc.tm_year + 1900);
    time->wMonth = WORD(utc.tm_mon + 1);
    time->wDayOfWeek = WORD(utc.tm_wday);
    time->wDay = WORD(utc.tm_mday);
    time->wHour = WORD(utc.tm_hour);
    time->wMinute = WORD(utc.tm_min);
    time->wSecond = WORD(utc.tm_sec);
    time->wMilliseconds = WORD(ms < 0 ? ms + 1000 : ms);
}

CTime CTime::GetCurrentTime() {
    using namespace std::chrono;
    const auto now = time_point_cast<seconds>(Services::Clock().Now());
    return CTime(system_clock::to_time_t(now));
}

const std::tm* CTime::GetLocalTm() const {
    localtime_r(&m_time, &m_local);
    return &m_local;
}
