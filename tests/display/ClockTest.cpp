/*
 * Checks the drawn clock readout and the chime by comparing pixels with reference digits and
 * counting played sounds. The fixture stops the dialog's timer, so each draw is made by the test:
 * At or Advance sets the fake time, then Draw runs one clock step and reports whether it saw a new
 * second. The results depend on the order of draws, because the clock compares each one with the
 * second it drew last.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>

#include "app/TimerDlg.h"
#include "tests/support/Fakes.h"
#include "tests/support/ImageAssert.h"
#include "tests/support/LedRules.h"

namespace {

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Local time differs from UTC by an hour, so a clock that showed UTC would fail. At takes
        // the hour off again: 9:00 local is set as 8:00 UTC.
        fakes.clock.utcOffset = std::chrono::hours(1);
        At(9, 0, 0);
        ASSERT_TRUE(dlg.Create(IDD_TIMER_DIALOG));
        dlg.KillTimer(CTimerDlg::kTickTimer);  // the test draws
    }

    // Local time of the fake clock.
    void At(int hour, int minute, int second, int ms = 0) {
        fakes.clock.SetUtc(2026, 12, 17, hour - 1, minute, second, ms);
    }
    // One clock draw as the tick runs it; true when it signalled a new second.
    bool Draw() {
        dlg.DrawClock();
        // Reads the flag and clears it, as the end of a tick does; left set, it would make the
        // next draw look like a new second.
        return std::exchange(dlg.m_bNewSecond, BYTE(0)) == 1;
    }
    QImage Shown() const { return ClientSurface(dlg).copy(20, 30, 138, 41); }

    FakeServices fakes;
    CTimerDlg dlg;
};

TEST_F(ClockTest, ShowsLocalTimeWithLeadingZerosAndDarkColonsOnANewSecond) {
    At(9, 5, 7, 300);
    EXPECT_TRUE(Draw()) << "the first draw always sees a new second";
    const int time[6] = {0, 9, 0, 5, 0, 7};
    EXPECT_TRUE(Same(Shown(), led::Readout(time, false)));
    fakes.clock.Advance(std::chrono::milliseconds(50));
    EXPECT_FALSE(Draw());
    EXPECT_TRUE(Same(Shown(), led::Readout(time, true)));
}

TEST_F(ClockTest, LocalTimeComesFromTheClockServiceNotTheProcessTimeZone) {
    const char* saved = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string previous = saved ? saved : "";
    setenv("TZ", "XYZ+7", 1);  // seven hours west of UTC
    tzset();
    At(9, 5, 7);
    Draw();
    const int time[6] = {0, 9, 0, 5, 0, 7};
    // The service gives 8:05:07 UTC plus one hour; the process zone would give 1:05:07. The result
    // is kept until the zone has been restored, so a failure cannot leak it into other tests.
    const bool same = led::SamePixels(Shown(), led::Readout(time, false));
    if (saved)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_TRUE(same);
}

TEST_F(ClockTest, TurnsFrom235959To000000) {
    At(23, 59, 59, 900);
    Draw();
    fakes.clock.Advance(std::chrono::milliseconds(100));
    EXPECT_TRUE(Draw());
    const int midnight[6] = {0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(Same(Shown(), led::Readout(midnight, false)));
}

TEST_F(ClockTest, ANewSecondIsANewUnitsDigitOnly) {
    At(12, 30, 41, 950);
    Draw();
    fakes.clock.Advance(std::chrono::milliseconds(50));  // 12:30:42.000
    EXPECT_TRUE(Draw());
    EXPECT_EQ(dlg.m_strLastSecond.str(), "2");
    const int at42[6] = {1, 2, 3, 0, 4, 2};
    EXPECT_TRUE(Same(Shown(), led::Readout(at42, false)));
    fakes.clock.Advance(std::chrono::milliseconds(50));
    EXPECT_FALSE(Draw());
    EXPECT_TRUE(Same(Shown(), led::Readout(at42, true)));

    // From 42 to 52 the units digit stays 2, so the clock sees no new second, yet the tens are
    // drawn as 5.
    fakes.clock.Advance(std::chrono::seconds(10));  // a stall of ten seconds: 12:30:52
    EXPECT_FALSE(Draw());
    const int at52[6] = {1, 2, 3, 0, 5, 2};
    EXPECT_TRUE(Same(Shown(), led::Readout(at52, true))) << "colons stay lit";
}

class ChimeTest : public ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        ASSERT_TRUE(dlg.m_waveTime.Load(WriteTempFile(dir, "time.WAV", kEmptyWave)));
        dlg.m_btnHour.SetCheck(1);
        dlg.m_btnQuarter.SetCheck(1);
    }
    // Counts unlooped plays of the chime's own data, which leaves other sounds out. The wave is
    // empty but loaded, and its address is what identifies it.
    int Chimes() const {
        int n = 0;
        for (const auto& p : fakes.sound.plays) n += p.image == dlg.m_waveTime.Data() && !p.loop;
        return n;
    }
    QTemporaryDir dir;
};

TEST_F(ChimeTest, AFullQuarterCallsTheChimeOnEveryTickOfSecondZeroButSoundsOnce) {
    At(10, 14, 59, 950);
    Draw();
    EXPECT_EQ(dlg.m_bChimeArmed, 1);
    EXPECT_EQ(Chimes(), 0);

    // The first of these ticks plays and disarms the flag; the other 19 find it disarmed. Second 1
    // arms it again.
    for (int tick = 0; tick < 20; ++tick) {  // 10:15:00.000 to 10:15:00.950
        fakes.clock.Advance(std::chrono::milliseconds(50));
        Draw();
        EXPECT_EQ(dlg.m_bChimeArmed, 0) << tick;
    }
    EXPECT_EQ(Chimes(), 1);

    // Every tick of that second asks: re-armed by hand, the next tick chimes again.
    At(10, 15, 0, 500);
    dlg.m_bChimeArmed = 1;
    Draw();
    EXPECT_EQ(Chimes(), 2);
    EXPECT_EQ(dlg.m_bChimeArmed, 0);

    At(10, 15, 1, 0);
    Draw();
    EXPECT_EQ(dlg.m_bChimeArmed, 1);
    EXPECT_EQ(Chimes(), 2);

    At(10, 16, 0, 0);  // not a quarter: no call, the flag stays armed
    Draw();
    EXPECT_EQ(dlg.m_bChimeArmed, 1);
    EXPECT_EQ(Chimes(), 2);
}

TEST_F(ChimeTest, MinuteTensAreCurrentWhenTheChimeDecides) {
    dlg.m_btnQuarter.SetCheck(0);  // hours only
    At(10, 30, 0);
    Draw();
    EXPECT_EQ(dlg.m_nClockMinuteTens, 3);
    EXPECT_EQ(Chimes(), 0) << "half past needs the quarter box";
    At(10, 59, 59);
    Draw();
    // The tens go from 5 to 0 in this very draw. A chime that decided on the previous tens would
    // see 50 minutes and miss the full hour.
    At(11, 0, 0);
    Draw();
    EXPECT_EQ(dlg.m_nClockMinuteTens, 0);
    EXPECT_EQ(Chimes(), 1) << "the full hour chimes";
}

}  // namespace
