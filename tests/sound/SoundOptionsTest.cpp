// The chime, the alarm at a countdown's end and the four sound boxes on the real dialog.
#include <QTemporaryDir>

#include "tests/timer/TimerFixture.h"

namespace {

// Each test drives the real dialog on the fake clock, then compares the boxes or the recorded
// sound events as short strings.
class SoundOptionsTest : public TimerFixture {
protected:
    // Both waves load the same file, so only their Data() pointers tell a chime from an alarm in
    // Sounds().
    void SetUp() override {
        TimerFixture::SetUp();
        const std::string path = WriteTempFile(dir, "any.WAV", kEmptyWave);
        ASSERT_TRUE(dlg.m_waveTime.Load(path));
        ASSERT_TRUE(dlg.m_waveAlarm.Load(path));
        fakes.sound.events.clear();
    }
    CButton& Box(int id) { return *static_cast<CButton*>(dlg.GetDlgItem(id)); }
    // Check states and enabled states of hour, quarter, alarm, continuous: "1e" is checked
    // and enabled, "0-" unchecked and disabled.
    std::string Boxes() {
        std::string s;
        for (int id : {IDC_HOUR, IDC_QUARTER, IDC_ALARM, IDC_CONTINUOUS})
            s += (s.empty() ? "" : " ") + std::to_string(Box(id).GetCheck()) +
                 (Box(id).IsWindowEnabled() ? "e" : "-");
        return s;
    }
    // The sound events as "chime", "alarm", "alarm loop" and "stop".
    std::vector<std::string> Sounds() {
        // An event without an image is a stop. Whatever is neither a stop nor the chime's image
        // counts as an alarm, so an unknown image would show up as one.
        std::vector<std::string> out;
        for (const auto& e : fakes.sound.events) {
            const void* chime = dlg.m_waveTime.Data();
            out.push_back(!e.image           ? "stop"
                          : e.image == chime ? "chime"
                          : e.loop           ? "alarm loop"
                                             : "alarm");
        }
        return out;
    }
    // Sets the members as stored settings would. All boxes are enabled first because an earlier
    // case may have left some disabled; UpdateData(FALSE) then copies the members to the boxes
    // that Boxes() reads.
    void SetBoxes(int hour, int quarter, int alarm, int continuous) {
        dlg.m_bHour = hour;
        dlg.m_bQuarter = quarter;
        dlg.m_bAlarm = alarm;
        dlg.m_bContinuous = continuous;
        for (int id : {IDC_HOUR, IDC_QUARTER, IDC_ALARM, IDC_CONTINUOUS})
            Box(id).EnableWindow(TRUE);
        dlg.ApplySoundInterlocks();
        dlg.UpdateData(FALSE);
    }
    // A countdown of one second run to its end; the box is answered.
    void CountdownToTimeUp(std::function<void()> whileOpen = {}) {
        // The answer is scripted before the run because the message opens inside Run; whileOpen is
        // called while it is open. Events are cleared after START, so only sounds from the run
        // remain. 1050 ms reaches just past the one-second end.
        SetCountdown("0", "0", "1");
        Click(IDC_START);
        fakes.sound.events.clear();
        fakes.boxes.Answer(IDOK, std::move(whileOpen));
        Run(1050ms);
    }
    QTemporaryDir dir;
};

TEST_F(SoundOptionsTest, ClicksMoveEachPairBetweenItsThreeStates) {
    EXPECT_EQ(Boxes(), "1e 0e 1e 0e") << "both pairs open with the first box checked";
    // Each row starts from the state the row before left, and every second click undoes the first.
    // Checking quarter locks hour as checked; unchecking hour locks quarter as unchecked.
    const std::pair<int, const char*> clicks[] = {
        {IDC_QUARTER, "1- 1e 1e 0e"},    {IDC_QUARTER, "1e 0e 1e 0e"},
        {IDC_HOUR, "0e 0- 1e 0e"},       {IDC_HOUR, "1e 0e 1e 0e"},
        {IDC_CONTINUOUS, "1e 0e 1- 1e"}, {IDC_CONTINUOUS, "1e 0e 1e 0e"},
        {IDC_ALARM, "1e 0e 0e 0-"},      {IDC_ALARM, "1e 0e 1e 0e"},
    };
    for (auto [id, after] : clicks) {
        Click(id);
        EXPECT_EQ(Boxes(), after) << id;
    }
    // The members must follow the boxes: hour and alarm are 1 again, the other two 0.
    EXPECT_EQ(dlg.m_bHour + dlg.m_bQuarter + dlg.m_bAlarm + dlg.m_bContinuous, 2);
    EXPECT_TRUE(fakes.boxes.shown.empty());
}

TEST_F(SoundOptionsTest, StoredCombinationsSetTheBoxesAtStart) {
    struct Case {
        int hour, quarter, alarm, continuous;
        const char* boxes;
    };
    // Values no click can produce count too. With 0 and 1 each box disables the other; 2 is shown
    // as it is and disables nothing; 5 shows as unchecked, yet leaves quarter enabled where 0
    // would disable it.
    const Case cases[] = {
        {1, 0, 1, 0, "1e 0e 1e 0e"}, {0, 0, 0, 0, "0e 0- 0e 0-"}, {1, 1, 1, 1, "1- 1e 1- 1e"},
        {0, 1, 0, 1, "0- 1- 0- 1-"}, {2, 2, 2, 2, "2e 2e 2e 2e"}, {5, 0, 1, 0, "0e 0e 1e 0e"},
    };
    for (const Case& c : cases) {
        SetBoxes(c.hour, c.quarter, c.alarm, c.continuous);
        EXPECT_EQ(Boxes(), c.boxes) << c.hour << c.quarter << c.alarm << c.continuous;
    }
}

TEST_F(SoundOptionsTest, AClickWhileAnEditIsOutOfRangeIsUndone) {
    Click(IDC_COUNT_DOWN);
    fakes.boxes.Answer(IDOK);
    Type(IDC_MINUTES, "75");
    // Drops the box raised by typing 75, so the check below sees only the one raised by the click.
    fakes.boxes.shown.clear();
    fakes.boxes.Answer(IDOK);
    Click(IDC_HOUR);
    EXPECT_EQ(ShownBoxes(),
              std::vector<std::string>{"Geben Sie bitte eine ganze Zahl zwischen 0 und 59 ein."});
    EXPECT_EQ(Boxes(), "1e 0e 1e 0e");
    // The member must keep its old value as well, or box and setting would disagree.
    EXPECT_EQ(dlg.m_bHour, 1);
}

TEST_F(SoundOptionsTest, BoxesWorkWhileTheTimerRuns) {
    Click(IDC_START);
    Run(1s);
    Click(IDC_QUARTER);
    EXPECT_EQ(Boxes(), "1- 1e 1e 0e");
    EXPECT_TRUE(fakes.boxes.shown.empty());
    EXPECT_EQ(dlg.m_bRunning, 1);
}

TEST_F(SoundOptionsTest, TheChimeSoundsAtTheQuartersTheBoxesChoose) {
    struct Case {
        int hour, quarter;
        const char* minutesThatChime;
    };
    // Quarter without hour gives no chime at all, and a check state of 2 does not count as
    // checked.
    const Case cases[] = {{1, 0, "00"}, {1, 1, "00 15 30 45"}, {0, 1, ""}, {0, 0, ""}, {2, 1, ""}};
    for (const Case& c : cases) {
        std::string chimed;
        for (int minute : {0, 15, 30, 45}) {
            // Setting the buttons directly skips the click handling, which allows pairs such as 0
            // and 1 that clicks cannot reach.
            dlg.m_btnHour.SetCheck(c.hour);
            dlg.m_btnQuarter.SetCheck(c.quarter);
            // Starts 50 ms before the quarter: for minute 15 at 9:14:59.950, for minute 0 at
            // 9:59:59.950, so that the hour turns.
            fakes.clock.SetUtc(2026, 12, 17, 9, minute == 0 ? 59 : minute - 1, 59, 950);
            Tick();  // arms the chime
            fakes.sound.events.clear();
            Run(100ms);  // the first tick of second 00, and the next
            if (!Sounds().empty())
                chimed += (chimed.empty() ? "" : " ") + std::string(minute == 0 ? "00" : "") +
                          (minute ? std::to_string(minute) : "");
            // The second tick still shows second 00 and must not chime again.
            EXPECT_LE(Sounds().size(), 1u);
        }
        EXPECT_EQ(chimed, c.minutesThatChime) << c.hour << c.quarter;
    }
}

TEST_F(SoundOptionsTest, TheAlarmAtTheEndFollowsTheBoxesAndStopsWithTheMessage) {
    struct Case {
        int alarm, continuous;
        std::vector<std::string> sounds;
    };
    // Continuous alone is enough for the loop, even with alarm unchecked. The stop comes in each
    // case, also when nothing was playing.
    const Case cases[] = {
        {1, 0, {"alarm", "stop"}},
        {1, 1, {"alarm loop", "stop"}},
        {0, 1, {"alarm loop", "stop"}},
        {0, 0, {"stop"}},
        {2, 0, {"stop"}},
    };
    for (const Case& c : cases) {
        dlg.m_btnAlarm.SetCheck(c.alarm);
        dlg.m_btnContinuous.SetCheck(c.continuous);
        std::vector<std::string> whileOpen;
        std::string captionWhileOpen;
        CountdownToTimeUp([&] {
            whileOpen = Sounds();
            captionWhileOpen = Captions();
        });
        // Without the last entry: the stop may come only once the message is closed.
        std::vector<std::string> expectedOpen(c.sounds.begin(), c.sounds.end() - 1);
        EXPECT_EQ(whileOpen, expectedOpen) << c.alarm << c.continuous;
        EXPECT_EQ(captionWhileOpen, "START/PAUSE");
        EXPECT_EQ(Sounds(), c.sounds) << c.alarm << c.continuous;
    }
}

TEST_F(SoundOptionsTest, AChimeDuringTimeIsUpReplacesTheAlarm) {
    dlg.m_btnContinuous.SetCheck(1);
    fakes.clock.SetUtc(2026, 12, 17, 9, 59, 58, 0);
    // The countdown ends at 9:59:59 and opens the message; two more seconds inside it cross
    // 10:00:00. The loop must not start again after the chime, and closing the message still sends
    // the stop.
    CountdownToTimeUp([&] { Run(2s); });
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"alarm loop", "chime", "stop"}));
}

}  // namespace
