/*
 * Presses the dialog's buttons and types into its edits under a fake clock, then checks captions,
 * status, title, readout and the engine's flags; run values are in tenths of a second. Message
 * boxes take their answers from a script, so an answer is queued before the action that opens the
 * box. A callback queued with an answer runs while the box is open, which lets a test tick inside
 * it. Tests that loop over cases clear the recorded boxes between them, and leftover answers where
 * some may remain, so that one case does not leak into the next.
 */
#include <cstring>
#include <functional>

#include "TimerFixture.h"
#include "timer/Stamp.h"

namespace {

using EngineTest = TimerFixture;

TEST_F(EngineTest, StartsStoppedCountingUpAndPauseDoesNothing) {
    EXPECT_EQ(Captions(), "START/PAUSE");
    EXPECT_EQ(Radios(), "01");
    Click(IDC_PAUSE);
    Run(200ms);
    EXPECT_EQ(Captions(), "START/PAUSE");
    // With flags of 0 or 1, the sum is 0 only when all three are clear.
    EXPECT_EQ(dlg.m_bRunning + dlg.m_bPaused + dlg.m_bRunActive, 0);
    EXPECT_EQ(dlg.m_nTimerValue, 0);
}

TEST_F(EngineTest, CountUpWithPauseAndResume) {
    Progress()->SetPos(7);
    const int barBefore = Progress()->GetPos();
    fakes.clock.Advance(300ms);  // START just after a new second
    Tick();
    Click(IDC_START);
    EXPECT_EQ(Captions(), "STOP/PAUSE");
    // 300 ms and 550 ms make 850 ms, still within the second in which START was pressed.
    Run(550ms);
    EXPECT_EQ(Status(), "Timer stopped") << "the status follows at the clock's next second";
    Run(1950ms);
    EXPECT_EQ(dlg.m_nTimerValue, 25);
    EXPECT_EQ(Status(), "Timer running");
    EXPECT_EQ(Title(), "00:00:01 - Vantick") << "drawn at 2.0 s from the value of 1.95 s";

    Run(2500ms);
    Click(IDC_PAUSE);
    EXPECT_EQ(Captions(), "STOP/RESUME");
    Run(10s);
    // 2.5 s and 2.5 s ran before the pause, and its 10 s add nothing.
    EXPECT_EQ(dlg.m_nTimerValue, 50) << "the value holds while paused";
    EXPECT_EQ(Shown(), "00:05:00");
    EXPECT_EQ(Status(), "Timer paused");
    EXPECT_EQ(Title(), "00:00:05 - Vantick");

    Click(IDC_PAUSE);
    EXPECT_EQ(Captions(), "STOP/PAUSE");
    // The pause is added up on resume, in tenths: 10 s make 100. The value is the time since START
    // less this total, so 5 s later it is 200 - 100 = 100.
    EXPECT_EQ(dlg.m_nPausedTotal, 100);
    Run(5s);
    EXPECT_EQ(dlg.m_nTimerValue, 100);
    EXPECT_EQ(Status(), "Timer running") << "resumed, no longer paused";

    Click(IDC_START);
    EXPECT_EQ(Captions(), "START/PAUSE");
    EXPECT_EQ(dlg.m_nTimerValue, 0);
    EXPECT_EQ(dlg.m_bRunning + dlg.m_bPaused + dlg.m_bRunActive, 0);
    EXPECT_TRUE(fakes.boxes.shown.empty());
    EXPECT_EQ(Progress()->GetPos(), barBefore) << "counting up leaves the bar alone";
}

TEST_F(EngineTest, PausedTimeIsLeftOutOfACountdownAndEveryStartForgetsIt) {
    SetCountdown("0", "1", "0");
    Click(IDC_START);
    Run(10s);
    Click(IDC_PAUSE);
    Run(5s);
    Click(IDC_PAUSE);
    Run(10s);
    // 25 s since START less 5 s paused leave 20 s counted: 600 - 200 = 400.
    EXPECT_EQ(dlg.m_nTimerValue, 400);
    Click(IDC_PAUSE);  // a second pause adds to the first
    Run(3s);
    Click(IDC_PAUSE);
    EXPECT_EQ(dlg.m_nPausedTotal, 80);
    Run(5s);
    // 33 s since START less 8 s paused make 25 s: 600 - 250 = 350.
    EXPECT_EQ(dlg.m_nTimerValue, 350);
    // The first press stops the run, the second starts a new one from the set time with no paused
    // time carried over.
    Click(IDC_START);
    Click(IDC_START);
    EXPECT_EQ(dlg.m_nPausedTotal, 0);
    Run(1s);
    EXPECT_EQ(dlg.m_nTimerValue, 590);
}

TEST_F(EngineTest, CountdownRunsToTimeUpThenStopsAndShowsTheSetTimeAgain) {
    SetCountdown("0", "1", "30");
    EXPECT_EQ(dlg.m_nTimerValue, 900);
    Click(IDC_START);
    EXPECT_EQ(dlg.m_nCountdownStart, 900);
    EXPECT_EQ(Captions(), "STOP/PAUSE");

    Run(30s);
    EXPECT_EQ(Title(), "00:01:00 - Vantick - Countdown");
    int timeUps = 0;
    int valueInBox = -1;
    // The value is taken inside the box, because the set time comes back once ticks go on after
    // the end.
    fakes.boxes.Answer(IDOK, [&] {
        ++timeUps;
        valueInBox = dlg.m_nTimerValue;
        Run(500ms);  // the tick goes on inside the box, and ends nothing twice
    });
    // 89.95 s have run in all, which is 899 whole tenths of 900.
    Run(59950ms);
    EXPECT_TRUE(fakes.boxes.shown.empty()) << "one tenth is left";
    Run(100ms);
    ASSERT_EQ(ShownBoxes(), std::vector<std::string>{"Time is up!"});
    EXPECT_EQ(fakes.boxes.shown[0].caption, "Message");
    EXPECT_EQ(timeUps, 1);
    EXPECT_EQ(valueInBox, 0);
    EXPECT_EQ(Captions(), "START/PAUSE");
    EXPECT_EQ(dlg.m_bRunning + dlg.m_bPaused + dlg.m_bRunActive, 0);

    Click(IDC_PAUSE);
    EXPECT_EQ(Captions(), "START/PAUSE");
    // PAUSE had no run to act on, and the ticks after the end bring back the set time.
    Run(100ms);
    EXPECT_EQ(dlg.m_nTimerValue, 900);
    EXPECT_EQ(Shown(), "01:30:00");
}

TEST_F(EngineTest, StartAtZeroIsRefusedAndNothingAdvances) {
    Click(IDC_COUNT_DOWN);
    Tick();
    std::vector<int> valuesInBox;
    bool settledBeforeTheBox = false;
    // Records the flags as the box opens, then the value after each of five 100 ms steps. The
    // refusal must be settled before the box, since ticks go on behind it and would otherwise
    // count below 0.
    fakes.boxes.Answer(IDOK, [&] {
        settledBeforeTheBox = dlg.m_bRunning == 0 && dlg.m_bStartRefused == 1;
        for (int i = 0; i < 5; ++i) {
            Run(100ms);
            valuesInBox.push_back(dlg.m_nTimerValue);
        }
    });
    Click(IDC_START);
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_EQ(fakes.boxes.shown[0].text, "Set a time first");
    EXPECT_EQ(fakes.boxes.shown[0].caption, "Error");
    EXPECT_TRUE(settledBeforeTheBox);
    EXPECT_EQ(valuesInBox, std::vector<int>(5, 0));
    Run(2s);
    EXPECT_EQ(dlg.m_nTimerValue, 0);
    EXPECT_EQ(Captions(), "START/PAUSE");
    EXPECT_EQ(dlg.m_bRunning + dlg.m_bPaused + dlg.m_bRunActive, 0);
    EXPECT_EQ(dlg.m_bStartRefused, 1);
    EXPECT_EQ(fakes.boxes.shown.size(), 1u) << "no Time is up!";
}

// Halted: a refused START while a count-down run is active at 0, here after the same radio
// was clicked again with a set time of 0 typed during the run.
TEST_F(EngineTest, ARefusedStartDuringACountdownHaltsItUntilStartOrResume) {
    // Reaches the halted state step by step. Typing during the run is answered with a message but
    // leaves 0 in the edit, the click on the selected radio takes that 0 as the value, and START
    // then finds nothing to count from.
    SetCountdown("0", "0", "10");
    Click(IDC_START);
    Run(1s);
    fakes.boxes.Answer(IDOK);
    Type(IDC_SECONDS, "0");
    Click(IDC_COUNT_DOWN);
    EXPECT_EQ(dlg.m_nTimerValue, 0);
    fakes.boxes.Answer(IDOK);
    Click(IDC_START);
    EXPECT_EQ(ShownBoxes(), (std::vector<std::string>{"Timer is running", "Set a time first"}));
    // The run is still active though it no longer counts, so the caption stays at STOP while the
    // status says stopped.
    EXPECT_EQ(Captions(), "STOP/PAUSE");
    EXPECT_EQ(dlg.m_bRunning, 0);
    EXPECT_EQ(dlg.m_bRunActive, 1);
    TickOnNewSecond();
    EXPECT_EQ(Status(), "Timer stopped");

    Type(IDC_SECONDS, "20");  // accepted: the readout treats the timer as stopped
    Tick();
    EXPECT_EQ(dlg.m_nTimerValue, 200);
    // Although the caption reads STOP, this press starts a new countdown from 200, as the timer is
    // not running.
    Click(IDC_START);
    EXPECT_EQ(Captions(), "STOP/PAUSE");
    EXPECT_EQ(dlg.m_nCountdownStart, 200);
    Run(1s);
    EXPECT_EQ(dlg.m_nTimerValue, 190);
}

TEST_F(EngineTest, StartWhilePausedEndsTheRunAndResetsTheValue) {
    struct Case {
        bool countDown;
        int value;
    };
    // Counting up has to come first: nothing in the loop switches back from the countdown mode
    // that the second case selects. Stopping gives 0 when counting up and the set time, 1200
    // tenths for 2 minutes, when counting down.
    for (const Case c : {Case{false, 0}, Case{true, 1200}}) {
        if (c.countDown)
            SetCountdown("0", "2", "0");
        Click(IDC_START);
        Run(3s);
        Click(IDC_PAUSE);
        Click(IDC_START);
        EXPECT_EQ(dlg.m_nTimerValue, c.value);
        EXPECT_EQ(Captions(), "START/PAUSE");
        EXPECT_EQ(dlg.m_bRunning + dlg.m_bPaused + dlg.m_bRunActive, 0);
        TickOnNewSecond();
        EXPECT_EQ(Status(), "Timer stopped");
    }
}

TEST_F(EngineTest, ASetTimePast99HoursIsClampedAndRefused) {
    Click(IDC_COUNT_DOWN);
    fakes.boxes.Answer(IDOK);
    Type(IDC_HOURS, "100");
    EXPECT_EQ(dlg.m_nHours, 100u);
    // 100 h are 3600000 tenths, just past the largest readout of 99:59:59, which is 3599990. Such
    // a value becomes 0, not the maximum.
    EXPECT_EQ(dlg.m_nTimerValue, 3600000);
    Tick();
    EXPECT_EQ(dlg.m_nTimerValue, 0) << "clamped at the end of the tick";
    fakes.boxes.Answer(IDOK);
    Click(IDC_START);
    EXPECT_EQ(ShownBoxes(),
              (std::vector<std::string>{"Geben Sie bitte eine ganze Zahl zwischen 0 und 99 ein.",
                                        "Set a time first"}));
    EXPECT_EQ(dlg.m_bRunning, 0);

    // START before any tick has clamped the new set time is refused all the same.
    fakes.boxes.shown.clear();
    fakes.boxes.Answer(IDOK);
    Type(IDC_HOURS, "150");
    fakes.boxes.Answer(IDOK);
    Click(IDC_START);
    // The range message comes from the typing; START adds only its refusal.
    EXPECT_EQ(ShownBoxes(),
              (std::vector<std::string>{"Geben Sie bitte eine ganze Zahl zwischen 0 und 99 ein.",
                                        "Set a time first"}));
    Run(1s);
    EXPECT_EQ(fakes.boxes.shown.size(), 2u) << "no Time is up!";
    EXPECT_EQ(Captions(), "START/PAUSE");
}

// A failed exchange inside START shows a message; the ticks meanwhile neither end a run nor
// count from the previous run's length.
TEST_F(EngineTest, StartWithAnEditOutOfRangeStartsFromTheValueShown) {
    SetCountdown("0", "0", "0");
    fakes.boxes.Answer(IDOK);
    Type(IDC_MINUTES, "75");
    Tick();
    // 75 minutes are past the range of the edit but still give a value of 45000. From an hour up
    // the readout shows hours, minutes and seconds, where shorter times show minutes, seconds and
    // hundredths.
    EXPECT_EQ(Shown(), "01:15:00");
    std::vector<std::string> boxesInside;
    // START reads the edits again and so repeats the range message. A second of ticks passes while
    // it is open.
    fakes.boxes.Answer(IDOK, [&] {
        Run(1s);
        boxesInside = ShownBoxes();
    });
    Click(IDC_START);
    const std::string range = "Geben Sie bitte eine ganze Zahl zwischen 0 und 59 ein.";
    EXPECT_EQ(boxesInside, (std::vector<std::string>{range, range}))
        << "no Time is up! while the range message is open";
    EXPECT_EQ(dlg.m_nCountdownStart, 45000);
    EXPECT_EQ(Captions(), "STOP/PAUSE");
    Run(1s);
    // One second inside the message and one after it make 20 tenths: 45000 - 20 = 44980.
    EXPECT_EQ(dlg.m_nTimerValue, 44980) << "counted from the press of START";
}

TEST_F(EngineTest, ResetTakesTheSetTimeOnlyWhenEveryEditIsInRange) {
    SetCountdown("0", "2", "0");
    Click(IDC_START);
    Run(3s);
    fakes.boxes.Answer(IDOK);
    Type(IDC_MINUTES, "3");  // refused while running, but the edit keeps it
    // The reset reads the edits anew, so it takes the 3 minutes that were refused during the run.
    dlg.ResetTimer();
    EXPECT_EQ(dlg.m_nTimerValue, 1800);
    EXPECT_EQ(Captions(), "START/PAUSE");
    EXPECT_EQ(dlg.m_bRunning + dlg.m_bPaused + dlg.m_bRunActive, 0);

    // Each member just past its range keeps the value; all three at their ends take it.
    struct Case {
        UINT hours, minutes, seconds;
        int value;
    };
    for (const Case c : {Case{100, 0, 0, 777}, Case{0, 60, 0, 777}, Case{0, 0, 60, 777},
                         Case{99, 59, 59, 3599990}}) {
        SCOPED_TRACE(std::to_string(c.hours) + ":" + std::to_string(c.minutes) + ":" +
                     std::to_string(c.seconds));
        // A set time is whole seconds and so a multiple of 10 tenths; 777 can only be the value
        // left untouched.
        dlg.m_nTimerValue = 777;
        dlg.m_nHours = c.hours;
        dlg.m_nMinutes = c.minutes;
        dlg.m_nSeconds = c.seconds;
        // Puts the members into the edits, from which the reset reads them back.
        dlg.UpdateData(FALSE);
        fakes.boxes.Answer(IDOK);
        dlg.ResetTimer();
        // The case in range opens no box, so its answer would otherwise wait for a later one.
        fakes.boxes.script.clear();
        EXPECT_EQ(dlg.m_nTimerValue, c.value);
        EXPECT_EQ(Text(IDC_MINUTES), std::to_string(c.minutes));
    }
}

// A set time typed during a run is refused then, but the edit keeps it: a countdown that
// would start from it after its end is refused as one from 0. Hours of 100 and more clamp to
// 0, whether or not a tick ran while the range message was open.
TEST_F(EngineTest, AStartThatReadsASetTimeOfZeroIsRefused) {
    const std::string range = "Geben Sie bitte eine ganze Zahl zwischen 0 und 99 ein.";
    struct Case {
        int edit;
        const char* typed;
        bool tickInBox;
        std::vector<std::string> boxesOnStart;
    };
    const Case cases[] = {
        {IDC_SECONDS, "0", false, {"Set a time first"}},
        {IDC_HOURS, "150", false, {range, "Set a time first"}},
        {IDC_HOURS, "150", true, {range, "Set a time first"}},
        {IDC_HOURS, "100", true, {range, "Set a time first"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.tickInBox ? ", ticks in the box" : ""));
        SetCountdown("0", "0", "3");
        Click(IDC_START);
        Run(1s);
        // One answer for each character, as each keystroke during a run can bring up a message.
        for (size_t i = 0; i < strlen(c.typed); ++i) fakes.boxes.Answer(IDOK);
        Type(c.edit, c.typed);
        fakes.boxes.Answer(IDOK);
        // 3.1 s in all, just past the 3 s set, so the countdown ends here. The readout then shows
        // the old set time, while the edit still holds what was typed.
        Run(2100ms);
        ASSERT_EQ(ShownBoxes().back(), "Time is up!");
        EXPECT_EQ(Shown(), "00:03:00");

        fakes.boxes.shown.clear();
        // Goes to the first box that START opens, which is the range message in the cases with
        // ticks. Those 200 ms let a tick clamp the hours to 0 before START goes on; without them
        // START has to refuse the value itself.
        fakes.boxes.Answer(IDOK, [&] {
            if (c.tickInBox)
                Run(200ms);
        });
        fakes.boxes.Answer(IDOK);
        const size_t plays = fakes.sound.plays.size();
        Click(IDC_START);
        EXPECT_EQ(ShownBoxes(), c.boxesOnStart);
        EXPECT_EQ(Captions(), "START/PAUSE");
        EXPECT_EQ(dlg.m_bRunning + dlg.m_bPaused + dlg.m_bRunActive, 0);
        Run(2s);
        EXPECT_EQ(ShownBoxes(), c.boxesOnStart) << "no Time is up!";
        EXPECT_EQ(fakes.sound.plays.size(), plays) << "no alarm";

        // The next countdown from a time set anew runs and ends as usual.
        fakes.boxes.shown.clear();
        fakes.boxes.Answer(IDOK);
        SetCountdown("0", "0", "2");
        // Drops answers that no box used, so that the end message takes the one queued below.
        fakes.boxes.script.clear();
        fakes.boxes.shown.clear();
        Click(IDC_START);
        fakes.boxes.Answer(IDOK);
        Run(1800ms);
        EXPECT_EQ(ShownBoxes(), std::vector<std::string>{});
        Run(300ms);
        EXPECT_EQ(ShownBoxes(), std::vector<std::string>{"Time is up!"});
        fakes.boxes.shown.clear();
        // Ticks once more after the end, so the next case begins with the finished run settled.
        Run(100ms);
    }
}

// Halted (a START refused while a countdown ran at 0) and then PAUSE: the run goes on from
// its start value, as if paused since the refused START, and ends.
TEST_F(EngineTest, PauseWhileHaltedResumesARunThatEnds) {
    SetCountdown("0", "0", "10");
    Click(IDC_START);
    Run(1s);
    fakes.boxes.Answer(IDOK);
    Type(IDC_SECONDS, "0");
    Click(IDC_COUNT_DOWN);
    fakes.boxes.Answer(IDOK);
    Click(IDC_START);
    // Doubling the first flag tells the two apart: 1 means not running but still active.
    ASSERT_EQ(dlg.m_bRunning * 2 + dlg.m_bRunActive, 1) << "halted";
    Run(5s);

    Click(IDC_PAUSE);
    EXPECT_EQ(Captions(), "STOP/PAUSE");
    Run(1s);
    // Counted from the full 100 tenths: neither the second before the refusal nor the 5 s halted
    // are taken off.
    EXPECT_EQ(dlg.m_nTimerValue, 90);
    TickOnNewSecond();
    EXPECT_EQ(Status(), "Timer running");
    fakes.boxes.Answer(IDOK);
    // Runs in small steps and stops at the end message, so the value is checked before later ticks
    // can change it. 200 steps are 10 s, more than the 9 s left at most.
    for (int i = 0; i < 200 && ShownBoxes().size() < 3; ++i) Run(50ms);
    EXPECT_EQ(ShownBoxes(),
              (std::vector<std::string>{"Timer is running", "Set a time first", "Time is up!"}));
    EXPECT_EQ(dlg.m_nTimerValue, 0);
    EXPECT_EQ(Captions(), "START/PAUSE");
    EXPECT_EQ(dlg.m_bRunning + dlg.m_bPaused + dlg.m_bRunActive, 0);
}

// A set time of 0 typed during a run waits for STOP, which still ends the run.
TEST_F(EngineTest, StopEndsARunWhateverTheEditsHold) {
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        SetCountdown("0", "0", "5");
        Click(IDC_START);
        Run(1s);
        if (paused)
            Click(IDC_PAUSE);
        fakes.boxes.Answer(IDOK);
        Type(IDC_SECONDS, "0");
        Click(IDC_START);
        // Only the typing brought up a message. Stopping does not check the set time, so the 0 in
        // the edit is not refused here.
        EXPECT_EQ(ShownBoxes(), std::vector<std::string>{"Timer is running"});
        EXPECT_EQ(Captions(), "START/PAUSE");
        EXPECT_EQ(dlg.m_bRunning + dlg.m_bPaused + dlg.m_bRunActive, 0);
        fakes.boxes.shown.clear();
    }
}

// What START, Exit and the selected mode's radio read from the edits they write back.
TEST_F(EngineTest, TextTypedDuringARunIsWrittenBackAsTheNumberRead) {
    struct Case {
        const char* action;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"STOP", [this] { Click(IDC_START); }},
        {"Exit answered No",
         [this] {
             fakes.boxes.Answer(IDNO);
             dlg.OnExit();
         }},
        {"the selected mode again", [this] { Click(IDC_COUNT_DOWN); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        SetCountdown("0", "1", "0");
        Click(IDC_START);
        Run(1s);
        fakes.boxes.Answer(IDOK);
        fakes.boxes.Answer(IDOK);
        // The leading zero shows whether the edit was written back: the number read is 2, and only
        // a write turns the text into "2".
        Type(IDC_MINUTES, "02");
        EXPECT_EQ(Text(IDC_MINUTES), "02");
        c.act();
        EXPECT_EQ(Text(IDC_MINUTES), "2");
        EXPECT_EQ(dlg.m_nMinutes, 2u);
        // Ends the run if the action left one active, so that the next case can set its time.
        dlg.ResetTimer();
        fakes.boxes.shown.clear();
    }
}

}  // namespace
