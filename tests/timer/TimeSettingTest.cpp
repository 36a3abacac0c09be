/*
 * Drives the set time and the mode switch with keys, spin arrows and radio clicks, and checks what
 * is stored, what is shown and which message boxes open. A stopped timer reads the edits at each
 * change and takes the result as its value. A running or paused one answers with a box and keeps
 * the stored numbers until a later step, such as STOP, reads the edits. A test queues the answer
 * to a box before the action that opens it, and reads the recorded texts afterwards.
 */
#include <functional>

#include "TimerFixture.h"
#include "platform/QtAccess.h"

namespace {

using TimeSettingTest = TimerFixture;

const char* const kNotANumber = "Geben Sie bitte eine positive ganze Zahl ein.";
// The line break and the space after it belong to the text, which is compared whole.
const char* const kRefused = "Timer is running!\n Stop Timer first";

// Each key triggers a full exchange: 05 is read as 5 and written back without the zero, and 5
// minutes make 3000 tenths.
TEST_F(TimeSettingTest, ALeadingZeroGoesAtOnce) {
    SetCountdown("0", "05", "0");
    EXPECT_EQ(dlg.m_nMinutes, 5u);
    EXPECT_EQ(Text(IDC_MINUTES), "5");
    EXPECT_EQ(dlg.m_nTimerValue, 3000);
    EXPECT_TRUE(fakes.boxes.shown.empty());
}

// Unlike a number out of range, an empty text gives nothing to store, so the member keeps 30 and
// the edit is refilled from it.
TEST_F(TimeSettingTest, AnEmptiedEditGetsItsNumberBackAfterTheMessage) {
    SetCountdown("0", "0", "30");
    fakes.boxes.Answer(IDOK);
    Type(IDC_SECONDS, "");
    EXPECT_EQ(ShownBoxes(), std::vector<std::string>{kNotANumber});
    EXPECT_EQ(fakes.boxes.shown[0].caption, "Vantick");
    EXPECT_EQ(Text(IDC_SECONDS), "30");
    EXPECT_EQ(dlg.m_nSeconds, 30u);
    EXPECT_EQ(WidgetOf(dlg)->focusWidget(), Widget(IDC_SECONDS));
}

// The 7 passes and the 75 opens the box, yet 75 is stored and counts as 75 * 600 = 45000 tenths,
// an hour and a quarter.
TEST_F(TimeSettingTest, MinutesOutOfRangeStayAndShowAsHours) {
    Click(IDC_COUNT_DOWN);
    fakes.boxes.Answer(IDOK);
    Type(IDC_MINUTES, "75");
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_EQ(fakes.boxes.shown[0].text, "Geben Sie bitte eine ganze Zahl zwischen 0 und 59 ein.");
    EXPECT_EQ(dlg.m_nMinutes, 75u);
    EXPECT_EQ(Text(IDC_MINUTES), "75");
    EXPECT_EQ(WidgetOf(dlg)->focusWidget(), Widget(IDC_MINUTES));
    // The rejected number is left selected, so the next key typed replaces it.
    EXPECT_EQ(qobject_cast<QLineEdit*>(Widget(IDC_MINUTES))->selectedText(), "75");
    Tick();
    Tick();
    EXPECT_EQ(dlg.m_nTimerValue, 45000);
    EXPECT_EQ(Shown(), "01:15:00");
}

// Each limit is tried from both sides, the last number accepted and the first one refused.
TEST_F(TimeSettingTest, EachEditTakesNumbersUpToItsLimit) {
    struct Case {
        int edit;
        const char* typed;
        const char* message;  // none when accepted
    };
    const Case cases[] = {
        {IDC_HOURS, "99", nullptr},
        {IDC_HOURS, "100", "Geben Sie bitte eine ganze Zahl zwischen 0 und 99 ein."},
        {IDC_MINUTES, "59", nullptr},
        {IDC_MINUTES, "60", "Geben Sie bitte eine ganze Zahl zwischen 0 und 59 ein."},
        {IDC_SECONDS, "59", nullptr},
        {IDC_SECONDS, "60", "Geben Sie bitte eine ganze Zahl zwischen 0 und 59 ein."},
    };
    Click(IDC_COUNT_DOWN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        fakes.boxes.shown.clear();
        if (c.message)
            fakes.boxes.Answer(IDOK);  // at the last key: the ones before are in range
        Type(c.edit, c.typed);
        EXPECT_EQ(ShownBoxes(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        // Back to 0, because an edit left out of range would bring up its own message when the
        // next case changes another edit.
        Type(c.edit, "0");
    }
}

// While running, only the other mode is refused; while paused, even the mode already selected is.
TEST_F(TimeSettingTest, ModeSwitchesAreRefusedWhileRunningInTheOtherModeOrPaused) {
    enum State { Stopped, Running, Paused };
    struct Case {
        bool countDown;  // the mode the timer is in
        State state;
        int clicked;
        bool refused;
    };
    const Case cases[] = {
        {false, Stopped, IDC_COUNT_DOWN, false}, {true, Stopped, IDC_COUNT_UP, false},
        {false, Running, IDC_COUNT_DOWN, true},  {true, Running, IDC_COUNT_UP, true},
        {false, Running, IDC_COUNT_UP, false},   {true, Running, IDC_COUNT_DOWN, false},
        {false, Paused, IDC_COUNT_UP, true},     {true, Paused, IDC_COUNT_DOWN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(&c - cases));
        Click(c.countDown ? IDC_COUNT_DOWN : IDC_COUNT_UP);
        // In count-up mode the edits are disabled and take no keys, so the text is set directly
        // for both modes.
        dlg.GetDlgItem(IDC_MINUTES)->SetWindowText("2");  // as its spin button writes it
        Tick();
        const std::string radios = Radios();
        if (c.state != Stopped)
            Click(IDC_START);
        Run(3s);
        if (c.state == Paused)
            Click(IDC_PAUSE);
        // The answer is queued for every case, since a refusal waits on its box; an accepted click
        // leaves it unused and it is cleared below.
        fakes.boxes.shown.clear();
        fakes.boxes.Answer(IDOK);
        const int valueBefore = dlg.m_nTimerValue;
        Click(c.clicked);

        const bool down = c.clicked == IDC_COUNT_DOWN;
        EXPECT_EQ(EditsEnabled(), down) << "the edits follow the click, refused or not";
        if (c.refused) {
            EXPECT_EQ(ShownBoxes(), std::vector<std::string>{kRefused});
            EXPECT_EQ(fakes.boxes.shown[0].caption, "Error");
            // A mouse click moves the radio buttons by itself, so this checks that the refusal
            // puts them back.
            EXPECT_EQ(Radios(), radios);
            EXPECT_EQ(dlg.m_nCountDown, c.countDown ? 1 : 0);
            EXPECT_EQ(dlg.m_nCountUp, c.countDown ? 0 : 1);
            EXPECT_EQ(dlg.m_nTimerValue, valueBefore);
        } else {
            fakes.boxes.script.clear();
            EXPECT_TRUE(fakes.boxes.shown.empty());
            EXPECT_EQ(Radios(), down ? "10" : "01");
            EXPECT_EQ(dlg.m_nCountDown + dlg.m_nCountUp, 1);
            EXPECT_EQ(dlg.m_nCountDown, down ? 1 : 0);
            // The 2 minutes set above are 1200 tenths; counting up starts from 0.
            EXPECT_EQ(dlg.m_nTimerValue, down ? 1200 : 0);
        }
        if (c.state == Running && !c.refused) {
            // The same radio again only reset the value until the next tick.
            Run(100ms);
            // The next tick works from the start stamp again: after 3.1 seconds that gives 1169
            // counting down or 31 counting up.
            EXPECT_NE(dlg.m_nTimerValue, c.countDown ? 1200 : 0);
        }
        // Ends the run or the pause, or the mode click that opens the next case could be refused.
        dlg.ResetTimer();
    }
}

TEST_F(TimeSettingTest, EditsChangedWhilePausedAreRefused) {
    SetCountdown("0", "1", "0");
    Click(IDC_START);
    Run(2s);
    Click(IDC_PAUSE);
    fakes.boxes.Answer(IDOK);
    // A single digit replaces the selected text in one change, so exactly one box is due.
    Type(IDC_SECONDS, "9");
    EXPECT_EQ(ShownBoxes(), std::vector<std::string>{"Timer is running"});
    EXPECT_EQ(dlg.m_nSeconds, 0u);
    // Two seconds of the minute had run before the pause: 600 - 20 = 580.
    EXPECT_EQ(dlg.m_nTimerValue, 580);
}

// The typed 3 stays in the edit while the run goes on from the old minute, 600 - 30 = 570 after
// three seconds. STOP then reads the edits and takes 3 * 600 = 1800.
TEST_F(TimeSettingTest, EditsChangedWhileRunningWaitForStop) {
    SetCountdown("0", "1", "0");
    Click(IDC_START);
    Run(2s);
    fakes.boxes.Answer(IDOK);
    Type(IDC_MINUTES, "3");
    EXPECT_EQ(ShownBoxes(), std::vector<std::string>{"Timer is running"});
    EXPECT_EQ(Text(IDC_MINUTES), "3");
    EXPECT_EQ(dlg.m_nMinutes, 1u);
    Run(1s);
    EXPECT_EQ(dlg.m_nTimerValue, 570);
    Click(IDC_START);
    EXPECT_EQ(dlg.m_nTimerValue, 1800) << "STOP takes the typed time";
}

// The ends do not wrap: 59 stays 59 on the way up and 0 stays 0 on the way down. The cases leave
// 99:59:00 in the edits for the second half.
TEST_F(TimeSettingTest, SpinButtonsStopAtTheirEndsAndWorkOnDisabledEdits) {
    struct Case {
        int spin, edit;
        const char* start;
        bool up;
        const char* after;
    };
    const Case cases[] = {
        {IDC_SPIN_MINUTES, IDC_MINUTES, "59", true, "59"},
        {IDC_SPIN_SECONDS, IDC_SECONDS, "0", false, "0"},
        {IDC_SPIN_HOURS, IDC_HOURS, "99", true, "99"},
        {IDC_SPIN_HOURS, IDC_HOURS, "98", true, "99"},
    };
    Click(IDC_COUNT_DOWN);
    for (const Case& c : cases) {
        Type(c.edit, c.start);
        ClickSpin(c.spin, c.up);
        EXPECT_EQ(Text(c.edit), c.after) << c.spin;
    }
    EXPECT_TRUE(fakes.boxes.shown.empty());

    // Count-up mode: the edits are disabled, the spins are not.
    Click(IDC_COUNT_UP);
    ASSERT_FALSE(EditsEnabled());
    ClickSpin(IDC_SPIN_MINUTES, false);
    EXPECT_EQ(Text(IDC_MINUTES), "58");
    Tick();
    Tick();
    // An edit change sets the value in either mode, so the stopwatch shows the set time until
    // START puts it to 0.
    EXPECT_EQ(Shown(), "99:58:00") << "the set time until START";
    Click(IDC_START);
    EXPECT_EQ(dlg.m_nTimerValue, 0);
    Run(1s);
    EXPECT_EQ(dlg.m_nTimerValue, 10);
}

// A held arrow repeats; a box that opens ends the press, so the release adds nothing and no
// second box piles up.
TEST_F(TimeSettingTest, AHeldSpinArrowOpensOneBox) {
    struct Case {
        const char* name;
        // Runs before the press and puts the dialog in a state where a changed edit opens a box.
        std::function<void()> setUp;
        int spin, edit;
        const char* box;
        const char* editAfter;
    };
    const Case cases[] = {
        {"stopwatch running", [this] { Click(IDC_START); }, IDC_SPIN_HOURS, IDC_HOURS,
         "Timer is running", "1"},
        {"another edit out of range",
         [this] {
             Click(IDC_COUNT_DOWN);
             fakes.boxes.Answer(IDOK);
             Type(IDC_HOURS, "150");
             // Drops the box that typing 150 opened, so that only boxes from the held arrow are
             // counted.
             fakes.boxes.shown.clear();
         },
         IDC_SPIN_MINUTES, IDC_MINUTES, "Geben Sie bitte eine ganze Zahl zwischen 0 und 99 ein.",
         "0"},  // the failed exchange writes the minutes' member back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        fakes.boxes.Answer(IDOK);
        auto* spin = qobject_cast<SpinButton*>(Widget(c.spin));
        QTest::mousePress(TestAccess::UpButton(*spin), Qt::LeftButton);
        // This waits in real time with events running, unlike Run, which only moves the fake
        // clock.
        QTest::qWait(900);  // past the repeat's delay and several of its intervals
        QTest::mouseRelease(TestAccess::UpButton(*spin), Qt::LeftButton);
        PumpEvents(200);
        EXPECT_EQ(ShownBoxes(), std::vector<std::string>{c.box});
        EXPECT_EQ(Text(c.edit), c.editAfter) << "one step, none at the release";
        EXPECT_FALSE(TestAccess::UpButton(*spin)->isDown());
        fakes.boxes.Answer(IDOK);  // the range message again, if an edit is out of range
        dlg.ResetTimer();
        // With the edits in range the reset opens no box, and the unused answer must not reach the
        // next case.
        fakes.boxes.script.clear();
        fakes.boxes.shown.clear();
    }
}

}  // namespace
