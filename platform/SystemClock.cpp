/*
 * Reads the system's clocks afresh on each call and keeps no state. SinceBoot and Awake differ
 * only in the kernel clock they ask: CLOCK_BOOTTIME counts through a suspend, CLOCK_MONOTONIC does
 * not.
 */
#include "SystemClock.h"

#include <time.h>

std::chrono::system_clock::time_point SystemClock::Now() const {
    return std::chrono::system_clock::now();
}

std::tm SystemClock::LocalTime(std::time_t t) const {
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
