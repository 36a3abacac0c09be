/*
 * Checks what a tick leaves on the dialog: LED digits, window title, progress bar and status text.
 * The tests set the timer's value directly or through the edits, then move a fake clock and tick
 * by hand. A tick draws the value that the tick before computed, so what is shown can trail the
 * stored value. The title is rewritten only on a tick that meets a new clock second, which is why
 * TickOnNewSecond comes before a title is expected to change.
 */
#include "TimerFixture.h"

namespace {

using ReadoutTest = TimerFixture;

TEST_F(ReadoutTest, MinutesAndTenthsBelowAnHourHoursFromThenOn) {
    struct Case {
        int value;
        const char* leds;
        const char* title;
    };
    const Case cases[] = {
        {0, "00:00:00", "00:00:00 - Vantick"},     {600, "01:00:00", "00:01:00 - Vantick"},
        {12345, "20:34:50", "00:20:34 - Vantick"}, {35999, "59:59:90", "00:59:59 - Vantick"},
        {36000, "01:00:00", "01:00:00 - Vantick"}, {3599999, "99:59:59", "99:59:59 - Vantick"},
    };
    for (const Case& c : cases) {
        // The value is in tenths: 12345 is 1234 seconds and 5 tenths, so the LEDs show 20:34:50
        // and the title 00:20:34.
        dlg.m_nTimerValue = c.value;
        TickOnNewSecond();
        EXPECT_EQ(Shown(), c.leds) << c.value;
        EXPECT_EQ(Title(), c.title) << c.value;
        EXPECT_EQ(dlg.m_nTimerValue, c.value) << "within range: the clamp keeps it";
    }
    EXPECT_EQ(dlg.m_strTimerHours.str(), "99");
    EXPECT_EQ(dlg.m_strTimerMinutes.str(), "59");
    // Below an hour the hours text is not formatted, so it keeps the 99 of the last case.
    dlg.m_nTimerValue = 600;
    Tick();
    EXPECT_EQ(dlg.m_strTimerHours.str(), "99") << "hours text only from one hour on";
    EXPECT_EQ(dlg.m_strTimerMinutes.str(), "1");
}

// A typed hours value of 100 or more lives for one tick before the clamp.
TEST_F(ReadoutTest, HoursOfAHundredAndMoreShowTheirLastTwoDigits) {
    Click(IDC_COUNT_DOWN);
    fakes.boxes.Answer(IDOK);
    // 12 is still in range, so only the third key opens the box; the 123 is stored all the same.
    Type(IDC_HOURS, "123");
    EXPECT_EQ(ShownBoxes(),
              std::vector<std::string>{"Geben Sie bitte eine ganze Zahl zwischen 0 und 99 ein."});
    TickOnNewSecond();
    EXPECT_EQ(Shown(), "23:00:00");
    EXPECT_EQ(Title(), "23:00:00 - Vantick - Countdown");
    Tick();
    EXPECT_EQ(Shown(), "00:00:00") << "clamped at the end of the tick before";
}

TEST_F(ReadoutTest, TheTitleChangesOnlyOnANewSecondAndNamesTheCountdown) {
    SetCountdown("0", "20", "34");
    TickOnNewSecond();
    EXPECT_EQ(Title(), "00:20:34 - Vantick - Countdown");
    Type(IDC_MINUTES, "21");
    Run(500ms);
    EXPECT_EQ(Shown(), "21:34:00");
    EXPECT_EQ(Title(), "00:20:34 - Vantick - Countdown") << "until the clock's next second";
    TickOnNewSecond();
    EXPECT_EQ(Title(), "00:21:34 - Vantick - Countdown");
}

TEST_F(ReadoutTest, TheBarFillsOneStepPerTenthAndEmptiesAfterTheEnd) {
    SetCountdown("0", "0", "2");
    int lower = -1, upper = -1;
    TestAccess::GetRange(*Progress(), lower, upper);
    EXPECT_EQ(upper, 20);
    EXPECT_EQ(Progress()->GetPos(), 0);
    Click(IDC_START);
    std::vector<int> positions;
    int posInBox = -1;
    fakes.boxes.Answer(IDOK, [&] { posInBox = Progress()->GetPos(); });
    // The limit of 100 ticks, five seconds on the fake clock, ends the loop if no box comes.
    while (fakes.boxes.shown.empty() && positions.size() < 100) {
        Run(50ms);
        positions.push_back(Progress()->GetPos());
    }
    EXPECT_EQ(posInBox, 20) << "full on the tick that ends the countdown";
    for (std::size_t i = 1; i < positions.size(); ++i)
        EXPECT_LE(positions[i] - positions[i - 1], 1) << i;
    // This draw takes its digits from the final 0 before it puts the set time back, so the 2
    // seconds appear one tick later.
    Run(50ms);
    EXPECT_EQ(Shown(), "00:00:00");
    EXPECT_EQ(Progress()->GetPos(), 0) << "empty on the next";
    Run(50ms);
    EXPECT_EQ(Shown(), "00:02:00");
}

TEST_F(ReadoutTest, TheBarsRangeGoesBeyondSixteenBits) {
    SetCountdown("2", "0", "0");
    int lower = -1, upper = -1;
    TestAccess::GetRange(*Progress(), lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 72000);
    Click(IDC_START);
    Run(1s);
    EXPECT_EQ(Progress()->GetPos(), 10) << "one step for each value drawn: 72000 to 71991";
}

TEST_F(ReadoutTest, APausedCountdownHoldsDigitsBarAndTitle) {
    SetCountdown("0", "1", "0");
    Click(IDC_START);
    Run(2300ms);
    // The clock goes from 2.3 to 3 seconds: the tick draws the earlier 577, titled as 57 seconds,
    // then computes 570.
    TickOnNewSecond();
    Click(IDC_PAUSE);
    Tick();  // draws the value at the pause
    const int pos = Progress()->GetPos();
    const std::string shown = Shown();
    const std::string title = Title();
    EXPECT_EQ(title, "00:00:57 - Vantick - Countdown");
    Run(5s);
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(Progress()->GetPos(), pos);
    EXPECT_EQ(Title(), title);
    EXPECT_EQ(Status(), "Timer paused");
}

}  // namespace
