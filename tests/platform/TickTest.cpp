#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>
#include <chrono>
#include <ctime>

#include "ProbeDialog.h"
#include "platform/QtAccess.h"
#include "platform/TickSource.h"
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

class TickTest : public ::testing::Test {
protected:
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

TEST_F(TickTest, TimerEventsWhileATickIsPendingPostNoSecondOne) {
    TickSource source(&dlg, 200, 1000000);  // its own timer never fires here
    QTimerEvent due(0);
    for (int i = 0; i < 5; ++i) QCoreApplication::sendEvent(&source, &due);
    EXPECT_TRUE(source.IsPending());
    QCoreApplication::sendPostedEvents(&source);
    EXPECT_EQ(dlg.ticks, 1);
    EXPECT_FALSE(source.IsPending());
    QCoreApplication::sendEvent(&source, &due);
    QCoreApplication::sendPostedEvents(&source);
    EXPECT_EQ(dlg.ticks, 2);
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

}  // namespace
