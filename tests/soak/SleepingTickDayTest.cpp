// One scripted day of two real main dialogs on the same fake clock and the same 50 ms
// lattice: one ticks on every lattice tick, the other sleeps whenever it may, also while a
// timer runs. Whatever the user can see or hear must be the same at every lattice tick: the
// title, the status text, the progress bar, both LED readouts pixel for pixel, the chimes,
// the alarms and the boxes. The day crosses midnight, both daylight-saving changes, suspends
// and settings of the wall clock, some by a part of a tick, while stopped and while running.
// A running timer reads a new tenth on every other tick and shows it on the next: events come
// on both kinds of tick.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/TimerDlg.h"
#include "platform/ProgressCtrl.h"
#include "platform/QtAccess.h"
#include "platform/Services.h"
#include "platform/TickSource.h"
#include "platform/widgets/SpinButton.h"
#include "tests/support/Fakes.h"
#include "tests/support/TestAccess.h"

namespace {

using namespace std::chrono;

constexpr long long kTickMs = 50;
constexpr long long kDayMs = 24LL * 3600 * 1000;

// A zone with summer time from 01:00 UTC to 20:00 UTC of the day.
const system_clock::time_point kDayStart =
    time_point_cast<system_clock::duration>(sys_days(2027y / March / 27d) + 21h + 58min + 30s);
const system_clock::time_point kSpring = kDayStart + 3h + 1min + 30s;
const system_clock::time_point kAutumn = kDayStart + 22h + 1min + 30s;

class SleepingTickDayTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakes.clock.now = kDayStart;
        bootStart = fakes.clock.sinceBoot;
        fakes.clock.utcOffset = 1h;
        Services::SetHandDrivenTicks(true);
        // The sleeping one ticks first: a box of the plain one's tick would wake it.
        ASSERT_TRUE(sleeping.Create(IDD_TIMER_DIALOG));
        Services::SetTickSleepAllowed(false);
        ASSERT_TRUE(plain.Create(IDD_TIMER_DIALOG));
        Services::SetTickSleepAllowed(true);
        ASSERT_TRUE(QtAccess::Timer(plain, CTimerDlg::kTickTimer) &&
                    QtAccess::Timer(sleeping, CTimerDlg::kTickTimer));
    }
    void TearDown() override {
        Services::SetHandDrivenTicks(false);
        Services::SetTickSleepAllowed(true);
    }

    // On the boot clock: the wall clock is set back and forth during the day.
    long long ElapsedMs() const {
        return duration_cast<milliseconds>(fakes.clock.sinceBoot - bootStart).count();
    }
    long long Delivered(CTimerDlg& dlg) {
        return TestAccess::Delivered(*QtAccess::Timer(dlg, CTimerDlg::kTickTimer));
    }

    // The next lattice tick, then everything the two dialogs show is compared.
    void Step() {
        fakes.clock.Advance(milliseconds(kTickMs));
        fakes.clock.utcOffset = fakes.clock.now >= kSpring && fakes.clock.now < kAutumn ? 2h : 1h;
        ++steps;
        Services::TickAllByHand();
        Compare();
    }
    void StepFor(milliseconds d) {
        for (auto t = 0ms; t < d; t += milliseconds(kTickMs)) Step();
    }

    void Fail(const std::string& what) {
        const long long s =
            (duration_cast<seconds>(fakes.clock.now.time_since_epoch()) + fakes.clock.utcOffset)
                .count() %
            86400;
        char at[64];
        std::snprintf(at, sizeof at, " at local %02lld:%02lld:%02lld, step %lld", s / 3600,
                      s / 60 % 60, s % 60, steps);
        ADD_FAILURE() << what << at;
        ++failures;
    }

    void Compare() {
        if (plain.GetWindowText().str() != sleeping.GetWindowText().str())
            Fail("title \"" + plain.GetWindowText().str() + "\" against \"" +
                 sleeping.GetWindowText().str() + "\"");
        if (TestAccess::GetText(plain.m_statusBar, 0).str() !=
            TestAccess::GetText(sleeping.m_statusBar, 0).str())
            Fail("status \"" + TestAccess::GetText(plain.m_statusBar, 0).str() + "\" against \"" +
                 TestAccess::GetText(sleeping.m_statusBar, 0).str() + "\"");
        auto* a = static_cast<CProgressCtrl*>(plain.GetDlgItem(IDC_PROGRESS));
        auto* b = static_cast<CProgressCtrl*>(sleeping.GetDlgItem(IDC_PROGRESS));
        if (a->GetPos() != b->GetPos())
            Fail("progress " + std::to_string(a->GetPos()) + " against " +
                 std::to_string(b->GetPos()));
        if (!SameReadouts())
            Fail("the LED readouts differ");
        CompareSounds();
        if (fakes.boxes.shown.size() % 2 == 0 && !fakes.boxes.shown.empty()) {
            for (std::size_t i = 0; i + 1 < fakes.boxes.shown.size(); i += 2)
                if (fakes.boxes.shown[i].text != fakes.boxes.shown[i + 1].text)
                    Fail("boxes \"" + fakes.boxes.shown[i].text + "\" and \"" +
                         fakes.boxes.shown[i + 1].text + "\"");
            for (std::size_t i = 0; i < fakes.boxes.shown.size(); i += 2)
                ++boxes[fakes.boxes.shown[i].text];
            fakes.boxes.shown.clear();
        } else if (!fakes.boxes.shown.empty()) {
            Fail("a box in one dialog only: \"" + fakes.boxes.shown.back().text + "\"");
            fakes.boxes.shown.clear();
        }
    }

    bool SameReadouts() {
        const QImage& x = ClientSurface(plain);
        const QImage& y = ClientSurface(sleeping);
        for (int top : {30, 100})
            for (int row = top; row < top + 41; ++row)
                if (std::memcmp(x.constScanLine(row) + 20 * 4, y.constScanLine(row) + 20 * 4,
                                138 * 4) != 0)
                    return false;
        return true;
    }

    // Sounds of this tick, dialog by dialog; a stop belongs to no one, so they are counted.
    void CompareSounds() {
        std::string a, b;
        int stops = 0;
        for (const auto& e : fakes.sound.events) {
            const char* what = e.loop ? "alarm loop;" : "alarm;";
            if (!e.image)
                ++stops;
            else if (e.image == plain.m_waveTime.Data())
                a += "chime;";
            else if (e.image == sleeping.m_waveTime.Data())
                b += "chime;";
            else if (e.image == plain.m_waveAlarm.Data())
                a += what;
            else if (e.image == sleeping.m_waveAlarm.Data())
                b += what;
        }
        if (a != b || stops % 2)
            Fail("sounds \"" + a + "\" against \"" + b + "\", " + std::to_string(stops) + " stops");
        if (a.find("chime") != std::string::npos)
            ++chimes;
        if (a.find("alarm") != std::string::npos)
            ++alarms;
        fakes.sound.events.clear();
        fakes.sound.plays.clear();
    }

    // The same input to both, between two lattice ticks.
    void Both(const std::function<void(CTimerDlg&)>& act) {
        act(plain);
        act(sleeping);
    }
    static void Click(CTimerDlg& dlg, int id) {
        QTest::mouseClick(WidgetOf(dlg.GetDlgItem(id)), Qt::LeftButton);
    }
    static void Type(CTimerDlg& dlg, int id, const char* text) {
        auto* edit = qobject_cast<QLineEdit*>(WidgetOf(dlg.GetDlgItem(id)));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void ClickBoth(int id) {
        Both([id](CTimerDlg& d) { Click(d, id); });
    }
    void TypeBoth(int id, const char* text) {
        Both([id, text](CTimerDlg& d) { Type(d, id, text); });
    }
    void AnswerBoth(int answer) {
        fakes.boxes.Answer(answer);
        fakes.boxes.Answer(answer);
    }

    FakeServices fakes;
    CTimerDlg plain;
    CTimerDlg sleeping;
    nanoseconds bootStart{};
    long long steps = 0, failures = 0, chimes = 0, alarms = 0;
    std::map<std::string, int> boxes;
};

TEST_F(SleepingTickDayTest, ADayLooksAndSoundsTheSameAsWithATickEvery50Ms) {
    // What happens, at a time since the start of the day; the ticks go on in between.
    struct Event {
        milliseconds at;
        std::function<void()> act;
    };
    long long runTicks = 0;
    const std::vector<Event> day = {
        {5min, [&] { ClickBoth(IDC_QUARTER); }},
        // A stopwatch across midnight and through quarter chimes: the wall clock set while it
        // runs, suspends, pauses off a whole tenth. An event at a time of x00 ms comes after a
        // tick that read a new tenth, one at x50 after the tick that showed it.
        {30min, [&] { ClickBoth(IDC_START); }},
        {50min + 20ms, [&] { fakes.clock.StepWallClock(-(2min + 20ms)); }},
        {1h + 20min + 60ms, [&] { fakes.clock.Suspend(7min); }},
        {1h + 35min + 10ms, [&] { fakes.clock.Suspend(3min); }},
        {1h + 45min + 60ms, [&] { fakes.clock.StepWallClock(-700us); }},
        {1h + 50min + 80ms, [&] { fakes.clock.StepWallClock(40s + 10ms); }},
        {2h + 17s + 35ms, [&] { ClickBoth(IDC_PAUSE); }},
        {2h + 40s, [&] { ClickBoth(IDC_PAUSE); }},
        {2h + 1min + 60ms, [&] { ClickBoth(IDC_PAUSE); }},
        {2h + 1min + 30s + 10ms, [&] { ClickBoth(IDC_PAUSE); }},
        {2h + 5min, [&] { ClickBoth(IDC_START); }},
        // The wall clock set back by ten minutes and a part of a tick while nothing runs.
        {2h + 20min + 170ms, [&] { fakes.clock.StepWallClock(-(10min + 370ms)); }},
        // A countdown typed and spun while stopped; it ends with the alarm and its box.
        {2h + 30min, [&] { ClickBoth(IDC_COUNT_DOWN); }},
        {2h + 30min + 400ms, [&] { TypeBoth(IDC_MINUTES, "2"); }},
        {2h + 30min + 1s + 10ms, [&] { TypeBoth(IDC_SECONDS, "5"); }},
        {2h + 30min + 2s + 120ms,
         [&] {
             Both([](CTimerDlg& d) {
                 QTest::mouseClick(TestAccess::UpButton(*qobject_cast<SpinButton*>(
                                       WidgetOf(d.GetDlgItem(IDC_SPIN_SECONDS)))),
                                   Qt::LeftButton);
             });
         }},
        {2h + 31min,
         [&] {
             AnswerBoth(IDOK);
             ClickBoth(IDC_START);
         }},
        {2h + 31min + 40s + 60ms, [&] { ClickBoth(IDC_PAUSE); }},
        {2h + 31min + 50s + 10ms, [&] { ClickBoth(IDC_PAUSE); }},
        // Summer time comes; a number out of range is refused with a message.
        {3h + 10min,
         [&] {
             AnswerBoth(IDOK);
             TypeBoth(IDC_MINUTES, "75");
         }},
        {3h + 10min + 2s, [&] { TypeBoth(IDC_MINUTES, "2"); }},
        // A suspend of twenty minutes and a bit, then the clock set forward an hour.
        {4h, [&] { fakes.clock.Suspend(20min + 10ms); }},
        {5h + 2s + 330ms, [&] { fakes.clock.StepWallClock(1h + 130ms); }},
        // A countdown whose end falls into a suspend.
        {6h,
         [&] {
             AnswerBoth(IDOK);
             ClickBoth(IDC_START);
         }},
        {6h + 30s + 70ms, [&] { fakes.clock.StepWallClock(3min + 20ms); }},
        {6h + 1min, [&] { fakes.clock.Suspend(5min); }},
        // Exit answered No resets the timer.
        {9h,
         [&] {
             AnswerBoth(IDNO);
             Both([](CTimerDlg& d) { QtAccess::Command(d, ID_PROGRAM_EXIT, 0, false); });
         }},
        {9h + 5min, [&] { ClickBoth(IDC_COUNT_UP); }},
        // A time server's steps of a fraction of a millisecond, each way.
        {9h + 7min + 10ms, [&] { fakes.clock.StepWallClock(500us); }},
        {9h + 7min + 960ms, [&] { fakes.clock.StepWallClock(-300us); }},
        {12h,
         [&] {
             ClickBoth(IDC_START);
             runTicks = Delivered(sleeping);
         }},
        {12h + 3min + 3s,
         [&] {
             runTicks = Delivered(sleeping) - runTicks;
             ClickBoth(IDC_START);
         }},
        // The date set right by a day, and winter time comes back in the evening.
        {15h + 7min + 20s, [&] { fakes.clock.StepWallClock(-24h); }},
        {15h + 8min, [&] { fakes.clock.StepWallClock(24h); }},
    };

    std::size_t next = 0;
    while (ElapsedMs() < kDayMs && failures < 10) {
        while (next < day.size() && milliseconds(ElapsedMs()) >= day[next].at) {
            day[next].act();
            ++next;
        }
        Step();
    }
    ASSERT_LT(failures, 10) << "stopped early";
    EXPECT_EQ(next, day.size());
    EXPECT_TRUE(fakes.boxes.script.empty()) << "a scripted box was not shown";

    // What was compared: not a day without events.
    EXPECT_EQ(boxes["Time is up!"], 2);
    EXPECT_EQ(boxes["Quit Program?"], 1);
    EXPECT_EQ(boxes.size(), 3u) << "and the range message";
    EXPECT_GE(chimes, 80);
    EXPECT_EQ(alarms, 2);
    // The sleeping dialog ticked about twice a second while stopped.
    const long long plainTicks = Delivered(plain), sleepingTicks = Delivered(sleeping);
    EXPECT_EQ(plainTicks, steps);
    EXPECT_LT(sleepingTicks, plainTicks / 4);
    // A running stopwatch: ten tenths and one new second a second.
    EXPECT_LE(runTicks, 11 * 183 + 2) << "ticks while a stopwatch ran for 183 s";
    std::printf(
        "sleeping tick: %lld lattice ticks, %lld delivered when sleeping (%.2f a second, "
        "%.2f with a stopwatch running), %lld chimes\n",
        plainTicks, sleepingTicks, sleepingTicks * 1000.0 / double(steps * kTickMs),
        runTicks / 183.0, chimes);
}

// Past 99:59:59.9 a stopwatch shows 0, on every tick that would show more.
TEST_F(SleepingTickDayTest, AStopwatchPastItsLargestValueShowsZero) {
    ClickBoth(IDC_START);
    StepFor(1s);
    Both([](CTimerDlg& d) { d.m_nStartStamp -= CTimerDlg::kLargestTimerValue - 15; });
    StepFor(3s);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(sleeping.m_nTimerValue, 0);
    EXPECT_LT(Delivered(sleeping), Delivered(plain) * 3 / 4) << "it slept";
}

}  // namespace
