#include "TickSource.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "AppEventFilter.h"
#include "Services.h"
#include "Wnd.h"

using std::chrono::ceil;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::seconds;

namespace {

const QEvent::Type kTickEvent = QEvent::Type(QEvent::registerEventType());

std::vector<TickSource*> g_sources;
int g_modalDepth = 0;
bool g_handDriven = false;
bool g_sleepAllowed = true;

// Input may change what the next tick draws: a sleeping tick must not make it wait.
class InputWatch : public AppEventHook {
public:
    bool AppEvent(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::TouchBegin:
            case QEvent::InputMethod:
            case QEvent::Drop:
                TickSource::WakeAll();
                break;
            default:
                break;
        }
        return false;
    }
};

void WatchInput() {
    static InputWatch watch;
    static bool watching = false;
    if (watching || !QCoreApplication::instance())
        return;
    watching = true;
    AppEvents::Hook(&watch);
}

timespec ToTimespec(nanoseconds t) {
    return {time_t(t.count() / 1'000'000'000), long(t.count() % 1'000'000'000)};
}

}  // namespace

ssize_t (*TickSource::s_readAlarm)(int, void*, size_t) = ::read;

TickSource::TickSource(CWnd* target, UINT_PTR id, int intervalMs)
    : m_target(target),
      m_id(id),
      m_interval(milliseconds(std::max(intervalMs, 1))),
      m_origin(AwakeNow()),
      m_handDriven(g_handDriven),
      m_sleepAllowed(g_sleepAllowed) {
    g_sources.push_back(this);
    WatchInput();
    if (!m_handDriven)
        m_timer.start(IntervalMs(), Qt::PreciseTimer, this);
}

TickSource::~TickSource() {
    Stop();
    std::erase(g_sources, this);
    m_alarm.reset();
    if (m_alarmFd >= 0)
        ::close(m_alarmFd);
}

void TickSource::Stop() {
    m_timer.stop();
    DisarmWallClockAlarm();
    m_target = nullptr;
    m_pending = false;
    m_asleep = false;
    QCoreApplication::removePostedEvents(this, kTickEvent);
}

// A timer's ticks come on the clock that stands still in a suspend, as a plain Qt timer's do.
nanoseconds TickSource::AwakeNow() const {
    return Services::Clock().Awake();
}

bool TickSource::SleepUntil(std::optional<nanoseconds> bootDeadline) {
    if (!m_target || !m_sleepAllowed || g_modalDepth > 0 || !Arm(bootDeadline))
        return false;
    m_bootAhead = Services::Clock().SinceBoot() - AwakeNow();
    return true;
}

bool TickSource::Arm(std::optional<nanoseconds> bootDeadline) {
    const IClock& clock = Services::Clock();
    const auto wall = clock.Now();
    const nanoseconds awake = AwakeNow();
    const auto nextSecond = std::chrono::floor<seconds>(wall) + seconds(1);
    // The first lattice tick at which the wall clock, going on with the timer's, has reached
    // the next second: the tick a plain 50 ms lattice would draw it on.
    nanoseconds reached = awake + (nextSecond - wall);
    if (bootDeadline)
        reached = std::min(reached, *bootDeadline - (clock.SinceBoot() - awake));
    const auto steps = std::max((reached - m_origin + m_interval - nanoseconds(1)) / m_interval,
                                (awake - m_origin) / m_interval + 1);
    const nanoseconds wake = m_origin + steps * m_interval;
    if (!m_handDriven) {
        m_timer.stop();
        m_aligning = false;
        if (!ArmWallClockAlarm(wake - awake)) {
            RunOnLattice(nanoseconds(0));
            return false;
        }
    }
    m_wakeWall =
        wall + std::chrono::duration_cast<std::chrono::system_clock::duration>(wake - awake);
    m_nextSecond = nextSecond;
    m_bootDeadline = bootDeadline;
    m_asleep = true;
    return true;
}

// Time servers step the clock by fractions of a millisecond: a step that leaves the clock in
// the second the sleep began in changes nothing on screen, only the tick the next second
// falls on.
void TickSource::OnClockSet() {
    if (!m_asleep)
        return;
    const auto second = std::chrono::floor<seconds>(Services::Clock().Now()) + seconds(1);
    if (second == m_nextSecond && Arm(m_bootDeadline))
        return;
    Wake();
}

void TickSource::Wake(bool due) {
    if (!m_asleep)
        return;
    m_asleep = false;
    if (!m_handDriven) {
        DisarmWallClockAlarm();
        // The tick at hand runs now; the lattice goes on from the one after it.
        RunOnLattice(due ? m_interval / 2 : nanoseconds(0));
    }
    CatchUp(due);
}

void TickSource::CatchUp(bool due) {
    if (!m_target)
        return;
    // No tick runs in a suspend: the last one a plain source delivered came before it, when
    // the boot clock was as far ahead as at the sleep.
    auto steps = (AwakeNow() - m_origin) / m_interval;
    if (due || m_tickPending)
        --steps;
    const nanoseconds last =
        m_origin + std::max<decltype(steps)>(steps, 0) * m_interval + m_bootAhead;
    m_target->OnTimerCatchUp(m_id,
                             ULONGLONG(std::chrono::duration_cast<milliseconds>(last).count()));
}

void TickSource::RunOnLattice(nanoseconds minGap) {
    if (!m_target || m_handDriven)
        return;
    const nanoseconds now = AwakeNow();
    const auto steps = (now + minGap - m_origin) / m_interval + 1;
    const nanoseconds delay = m_origin + steps * m_interval - now;
    m_timer.start(int(ceil<milliseconds>(delay).count()), Qt::PreciseTimer, this);
    m_aligning = true;
}

void TickSource::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timer.timerId())
        return QObject::timerEvent(event);
    if (m_aligning) {
        m_aligning = false;
        m_timer.start(IntervalMs(), Qt::PreciseTimer, this);
    }
    Deliver();
}

void TickSource::Deliver() {
    if (!m_target)
        return;
    ++m_delivered;
    if (g_modalDepth > 0) {
        // Inside a modal loop a tick may open another box: it must not run in the timer's
        // handler, which Qt does not enter again until it returns.
        if (m_pending)
            return;
        m_pending = true;
        // Low priority: input and other work go first, as with a window timer.
        QCoreApplication::postEvent(this, new QEvent(kTickEvent), Qt::LowEventPriority);
        return;
    }
    m_target->DeliverTimer(m_id);
}

bool TickSource::event(QEvent* event) {
    if (event->type() != kTickEvent)
        return QObject::event(event);
    m_pending = false;
    if (m_target)
        m_target->DeliverTimer(m_id);
    return true;
}

bool TickSource::ArmWallClockAlarm(nanoseconds delay) {
    if (m_alarmFd < 0) {
        m_alarmFd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (m_alarmFd < 0)
            return false;
        m_alarm = std::make_unique<QSocketNotifier>(m_alarmFd, QSocketNotifier::Read);
        connect(m_alarm.get(), &QSocketNotifier::activated, this, &TickSource::OnWallClockAlarm);
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const nanoseconds at =
        seconds(now.tv_sec) + nanoseconds(now.tv_nsec) + std::max(delay, nanoseconds(1));
    itimerspec spec{};
    spec.it_value = ToTimespec(at);
    // Cancelled when somebody sets the clock; an absolute wall-clock deadline also passes
    // during a suspend, so the alarm fires right after the resume.
    if (timerfd_settime(m_alarmFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) !=
        0)
        return false;
    m_alarm->setEnabled(true);
    return true;
}

void TickSource::DisarmWallClockAlarm() {
    if (m_alarmFd < 0)
        return;
    const itimerspec off{};
    timerfd_settime(m_alarmFd, 0, &off, nullptr);
    m_alarm->setEnabled(false);
}

void TickSource::OnWallClockAlarm() {
    std::uint64_t expirations = 0;
    const bool clockSet =
        s_readAlarm(m_alarmFd, &expirations, sizeof expirations) < 0 && errno == ECANCELED;
    if (!m_asleep)
        return;
    if (clockSet)
        return OnClockSet();
    // Due: this is the lattice tick, or a resume came after it.
    Wake(true);
    Deliver();
}

void TickSource::ClockWasSet() {
    for (TickSource* source : g_sources) source->OnClockSet();
}

TickSource* TickSource::Of(const CWnd& target, UINT_PTR id) {
    for (TickSource* source : g_sources)
        if (source->m_target == &target && source->m_id == id)
            return source;
    return nullptr;
}

void TickSource::WakeAll() {
    for (TickSource* source : g_sources) source->Wake();
}

void TickSource::EnterModalLoop() {
    ++g_modalDepth;
    // Also restarts a timer whose handler is running the tick that opens this loop: Qt
    // would not fire that one again inside it.
    for (TickSource* source : g_sources) {
        if (source->m_asleep)
            source->Wake();
        else
            source->RunOnLattice(nanoseconds(0));
    }
}

void TickSource::LeaveModalLoop() {
    g_modalDepth = std::max(g_modalDepth - 1, 0);
}

void TickSource::SetHandDriven(bool handDriven) {
    g_handDriven = handDriven;
}

void TickSource::SetSleepAllowed(bool allowed) {
    g_sleepAllowed = allowed;
}

void TickSource::LatticeTickAll() {
    // A tick may make or end sources.
    const std::vector<TickSource*> sources = g_sources;
    // A source woken by an earlier one's tick has yet to see this one.
    for (TickSource* source : sources) source->m_tickPending = source->m_handDriven;
    for (TickSource* source : sources) {
        if (std::find(g_sources.begin(), g_sources.end(), source) == g_sources.end() ||
            !source->m_handDriven || !source->m_target)
            continue;
        source->m_tickPending = false;
        if (source->m_asleep) {
            // What the wall-clock alarm does: due once the wall clock reaches the deadline.
            if (Services::Clock().Now() < source->m_wakeWall)
                continue;
            source->Wake(true);
        }
        source->Deliver();
    }
}
