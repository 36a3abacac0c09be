/*
 * Tests the dialog timer: its ticks, the modal loops they run in, and the sleep in which a timer
 * skips ticks until a wake-up. Some tests use real Qt timers and pump events until a tick count is
 * reached; the hand-driven ones move a fake clock by 50 ms and deliver the ticks themselves, so
 * their counts are exact. ProbeDialog records ticks and catch-ups in order for the checks to read.
 * A modal loop entered by hand must be left again, as that state belongs to TickSource as a whole.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <ctime>

#include "ProbeDialog.h"
#include "platform/QtAccess.h"
#include "platform/Services.h"
#include "platform/TickSource.h"
#include "platform/Time.h"
#include "platform/WinApp.h"
#include "tests/support/Fakes.h"

namespace {

// Runs a nested event loop, as a modal box does, until the condition holds.
void NestedLoopUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    // Gives up after 3 s, so a condition that does not come true makes the caller's checks fail
    // instead of hanging the run. The loop is the context object: its end cancels the call.
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    loop.exec();
}

// The timer's stamps must not follow the wall clock nor stop in a suspend.
TEST(SystemClockTest, TimeSinceBootIsTheBootClock) {
    auto boot = [] {
        timespec ts{};
        clock_gettime(CLOCK_BOOTTIME, &ts);
        return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
    };
    const auto before = boot();
    const auto seen = Services::Clock().SinceBoot();
    const auto after = boot();
    EXPECT_LE(before, seen);
    EXPECT_LE(seen, after);
}

// The order of the members matters: fakes is built before dlg and destroyed after it, so the
// dialog lives wholly under the fakes.
class TickTest : public ::testing::Test {
public:
    void SetUp() override { ASSERT_TRUE(dlg.Create(IDP_DIALOG)); }
    FakeServices fakes;
    ProbeDialog dlg;
};

TEST_F(TickTest, TicksArriveThroughTheMessageMapWithTheirId) {
    dlg.SetTimer(200, 50, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return dlg.ticks >= 3; }));
    EXPECT_EQ(dlg.events.front(), "tick 200");
}

TEST_F(TickTest, TicksGoOnInsideAMessageBoxOpenedByAHandler) {
    dlg.SetTimer(200, 20, nullptr);
    dlg.GetDlgItem(IDP_PAUSE)->SetFocus();
    int ticksInside = 0;
    bool controlEnabledInside = false;
    fakes.boxes.Answer(IDOK, [&] {
        const int before = dlg.ticks;
        NestedLoopUntil([&] { return dlg.ticks >= before + 3; });
        ticksInside = dlg.ticks - before;
        controlEnabledInside = dlg.GetDlgItem(IDP_PAUSE)->IsWindowEnabled();
    });
    dlg.MessageBox("Set a time first", "Error", MB_ICONERROR);
    EXPECT_GE(ticksInside, 3);
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_FALSE(fakes.boxes.shown[0].ownerEnabled)
        << "the owner is disabled while the box is open";
    EXPECT_TRUE(controlEnabledInside) << "a control keeps its own state";
    EXPECT_TRUE(dlg.IsWindowEnabled());
    EXPECT_EQ(WidgetOf(dlg)->focusWidget(), WidgetOf(dlg.GetDlgItem(IDP_PAUSE)))
        << "the focus comes back";
}

TEST_F(TickTest, ATickThatOpensABoxLetsLaterTicksRunToCompletion) {
    int depth = 0;
    int deepest = 0;
    dlg.onTick = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        // The box opens in the first tick alone. Ticks 2 to 4 then run inside it at depth 2, so
        // ticksInside is at least 3; a depth of 3 would mean one of them had been interrupted by
        // another.
        if (dlg.ticks == 1)
            dlg.MessageBox("Time is up!", "Message", MB_ICONWARNING);
        --depth;
    };
    int ticksInside = 0;
    fakes.boxes.Answer(IDOK, [&] {
        NestedLoopUntil([&] { return dlg.ticks >= 4; });
        ticksInside = dlg.ticks - 1;
    });
    dlg.SetTimer(200, 20, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !fakes.boxes.shown.empty() && dlg.ticks >= 5; }));
    EXPECT_GE(ticksInside, 3);
    EXPECT_EQ(deepest, 2) << "later ticks ran inside the first one, each to its end";
}

// Counts the ticks a source posts to itself.
class PostedTicks : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        // Timer events have a lower type and are not counted; returning false lets the source
        // still handle the event.
        if (event->type() >= QEvent::User)
            ++count;
        return false;
    }
    int count = 0;
};

TEST_F(TickTest, TicksRunStraightFromTheTimerAndArePostedOnlyInsideAModalLoop) {
    PostedTicks posted;
    TickSource source(&dlg, 200, 10);
    source.installEventFilter(&posted);
    ASSERT_TRUE(PumpUntil([&] { return dlg.ticks >= 3; }));
    EXPECT_EQ(posted.count, 0) << "no posted hop outside a modal loop";

    fakes.boxes.Answer(IDOK, [&] {
        const int before = dlg.ticks;
        NestedLoopUntil([&] { return dlg.ticks >= before + 3; });
    });
    dlg.MessageBox("Set a time first", "Error", MB_ICONERROR);
    EXPECT_GE(posted.count, 3);
}

// The switch is set in the constructor, before SetUp creates the dialog and before a test starts a
// timer, and is taken back before the base class destroys the dialog.
class HandDrivenTickTest : public TickTest {
public:
    HandDrivenTickTest() { Services::SetHandDrivenTicks(true); }
    ~HandDrivenTickTest() override { Services::SetHandDrivenTicks(false); }
    // The next lattice tick: the clock moves on 50 ms, then the tick falls due.
    void Lattice(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // The clock moves first, so the tick sees its own time: five rounds from .000 end with
            // a tick at .250.
            fakes.clock.Advance(std::chrono::milliseconds(50));
            Services::TickAllByHand();
        }
    }
    // Sleeps from a tick at 12:00:00.250 (lattice origin at 12:00:00.000).
    void SleepFromQuarterSecond() {
        dlg.SetTimer(200, 50, nullptr);
        Lattice(5);
        ASSERT_EQ(dlg.ticks, 5);
        ASSERT_TRUE(dlg.SleepTimerUntilNextSecond(200));
    }
    // Five ticks from 12:00:00.000, the lattice's origin.
    void TickToQuarterPastNoon() {
        fakes.clock.SetUtc(2026, 12, 17, 12, 0, 0);
        dlg.ticks = 0;
        // Restarts timer 200 when a loop calls this again; a second timer beside the first would
        // break the count of exactly five.
        dlg.SetTimer(200, 50, nullptr);
        Lattice(5);
    }
    // The next `n` ticks are skipped, the one after them comes.
    void ExpectAsleepFor(int n) {
        // Counts on the five ticks of TickToQuarterPastNoon. With n = 0 it checks that the last
        // action delivered no tick itself and that the very next one arrives.
        Lattice(n);
        EXPECT_EQ(dlg.ticks, 5);
        Lattice();
        EXPECT_EQ(dlg.ticks, 6);
    }
};

TEST_F(HandDrivenTickTest, InsideAModalLoopTicksArePostedAndNeverMoreThanOnePending) {
    dlg.SetTimer(200, 50, nullptr);
    TickSource::EnterModalLoop();
    Lattice(5);
    EXPECT_EQ(dlg.ticks, 0);
    // Five due ticks have become one posted event. Once it is delivered, the next due tick can be
    // posted again.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(dlg.ticks, 1);
    Lattice();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(dlg.ticks, 2);
    // Reached even when a check above fails, since those are EXPECTs; the state would otherwise
    // carry over into later tests.
    TickSource::LeaveModalLoop();
}

TEST_F(HandDrivenTickTest, ASleepingTimerSkipsToTheFirstTickOfTheNextSecond) {
    SleepFromQuarterSecond();
    Lattice(14);  // up to 12:00:00.950
    EXPECT_EQ(dlg.ticks, 5);
    Lattice();  // 12:00:01.000
    EXPECT_EQ(dlg.ticks, 6);
    Lattice();
    EXPECT_EQ(dlg.ticks, 7) << "awake again after the wake-up";
}

TEST_F(HandDrivenTickTest, AWallClockOffTheLatticeWakesOnTheFirstTickPastTheSecond) {
    fakes.clock.StepWallClock(std::chrono::milliseconds(-30));  // the lattice now at .970
    SleepFromQuarterSecond();                                   // 12:00:00.220
    Lattice(15);                                                // 12:00:00.970
    // The wake-up is bound to the 50 ms lattice: .970 is still before the second, and the next
    // tick is at 1.020.
    EXPECT_EQ(dlg.ticks, 5);
    Lattice();  // 12:00:01.020
    EXPECT_EQ(dlg.ticks, 6);
}

TEST_F(HandDrivenTickTest, WhatEndsASleepAtTheNextTick) {
    struct Case {
        const char* what;
        std::function<void(HandDrivenTickTest&)> act;
    };
    const Case cases[] = {
        {"a key that changes nothing",
         [](HandDrivenTickTest& t) {
             QTest::keyClick(WidgetOf(t.dlg.GetDlgItem(IDP_HOURS)), Qt::Key_Shift);
         }},
        {"a click on the dialog's background",
         [](HandDrivenTickTest& t) {
             QTest::mouseClick(WidgetOf(t.dlg), Qt::LeftButton, {}, QPoint(2, 2));
         }},
        {"a command without input",
         [](HandDrivenTickTest& t) { t.dlg.GetDlgItem(IDP_HOURS)->SetWindowText("7"); }},
        {"a message box",
         [](HandDrivenTickTest& t) {
             t.fakes.boxes.Answer(IDOK);
             t.dlg.MessageBox("Set a time first");
         }},
        {"the wall clock set back",
         [](HandDrivenTickTest& t) { t.fakes.clock.StepWallClock(std::chrono::minutes(-10)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TickToQuarterPastNoon();
        ASSERT_TRUE(dlg.SleepTimerUntilNextSecond(200));
        // Ticks at .300 and .350 are skipped. Undisturbed, the sleep would last until 1.000, so a
        // tick 50 ms after the action shows that the action ended it.
        Lattice(2);
        c.act(*this);
        ExpectAsleepFor(0);
    }
}

TEST_F(HandDrivenTickTest, ASleepUntilATickCountEndsOnTheFirstTickAtOrAfterIt) {
    struct Case {
        const char* what;
        long long afterMs;
        int ticksAsleep;
    };
    const Case cases[] = {
        {"between two ticks", 120, 2},
        {"on a tick", 100, 1},
        {"the next tick", 1, 0},
        {"already passed", -500, 0},
        {"after the next second, which comes first", 5000, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TickToQuarterPastNoon();
        // With the sleep starting at T, ticks fall at T+50, T+100 and so on: for 120 the first at
        // or after it is T+150, so two are skipped. For 5000 the next second wins, 750 ms away: 14
        // are skipped and the fifteenth comes. The offset of -500 wraps in the unsigned sum and
        // gives a time in the past.
        ASSERT_TRUE(dlg.SleepTimerUntil(200, ULONGLONG(GetTickCount64() + c.afterMs)));
        ExpectAsleepFor(c.ticksAsleep);
    }
}

// What the ticks skipped would have done is done before anything else reaches the dialog:
// it hears the time of the last tick a plain timer would have delivered by then.
TEST_F(HandDrivenTickTest, AWokenTimerFirstHearsTheLastTickItSkipped) {
    struct Case {
        const char* what;
        std::function<void(HandDrivenTickTest&)> act;
        long long lastTickMs;  // after the tick that went to sleep
        std::vector<std::string> events;
    };
    // The wake-up is set at slept + 200. In the first case the ticks at 50, 100 and 150 are
    // skipped, and the one at 200 is delivered after a catch-up for 150. The suspend case hears of
    // 50, not of a time within the ten minutes, in which a plain timer would have delivered
    // nothing.
    const Case cases[] = {
        {"due", [](HandDrivenTickTest& t) { t.Lattice(4); }, 150, {"catch up", "tick 200"}},
        {"a click between two ticks",
         [](HandDrivenTickTest& t) {
             t.Lattice(2);
             QTest::mouseClick(WidgetOf(t.dlg.GetDlgItem(IDP_START)), Qt::LeftButton);
         },
         100,
         {"catch up", "click start"}},
        {"a suspend, then due",
         [](HandDrivenTickTest& t) {
             t.Lattice(1);
             t.fakes.clock.Suspend(std::chrono::minutes(10));
             t.Lattice();
         },
         50,
         {"catch up", "tick 200"}},
        {"a message box",
         [](HandDrivenTickTest& t) {
             t.Lattice(3);
             t.fakes.boxes.Answer(IDOK);
             t.dlg.MessageBox("Set a time first");
         },
         150,
         {"catch up"}},
        {"the wall clock set",
         [](HandDrivenTickTest& t) {
             t.Lattice(1);
             t.fakes.clock.StepWallClock(std::chrono::hours(1));
         },
         50,
         {"catch up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TickToQuarterPastNoon();
        const ULONGLONG slept = GetTickCount64();
        ASSERT_TRUE(dlg.SleepTimerUntil(200, slept + 200));
        dlg.events.clear();
        c.act(*this);
        std::vector<std::string> expected = c.events;
        expected[0] += " 200 at " + std::to_string(slept + c.lastTickMs);
        EXPECT_EQ(dlg.events, expected);
    }
    dlg.events.clear();
    QTest::mouseClick(WidgetOf(dlg.GetDlgItem(IDP_START)), Qt::LeftButton);
    EXPECT_EQ(dlg.events, std::vector<std::string>{"click start"}) << "awake: nothing to catch up";
}

TEST_F(HandDrivenTickTest, AStepOfTheWallClockWithinTheSecondOnlyMovesTheWakeUp) {
    TickToQuarterPastNoon();
    ASSERT_TRUE(dlg.SleepTimerUntilNextSecond(200));
    Lattice(2);
    dlg.events.clear();
    fakes.clock.StepWallClock(std::chrono::milliseconds(120));  // 12:00:00.470
    EXPECT_TRUE(dlg.events.empty()) << "asleep on: nothing to catch up";
    // The second is now 530 ms off instead of 650: ten ticks reach .970 and the eleventh, at
    // 1.020, wakes it. With the old wake-up twelve would be skipped.
    ExpectAsleepFor(10);  // 12:00:01 comes 530 ms later
}

TEST_F(HandDrivenTickTest, NoSleepWhileAModalLoopRuns) {
    dlg.SetTimer(200, 50, nullptr);
    TickSource::EnterModalLoop();
    EXPECT_FALSE(dlg.SleepTimerUntilNextSecond(200));
    TickSource::LeaveModalLoop();
    // The modal loop has been left, so the refusal is due to the id.
    EXPECT_FALSE(dlg.SleepTimerUntilNextSecond(201)) << "no such timer";
}

// The program runs its main dialog modally: that loop is the event loop, not a nested one.
TEST(MainDialogTickTest, TheMainDialogsOwnModalLoopLetsItsTimerSleep) {
    FakeServices fakes;
    ProbeDialog main;
    ASSERT_TRUE(AfxGetApp());
    // Marks the dialog as the program's main one; reset below, because the app object outlives
    // this test's dialog.
    AfxGetApp()->m_pMainWnd = &main;
    BOOL slept = FALSE;
    main.onTick = [&] {
        slept = main.SleepTimerUntilNextSecond(200);
        main.EndDialog(IDOK);
    };
    // Timers of this scope: none may fire after the dialog is gone.
    QTimer start, giveUp;
    // The window must exist before its timer is set, so start fires inside DoModal. If no tick
    // ends the dialog in 3 s, giveUp does so with IDCANCEL, and the result check fails.
    start.setSingleShot(true);
    giveUp.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, [&] { main.SetTimer(200, 10, nullptr); });
    QObject::connect(&giveUp, &QTimer::timeout, [&] { main.EndDialog(IDCANCEL); });
    start.start(0);
    giveUp.start(3000);
    EXPECT_EQ(main.DoModal(), IDOK);
    AfxGetApp()->m_pMainWnd = nullptr;
    EXPECT_TRUE(slept);
}

// The real timers: asleep, the process wakes on its wall-clock alarm only.
TEST_F(TickTest, ASleepingTimerWakesOnItsWallClockAlarm) {
    fakes.clock.SetUtc(2026, 12, 17, 12, 0, 0, 600);  // stays there: each sleep is 400 ms
    dlg.onTick = [&] { dlg.SleepTimerUntilNextSecond(200); };
    dlg.SetTimer(200, 10, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return dlg.ticks >= 3; }, 5000)) << "the alarm wakes it";
    const int ticks = dlg.ticks;
    // Half the length of a sleep, so at most one alarm is expected in it.
    PumpEvents(200);
    EXPECT_LE(dlg.ticks, ticks + 1) << "a plain 10 ms timer ticks about 20 times here";
}

TEST_F(TickTest, KillTimerEndsTheTicks) {
    dlg.SetTimer(200, 10, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return dlg.ticks >= 1; }));
    EXPECT_TRUE(dlg.KillTimer(200));
    const int after = dlg.ticks;
    PumpEvents(100);
    EXPECT_EQ(dlg.ticks, after);
    EXPECT_FALSE(dlg.KillTimer(200));
}

TEST_F(TickTest, ATimerKilledFromItsOwnTickEndsItsTicks) {
    // The kill comes while the killed timer's own tick is still being handled, so ending it must
    // not disturb the running call.
    dlg.onTick = [&] { dlg.KillTimer(200); };
    dlg.SetTimer(200, 10, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return dlg.ticks >= 1; }));
    PumpEvents(100);
    EXPECT_EQ(dlg.ticks, 1);
}

}  // namespace
