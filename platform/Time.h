#pragma once

#include <cstdint>
#include <ctime>

#include "Types.h"

// Milliseconds since the machine booted, from the clock service: never set back or forward,
// and counting on through a suspend.
std::uint64_t GetTickCount64();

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
