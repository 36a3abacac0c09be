#include "SystemClock.h"

#include <time.h>

#include <cstdlib>
#include <limits>

SystemClock::SystemClock()
    : m_zoneFromEnvironment(std::getenv("TZ") != nullptr),
      m_zoneLookedUp(std::numeric_limits<std::time_t>::min()) {
    // The zone of the start, whatever an earlier tzset() of the process left.
    tzset();
}

std::chrono::system_clock::time_point SystemClock::Now() const {
    return std::chrono::system_clock::now();
}

std::tm SystemClock::LocalTime(std::time_t t) const {
    // localtime_r never looks at the zone again; tzset() does, and while TZ is unset that is a
    // stat of /etc/localtime, read again only when it is another file or was rewritten. A TZ
    // set later comes from inside the process, not from the user, and is not followed.
    if (!m_zoneFromEnvironment && m_zoneLookedUp.exchange(t, std::memory_order_relaxed) != t &&
        !std::getenv("TZ"))
        tzset();
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

std::chrono::nanoseconds SystemClock::SinceBoot() const {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

std::chrono::nanoseconds SystemClock::Awake() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}
