#pragma once

// Private to platform/.

#include <atomic>

#include "Services.h"

// The machine's clocks, as the kernel keeps them.
class SystemClock : public IClock {
public:
    SystemClock();
    std::chrono::system_clock::time_point Now() const override;
    // In the system's zone as it is now, looked up again once a second: a run lasts days, and
    // /etc/localtime can be replaced under it. A TZ in the environment holds the zone for good.
    std::tm LocalTime(std::time_t t) const override;
    std::chrono::nanoseconds SinceBoot() const override;
    std::chrono::nanoseconds Awake() const override;

private:
    const bool m_zoneFromEnvironment;
    mutable std::atomic<std::time_t> m_zoneLookedUp;
};
