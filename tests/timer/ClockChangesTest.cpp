// A run is measured on the boot clock: midnight, a suspend or a change of the wall clock
// neither stops nor moves it, and no countdown's end can be stepped over.
#include "TimerFixture.h"

namespace {

// Adds two probes to the fixture: how many end messages were shown so far, and the clock face read
// back from the drawn pixels.
class ClockChangesTest : public TimerFixture {
protected:
    int TimeUps() {
        int n = 0;
        for (const auto& box : fakes.boxes.shown) n += box.text == "Time is up!";
        return n;
    }
    // The clock face as "HH:MM:SS".
    std::string ClockShown() {
        const QImage area = ClientSurface(dlg).copy(20, 30, 138, 41);
        std::string s;
        // Cells 2 and 5 hold the colons, so they are skipped. A cell that matches no digit puts -1
        // into the string and fails the comparison.
        const int cells[6] = {0, 1, 3, 4, 6, 7};
        for (int i = 0; i < 6; ++i)
            s += std::to_string(led::ReadDigit(area, led::kCellX[cells[i]], 10)) +
                 (i == 1 || i == 3 ? ":" : "");
        return s;
    }
};

TEST_F(ClockChangesTest, AStopwatchCountsOnAcrossMidnight) {
    fakes.clock.SetUtc(2026, 12, 17, 23, 59, 50);
    Click(IDC_START);
    Run(20s);
    EXPECT_EQ(dlg.m_nTimerValue, 200);
    Run(1s);
    // The value is 210 by now, but the readout was drawn from the tick before, at 20.95 s.
    EXPECT_EQ(Shown(), "00:20:90");
}

TEST_F(ClockChangesTest, ACountdownEndsAfterMidnight) {
    fakes.clock.SetUtc(2026, 12, 17, 23, 59, 30);
    SetCountdown("0", "1", "0");
    Click(IDC_START);
    fakes.boxes.Answer(IDOK);
    Run(61s);
    EXPECT_EQ(TimeUps(), 1);
    EXPECT_EQ(dlg.m_bRunActive, 0);
}

TEST_F(ClockChangesTest, TimeUpComesOnceOnTheFirstValueAtOrBelowZero) {
    struct Case {
        const char* what;
        std::chrono::milliseconds gap;  // without a tick, from a drawn value of 1
    };
    const Case cases[] = {
        {"a tick stalled from 1 to -1", 200ms},
        {"an hour of suspend", 1h},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakes.boxes.shown.clear();
        SetCountdown("0", "0", "3");
        Click(IDC_START);
        // 29 of 30 tenths have passed, which leaves the value of 1 that the cases start from.
        Run(2900ms);
        ASSERT_EQ(dlg.m_nTimerValue, 1);
        std::string shownInBox;
        // One tick runs inside the box so that the readout is redrawn before it is read.
        fakes.boxes.Answer(IDOK, [&] {
            Run(50ms);
            shownInBox = Shown();
        });
        // The clock jumps with no tick in between: 200 ms more makes 31 tenths of 30, a value of
        // -1.
        fakes.clock.Advance(c.gap);
        Tick();
        EXPECT_EQ(TimeUps(), 1);
        EXPECT_EQ(shownInBox, "00:00:00") << "the end shows 0, not the value past it";
        EXPECT_EQ(dlg.m_bRunning + dlg.m_bRunActive, 0);
        Run(1s);
        EXPECT_EQ(TimeUps(), 1);
        EXPECT_EQ(dlg.m_nTimerValue, 30) << "back to the set time";
    }
}

TEST_F(ClockChangesTest, ACountdownEndsOnTheFirstTickAfterASuspendThatPassedItsEnd) {
    SetCountdown("0", "10", "0");
    Click(IDC_START);
    Run(1min);
    fakes.boxes.Answer(IDOK);
    // Nine minutes were left, so the hour passes the end while no tick runs.
    fakes.clock.Suspend(1h);
    Tick();
    EXPECT_EQ(TimeUps(), 1);
}

TEST_F(ClockChangesTest, SettingTheWallClockMovesTheClockFaceButNotTheRun) {
    SetCountdown("1", "0", "0");
    Click(IDC_START);
    Run(30s);
    // 36000 tenths less 300.
    EXPECT_EQ(dlg.m_nTimerValue, 35700);
    EXPECT_EQ(ClockShown(), "12:00:30");

    fakes.clock.StepWallClock(-10min);
    Run(10s);
    EXPECT_EQ(dlg.m_nTimerValue, 35600);
    EXPECT_EQ(ClockShown(), "11:50:40");

    // A whole day leaves the time of day as it was, so the face only gains the 10 s run since.
    fakes.clock.StepWallClock(24h);
    Run(10s);
    EXPECT_EQ(dlg.m_nTimerValue, 35500);
    EXPECT_EQ(ClockShown(), "11:50:50");

    // Nor does it move a pause.
    Click(IDC_PAUSE);
    Run(10s);
    fakes.clock.StepWallClock(-1h);
    Click(IDC_PAUSE);
    Run(10s);
    // Only the 10 s after the resume count: 35500 less 100. A pause measured on the wall clock
    // would be off by an hour.
    EXPECT_EQ(dlg.m_nTimerValue, 35400);
    EXPECT_TRUE(fakes.boxes.shown.empty());
}

}  // namespace
