#pragma once

#include <ctime>

#include "Types.h"

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// UTC now, from the clock service.
void GetSystemTime(SYSTEMTIME* time);

// Calendar time in whole seconds, from the clock service.
class CTime {
public:
    explicit CTime(std::time_t t) : m_time(t) {}
    static CTime GetCurrentTime();
    // Local time in a buffer of this object, as localtime() hands one out.
    const std::tm* GetLocalTm() const;

private:
    std::time_t m_time;
    mutable std::tm m_local{};
};
