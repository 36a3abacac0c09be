// One hundred hours of the real dialog on the fake clock, ticked every 50 ms: stopwatch runs,
// countdowns ending every few minutes, pauses, mode switches and edits, with the local clock
// crossing midnight and both daylight-saving changes, a suspend and wall-clock steps.
//
// The chime rule the clock face implies: a chime sounds on a tick whose local time shows
// second 00 of a full quarter (:00, :15, :30, :45) when the tick before showed another second;
// with "hour" checked it sounds at every full hour, with "quarter" also at the other three.
// So a quarter the face shows twice (wall clock set back, the autumn change) chimes twice,
// and one it never shows (a suspend, a step forward, the spring change) does not chime.
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

#include "platform/Profile.h"
#include "tests/timer/TimerFixture.h"

namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;
using std::chrono::sys_days;
using namespace std::chrono;

constexpr long long kTickMs = 50;
constexpr long long kSoakMs = 100LL * 3600 * 1000;
constexpr long long kCycleMs = 20LL * 60 * 1000;

long long RssKb() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long long PeakRssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6));
    return -1;
}

system_clock::time_point Utc(year_month_day date, int hour) {
    return time_point_cast<system_clock::duration>(sys_days(date) + hours(hour));
}

// Central European time: summer time from the last Sunday of March to the last Sunday of
// October, both at 01:00 UTC.
const system_clock::time_point kSpringChange = Utc(2027y / March / 28d, 1);
const system_clock::time_point kAutumnChange = Utc(2027y / October / 31d, 1);

seconds CentralEuropeanOffset(system_clock::time_point utc) {
    return utc >= kSpringChange && utc < kAutumnChange ? 2h : 1h;
}

class SoakTest : public TimerFixture {
protected:
    // What the test knows of the current run, on the boot clock.
    struct Run {
        bool active = false;
        bool countDown = false;
        long long startMs = 0;
        long long pausedMs = 0;
        bool paused = false;
        long long pauseStartMs = 0;
        int setTenths = 0;
        long long DueMs() const { return startMs + pausedMs + setTenths * 100LL; }
    };

    long long BootMs() const { return duration_cast<milliseconds>(fakes.clock.sinceBoot).count(); }
    long long WallMs() const {
        return duration_cast<milliseconds>(fakes.clock.now.time_since_epoch()).count();
    }
    std::string LocalText() const {
        const long long s = (WallMs() / 1000 + fakes.clock.utcOffset.count()) % 86400;
        char text[96];
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld (T+%lld s)", s / 3600, s / 60 % 60,
                      s % 60, tickedMs / 1000);
        return text;
    }

    // Stops the soak after a few failures: one fault would otherwise repeat thousands of times.
    void Fail(const std::string& what) {
        ADD_FAILURE() << what << " at local " << LocalText();
        ++failures;
    }

    // One tick 50 ms after the last one, with the local clock following the wall clock.
    void Step() {
        fakes.clock.Advance(milliseconds(kTickMs));
        prevTickBootMs = std::exchange(tickBootMs, BootMs());
        tickedMs += kTickMs;
        ++ticks;
        fakes.clock.utcOffset = CentralEuropeanOffset(fakes.clock.now);

        const long long local = WallMs() + fakes.clock.utcOffset.count() * 1000;
        const long long second = local / 1000 % 60;
        const long long minute = local / 60000 % 60;
        if (second == 0 && minute % 15 == 0) {
            if (chimeArmed && hourOn && (quarterOn || minute == 0))
                ++expectedChimes;
            chimeArmed = false;
        }
        if (second != 0)
            chimeArmed = true;

        Tick();

        if (!fakes.sound.plays.empty()) {
            for (const auto& play : fakes.sound.plays) {
                if (play.image == dlg.m_waveTime.Data())
                    ++chimes;
                else if (play.image == dlg.m_waveAlarm.Data() && !play.loop)
                    ++alarms;
                else
                    Fail("an unexpected sound");
            }
            fakes.sound.plays.clear();
            fakes.sound.events.clear();
        }
        if (chimes != expectedChimes) {
            Fail("chimes " + std::to_string(chimes) + ", expected " +
                 std::to_string(expectedChimes));
            chimes = expectedChimes;
        }
        if (run.active && run.countDown && !run.paused && BootMs() >= run.DueMs()) {
            Fail("a countdown did not end when due");
            run.active = false;
            fakes.boxes.script.clear();
        }
    }

    // Every box is answered; a user reads "Time is up!" for two seconds every other time,
    // while the ticks go on.
    void ExpectBox() {
        fakes.boxes.Answer(IDOK, [this] {
            const std::string text = fakes.boxes.shown.back().text;
            fakes.boxes.shown.clear();
            lastBox = text;
            if (text == "Time is up!")
                OnTimeUp();
            else if (text != "Timer is running" && text != "Timer is running!\n Stop Timer first")
                Fail("box \"" + text + "\"");
        });
    }

    void OnTimeUp() {
        const long long due = run.DueMs();
        if (!(run.active && run.countDown && !run.paused)) {
            Fail("\"Time is up!\" without a running countdown");
            return;
        }
        run.active = false;
        ++ends;
        // The first tick at or past the due time, or the one before it when the start fell
        // within a tenth: within one tick of it when nothing stopped the ticks.
        if (BootMs() < due - kTickMs || prevTickBootMs >= due)
            Fail("a countdown ended at boot " + std::to_string(BootMs()) + " ms, due " +
                 std::to_string(due));
        if (ends % 2)
            for (int i = 0; i < 40; ++i) Step();
    }

    // The timer against the boot clock, to the tenth.
    void CheckValue() {
        if (!run.active)
            return;
        const long long elapsed =
            (run.paused ? run.pauseStartMs : BootMs()) - run.startMs - run.pausedMs;
        const long long expected = run.countDown ? run.setTenths - elapsed / 100 : elapsed / 100;
        ++valueChecks;
        if (dlg.m_nTimerValue != expected)
            Fail("timer " + std::to_string(dlg.m_nTimerValue) + ", expected " +
                 std::to_string(expected));
    }

    // The actions fall on whole tenths of the boot clock, so the stamps lose nothing.
    void ExpectWholeTenth() {
        if (BootMs() % 100)
            Fail("an action off a whole tenth");
    }

    void CheckNoBoxPending() {
        const std::size_t pending = run.active && run.countDown ? 1 : 0;
        if (fakes.boxes.script.size() != pending)
            Fail("a scripted box was not shown");
    }

    void StartStopwatch() {
        Click(IDC_COUNT_UP);
        ExpectWholeTenth();
        Click(IDC_START);
        run = Run{true, false, BootMs()};
    }
    void StartCountdown(int minutes, int seconds) {
        Click(IDC_COUNT_DOWN);
        Type(IDC_HOURS, "0");
        Type(IDC_MINUTES, std::to_string(minutes).c_str());
        Type(IDC_SECONDS, std::to_string(seconds).c_str());
        ExpectWholeTenth();
        ExpectBox();
        Click(IDC_START);
        run = Run{true, true, BootMs()};
        run.setTenths = (minutes * 60 + seconds) * 10;
        if (dlg.m_nTimerValue != run.setTenths)
            Fail("the countdown did not start from the typed time");
    }
    void Stop() {
        CheckValue();
        Click(IDC_START);
        run.active = false;
    }
    void Pause() {
        CheckValue();
        ExpectWholeTenth();
        Click(IDC_PAUSE);
        run.paused = true;
        run.pauseStartMs = BootMs();
    }
    void Resume() {
        CheckValue();
        ExpectWholeTenth();
        Click(IDC_PAUSE);
        run.paused = false;
        run.pausedMs += BootMs() - run.pauseStartMs;
    }
    // While a countdown runs: a typed edit and a click on the other mode are refused.
    void ChangeWhileRunning() {
        if (!run.active)
            return;
        ExpectBox();
        Type(IDC_SECONDS, "7");
        if (lastBox != "Timer is running")
            Fail("no \"Timer is running\" box for an edit");
        lastBox.clear();
        ExpectBox();
        Click(IDC_COUNT_UP);
        if (lastBox != "Timer is running!\n Stop Timer first")
            Fail("no box for a mode switch");
        runningBoxes += 2;
    }

    // The twenty minutes that repeat: a stopwatch with a pause, a countdown changed while it
    // runs, a paused countdown, a second stopwatch. Runs those due in (fromMs, toMs].
    void CycleActions(long long fromMs, long long toMs) {
        struct Action {
            long long at;
            void (SoakTest::*act)(int cycle);
        };
        static const Action actions[] = {
            {0, &SoakTest::StartStopwatchIn},      {150'000, &SoakTest::PauseIn},
            {200'000, &SoakTest::ResumeIn},        {300'000, &SoakTest::StopIn},
            {320'000, &SoakTest::FirstCountdown},  {400'000, &SoakTest::ChangeWhileRunningIn},
            {610'000, &SoakTest::SecondCountdown}, {640'000, &SoakTest::PauseIn},
            {670'000, &SoakTest::ResumeIn},        {800'000, &SoakTest::StartStopwatchIn},
            {1'190'000, &SoakTest::StopIn},
        };
        for (long long cycle = std::max(0LL, fromMs / kCycleMs); cycle <= toMs / kCycleMs; ++cycle)
            for (const Action& a : actions) {
                const long long at = cycle * kCycleMs + a.at;
                if (at > fromMs && at <= toMs && at < kSoakMs) {
                    (this->*a.act)(int(cycle));
                    CheckNoBoxPending();
                }
            }
    }
    void StartStopwatchIn(int) { StartStopwatch(); }
    void PauseIn(int) { Pause(); }
    void ResumeIn(int) { Resume(); }
    void StopIn(int) { Stop(); }
    void ChangeWhileRunningIn(int) { ChangeWhileRunning(); }
    void FirstCountdown(int c) { StartCountdown(2 + c % 3, c % 2 * 30); }  // ends by 590 s
    void SecondCountdown(int c) { StartCountdown(1, c % 5 * 10); }         // ends by 740 s

    // Quarter chimes on; the clock changes, each during a run.
    void Events(long long fromMs, long long toMs) {
        auto at = [&](long long ms) { return ms > fromMs && ms <= toMs; };
        if (at(30LL * 3600'000)) {
            Click(IDC_QUARTER);
            quarterOn = true;
        }
        if (at(20LL * 3600'000 + 350'000)) {  // 16:05 local: 16:00 comes again
            EXPECT_TRUE(run.active);
            fakes.clock.StepWallClock(-10min);
        }
        if (at(25LL * 3600'000 + 450'000)) {  // the countdown's end falls into the suspend
            EXPECT_TRUE(run.active && run.countDown && BootMs() + 3600'000 > run.DueMs());
            fakes.clock.Suspend(1h);
            ++suspends;
        }
        if (at(40LL * 3600'000 + 100'000)) {
            EXPECT_TRUE(run.active);
            fakes.clock.StepWallClock(24h);
        }
        if (at(50LL * 3600'000 + 100'000)) {
            // The date is set right after months: late October, so that autumn's change
            // comes about twenty hours later.
            EXPECT_TRUE(run.active);
            const auto target = Utc(2027y / October / 30d, 5) + 100s;
            fakes.clock.StepWallClock(duration_cast<milliseconds>(target - fakes.clock.now));
        }
        if (at(3600'000))
            rssAtHour1 = RssKb();
    }

    int Widgets() { return int(QApplication::allWidgets().size()); }
    int DialogChildren() { return int(WidgetOf(dlg)->findChildren<QObject*>().size()); }

    long long tickedMs = 0;
    long long tickBootMs = 0, prevTickBootMs = 0;
    long long ticks = 0;
    Run run;
    bool chimeArmed = false;
    const bool hourOn = true;
    bool quarterOn = false;
    long long chimes = 0, expectedChimes = 0, alarms = 0, ends = 0, runningBoxes = 0;
    long long valueChecks = 0, suspends = 0, failures = 0;
    long long rssAtHour1 = 0;
    std::string lastBox;
    QTemporaryDir dir;
};

TEST_F(SoakTest, HundredHoursOnTheFakeClock) {
    const std::string wave = WriteTempFile(dir, "any.WAV", kEmptyWave);
    ASSERT_TRUE(dlg.m_waveTime.Load(wave));
    ASSERT_TRUE(dlg.m_waveAlarm.Load(wave));
    ASSERT_EQ(dlg.m_bHour, 1);
    ASSERT_EQ(dlg.m_bQuarter, 0);
    ASSERT_EQ(dlg.m_bAlarm, 1);
    ASSERT_EQ(dlg.m_bContinuous, 0);
    // Saturday evening, half a minute before 19:00 local; summer time starts that night.
    fakes.clock.SetUtc(2027, 3, 27, 17, 59, 30);
    fakes.clock.utcOffset = CentralEuropeanOffset(fakes.clock.now);
    fakes.sound.plays.clear();
    fakes.sound.events.clear();
    fakes.boxes.shown.clear();
    const int widgetsAtStart = Widgets();
    const int childrenAtStart = DialogChildren();
    const auto wallStart = steady_clock::now();

    // Actions run between ticks, for the simulated time that has passed since the last ones.
    for (long long done = -1; tickedMs < kSoakMs && failures < 10;) {
        Events(done, tickedMs);
        CycleActions(done, tickedMs);
        done = tickedMs;
        Step();
        if (tickedMs % 60'000 == 0) {
            CheckValue();
            QCoreApplication::processEvents();  // what the event loop would have done
        }
    }
    ASSERT_LT(failures, 10) << "stopped early";

    const double seconds = duration<double>(steady_clock::now() - wallStart).count();
    EXPECT_EQ(ticks, kSoakMs / kTickMs);
    EXPECT_EQ(ends, 2 * kSoakMs / kCycleMs) << "two countdowns end in every cycle";
    EXPECT_EQ(alarms, ends);
    EXPECT_EQ(runningBoxes, 2 * kSoakMs / kCycleMs);
    EXPECT_EQ(suspends, 1);
    // Counted by hand from the rule: hours at T+30 s up to the step back (21), which shows
    // 16:00 again at T+20 h 10 min 30 s; from there hours every T + n h 10 min 30 s (5 to the
    // suspend, which moves the face by a whole hour, and 5 more to hour 30), then quarters to
    // the date's correction at T+50 h 1 min 40 s (80), which lands at 07:01:40 and puts them
    // on T + n x 15 min up to the end (200; autumn shows 02:00 where 03:00 was due).
    EXPECT_EQ(chimes, 21 + 5 + 5 + 80 + 200);

    // No growth: the first hour has set up whatever the run needs.
    const long long rssAtEnd = RssKb();
    EXPECT_LE(rssAtEnd, rssAtHour1 + 2048) << "RSS in KB at hour 1 and at the end";
    EXPECT_EQ(Widgets(), widgetsAtStart);
    EXPECT_EQ(DialogChildren(), childrenAtStart);

    EXPECT_FALSE(QFile::exists(fakes.ProfilePath())) << "no settings written while running";
    run.active = false;
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_TRUE(AfxFlushProfile());  // as when the main window goes
    QFile profile(fakes.ProfilePath());
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
    EXPECT_EQ(profile.readAll().toStdString(),
              "[Vantick]\nhour=1\nquarter=1\nalarm=1\ncontinue=0\ntop=100\nleft=220\n");

    std::printf(
        "soak: %.1f s wall time, %lld ticks, %lld countdown ends, %lld chimes, "
        "%lld timer checks, RSS %lld KB at hour 1, %lld KB at the end, peak %lld KB\n",
        seconds, ticks, ends, chimes, valueChecks, rssAtHour1, rssAtEnd, PeakRssKb());
}

}  // namespace
