#pragma once

// Turns Qt timers into the program's tick, on a lattice of whole intervals counted from
// SetTimer on the monotonic clock, which stands still in a suspend, as Qt's timers do. A source
// that is asked to sleep skips the lattice ticks before the first one at which the wall clock has
// reached its next whole second, or the boot clock a given time; input, a command, a modal loop and
// a change of the wall clock wake it for the lattice's next tick. While it sleeps only a timerfd on
// the wall clock is armed: it also fires at once after a resume whose suspend covered the deadline,
// and it is cancelled when somebody sets the clock. Whatever wakes it, the target first hears which
// lattice tick was the last one skipped (OnTimerCatchUp), so that it can do what the skipped ticks
// would have.
//
// A tick runs straight from the timer's handler; inside a modal loop it is posted instead
// (at most one pending), so that a tick which opens a box does not hold up the next one.
// Private to platform/.

#include <sys/types.h>

#include <QBasicTimer>
#include <QObject>
#include <chrono>
#include <memory>
#include <optional>

#include "platform/Services.h"
#include "platform/Types.h"

class CWnd;
class QSocketNotifier;

class TickSource : public QObject {
    Q_OBJECT
public:
    TickSource(CWnd* target, UINT_PTR id, int intervalMs);
    ~TickSource() override;
    // Stops for good; safe from inside a tick.
    void Stop();
    // False while a modal loop runs, or when sleeping is not allowed. `bootDeadline`, on the
    // boot clock, wakes it too.
    bool SleepUntil(std::optional<std::chrono::nanoseconds> bootDeadline);

    // Every sleeping source comes back on its lattice's next tick.
    static void WakeAll();
    // Modal loops wake every source and keep it awake until they end.
    static void EnterModalLoop();
    static void LeaveModalLoop();

protected:
    void timerEvent(QTimerEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Tests reach these through the seam file, where every other fake is put in.
    friend void Services::SetHandDrivenTicks(bool handDriven);
    friend void Services::TickAllByHand();
    friend void Services::SetTickSleepAllowed(bool allowed);
    friend void Services::ClockWasSetByHand();
    // Only the tests count the lattice ticks delivered and look at the sleep and its alarm.
    friend struct TestAccess;
    // No Qt timer and no timerfd; LatticeTickAll is a tick of every source's lattice falling
    // due, with the Services clock already moved on to it.
    static void SetHandDriven(bool handDriven);
    static void LatticeTickAll();
    // A source made from now on never sleeps.
    static void SetSleepAllowed(bool allowed);
    // The wall clock was set: a source asleep in the second it was set in sleeps on, else it
    // wakes. The kernel tells sleeping sources itself.
    static void ClockWasSet();
    // The source of a window's timer, or null.
    static TickSource* Of(const CWnd& target, UINT_PTR id);

    void Deliver();
    // Due: woken for the tick at hand, else between two ticks.
    void Wake(bool due = false);
    // Arms the sleep; false (and awake on the lattice) when no alarm could be armed.
    bool Arm(std::optional<std::chrono::nanoseconds> bootDeadline);
    void OnClockSet();
    // The target hears the last lattice tick a plain source would have delivered by now.
    void CatchUp(bool due);
    // Awake from now: the Qt timer runs from the lattice's first tick at least minGap away.
    void RunOnLattice(std::chrono::nanoseconds minGap);
    bool ArmWallClockAlarm(std::chrono::nanoseconds delay);
    void DisarmWallClockAlarm();
    void OnWallClockAlarm();
    std::chrono::nanoseconds AwakeNow() const;
    int IntervalMs() const { return int(m_interval.count() / 1'000'000); }

    CWnd* m_target;
    UINT_PTR m_id;
    std::chrono::nanoseconds m_interval;
    std::chrono::nanoseconds m_origin;
    bool m_handDriven;
    bool m_sleepAllowed;
    QBasicTimer m_timer;
    bool m_aligning = false;  // m_timer is a single shot to the lattice's next tick
    bool m_pending = false;
    bool m_tickPending = false;  // hand-driven: this lattice tick is still to come
    bool m_asleep = false;
    std::chrono::system_clock::time_point m_wakeWall;  // while asleep
    std::chrono::system_clock::time_point m_nextSecond;
    std::optional<std::chrono::nanoseconds> m_bootDeadline;
    std::chrono::nanoseconds m_bootAhead{};  // boot clock less awake time, at the sleep
    int m_alarmFd = -1;
    // Tests replace it: only a change of the machine's clock makes the kernel's read fail.
    static ssize_t (*s_readAlarm)(int fd, void* buffer, size_t size);
    std::unique_ptr<QSocketNotifier> m_alarm;
    long long m_delivered = 0;
};
