#pragma once

// Private to platform/.

#include "Services.h"

// The machine's clocks, as the kernel keeps them.
class SystemClock : public IClock {
public:
    std::chrono::system_clock::time_point Now() const override;
    std::tm LocalTime(std::time_t t) const override;
    std::chrono::nanoseconds SinceBoot() const override;
    std::chrono::nanoseconds Awake() const override;
};
