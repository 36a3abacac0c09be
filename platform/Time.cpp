/*
 * Reads boot, wall and local time from Services::Clock() on each call and narrows them to the
 * program's types.
 */
#include "Time.h"

#include "Services.h"

std::uint64_t GetTickCount64() {
    using namespace std::chrono;
    const auto since = duration_cast<milliseconds>(Services::Clock().SinceBoot()).count();
    // A negative count gives 0 rather than wrapping to a huge unsigned value.
    return since > 0 ? std::uint64_t(since) : 0;
}

CTime CTime::GetCurrentTime() {
    using namespace std::chrono;
    const auto now = time_point_cast<seconds>(Services::Clock().Now());
    return CTime(system_clock::to_time_t(now));
}

const std::tm* CTime::GetLocalTm() const {
    m_local = Services::Clock().LocalTime(m_time);
    return &m_local;
}
