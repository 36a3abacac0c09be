// The real main dialog on the real tick source, for a few seconds of real time each: what the
// in-process tests, which drive the lattice by hand, cannot see.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/TimerDlg.h"
#include "platform/QtAccess.h"
#include "platform/widgets/DialogFrame.h"
#include "platform/widgets/ReadoutLabel.h"
#include "tests/support/Fakes.h"
#include "tests/support/LedRules.h"
#include "tests/support/TestAccess.h"

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

constexpr auto kStep = 50ms;
// How late a loaded 2-core machine may run a tick.
constexpr auto kLate = 200ms;

enum class Colons { Lit, Dark, Neither };

struct Drawn {
    steady_clock::time_point at;
    milliseconds intoSecond;  // of the wall clock the dialog reads
    std::string clock;        // "HH:MM:SS"
    Colons colons;
    std::string timer;
};

// The main dialog, noting what each tick drew.
class RecordingDlg : public CTimerDlg {
public:
    const MessageMap* GetMessageMap() const override {
        static const MsgMapEntry entries[] = {OnWmTimer(&RecordingDlg::OnTick)};
        static const MessageMap map{CTimerDlg::GetMessageMap(), entries};
        return &map;
    }
    void OnTick(UINT_PTR id) {
        OnTimer(id);
        const auto wall = Services::Clock().Now().time_since_epoch();
        drawn.push_back({steady_clock::now(), duration_cast<milliseconds>(wall % 1s),
                         Read("Time"), ColonsDrawn(), Read("Timer")});
        if (afterTick)
            afterTick();
    }
    std::string Read(const char* readout) const {
        for (const ReadoutLabel* label : WidgetOf(*this)->findChildren<ReadoutLabel*>())
            if (label->Name() == readout)
                return label->Text().toStdString();
        return "(none)";
    }
    Colons ColonsDrawn() const {
        const std::string text = Read("Time");
        if (text.size() != 8)
            return Colons::Neither;
        const int digits[6] = {text[0] - '0', text[1] - '0', text[3] - '0',
                               text[4] - '0', text[6] - '0', text[7] - '0'};
        const QImage area = ClientSurface(*this).copy(20, 30, 138, 41);
        if (led::SamePixels(area, led::Readout(digits, true)))
            return Colons::Lit;
        return led::SamePixels(area, led::Readout(digits, false)) ? Colons::Dark : Colons::Neither;
    }
    std::vector<Drawn> drawn;
    std::function<void()> afterTick;
};

class RealTickTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::SetClock(nullptr);
        Open();
    }
    void Open() {
        ASSERT_TRUE(dlg.Create(IDD_TIMER_DIALOG));
        source = TestAccess::TickOf(dlg, CTimerDlg::kTickTimer);
        ASSERT_TRUE(source);
    }
    // The event loop, idle between events, until `done` holds after a tick or the time is up.
    bool RunUntil(milliseconds limit, const std::function<bool()>& done = {}) {
        QEventLoop loop;
        bool met = false;
        dlg.afterTick = [&] {
            if (done && done()) {
                met = true;
                loop.quit();
            }
        };
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        loop.exec();
        dlg.afterTick = nullptr;
        return met;
    }
    bool Asleep() const { return TestAccess::IsAsleep(*source); }

    FakeServices fakes;
    RecordingDlg dlg;
    TickSource* source = nullptr;
};

TEST_F(RealTickTest, TheColonsGoDarkOnTheFirstTickOfEachSecondAndLightOnTheNext) {
    RunUntil(3500ms);
    std::vector<std::vector<const Drawn*>> seconds;
    for (const Drawn& d : dlg.drawn) {
        if (seconds.empty() || seconds.back().front()->clock != d.clock)
            seconds.emplace_back();
        seconds.back().push_back(&d);
    }
    // The first and the last are cut by the dialog's opening and the test's end.
    ASSERT_GE(seconds.size(), 4u);
    for (std::size_t s = 1; s + 1 < seconds.size(); ++s) {
        const auto& ticks = seconds[s];
        SCOPED_TRACE(ticks.front()->clock);
        EXPECT_EQ(ticks.front()->colons, Colons::Dark);
        EXPECT_LE(ticks.front()->intoSecond, kStep + kLate) << "the second is shown late";
        ASSERT_GE(ticks.size(), 2u) << "dark until the next second";
        EXPECT_LE(ticks[1]->at - ticks[0]->at, kStep + kLate) << "dark for more than a tick";
        EXPECT_EQ(ticks[1]->colons, Colons::Lit);
        EXPECT_EQ(ticks.size(), 2u) << "then it sleeps until the next second";
    }
}

TEST_F(RealTickTest, TheRunningStopwatchShowsEveryTenthInTurn) {
    QTest::mouseClick(WidgetOf(dlg.GetDlgItem(IDC_START)), Qt::LeftButton);
    const std::size_t from = dlg.drawn.size();
    RunUntil(3000ms);
    struct Shown {
        int tenths;
        steady_clock::time_point from;
    };
    std::vector<Shown> shown;
    for (std::size_t i = from; i < dlg.drawn.size(); ++i) {
        int m = 0, s = 0, t = 0;
        ASSERT_EQ(std::sscanf(dlg.drawn[i].timer.c_str(), "00:%d:%d.%d", &m, &s, &t), 3)
            << dlg.drawn[i].timer;
        const int tenths = (m * 60 + s) * 10 + t;
        if (shown.empty() || shown.back().tenths != tenths)
            shown.push_back({tenths, dlg.drawn[i].at});
    }
    ASSERT_GE(shown.size(), 10u);
    // A plain 50 ms lattice ticks twice a tenth; one that never sleeps, without end.
    EXPECT_LE(dlg.drawn.size() - from, shown.size() * 3 / 2) << "it sleeps between tenths";
    int skipped = 0;
    for (std::size_t i = 1; i < shown.size(); ++i) {
        EXPECT_GT(shown[i].tenths, shown[i - 1].tenths) << "a tenth shown again";
        skipped += shown[i].tenths - shown[i - 1].tenths - 1;
    }
    // A late tick may skip a tenth; a tick source that keeps missing them does not.
    EXPECT_LE(skipped, 3) << shown.size() << " tenths shown";
    const auto span = duration_cast<milliseconds>(shown.back().from - shown.front().from);
    EXPECT_NEAR(shown.back().tenths - shown.front().tenths, span / 100ms, 3)
        << "a tenth every 100 ms over " << span.count() << " ms";
}

TEST_F(RealTickTest, InputWhileStoppedBringsTheNextTickWithinALatticeStep) {
    struct Case {
        const char* what;
        std::function<void(RecordingDlg&)> act;
    };
    const Case cases[] = {
        {"a click on the dialog's background",
         [](RecordingDlg& dlg) {
             auto* frame = qobject_cast<DialogFrame*>(WidgetOf(dlg));
             QTest::mouseClick(frame->Client(), Qt::LeftButton, {}, QPoint(2, 2));
         }},
        {"a key that changes nothing",
         [](RecordingDlg& dlg) {
             QTest::keyClick(WidgetOf(dlg.GetDlgItem(IDC_START)), Qt::Key_Shift);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Asleep, with the next second more than half a second away.
        ASSERT_TRUE(RunUntil(3000ms, [&] { return Asleep() && dlg.drawn.back().intoSecond < 400ms; }));
        const std::size_t before = dlg.drawn.size();
        const auto inputAt = steady_clock::now();
        c.act(dlg);
        ASSERT_TRUE(RunUntil(1500ms, [&] { return dlg.drawn.size() > before; }));
        EXPECT_LE(dlg.drawn[before].at - inputAt, kStep + kLate);
        EXPECT_EQ(dlg.drawn[before].clock, dlg.drawn[before - 1].clock)
            << "the tick came with the next second, not with the input";
    }
}

std::string FdInfoField(int fd, const std::string& field) {
    std::ifstream info("/proc/self/fdinfo/" + std::to_string(fd));
    for (std::string line; std::getline(info, line);)
        if (line.rfind(field + ":", 0) == 0) {
            std::istringstream value(line.substr(field.size() + 1));
            std::string v;
            value >> v;
            return v;
        }
    return "(no " + field + ")";
}

// The kernel wakes the sleeping tick when somebody sets the clock only if its alarm asked.
TEST_F(RealTickTest, TheSleepingTicksAlarmIsArmedOnTheWallClockToHearItSet) {
    ASSERT_TRUE(RunUntil(3000ms, [&] { return Asleep(); }));
    const int fd = TestAccess::AlarmFd(*source);
    EXPECT_EQ(FdInfoField(fd, "clockid"), "0") << "CLOCK_REALTIME";
    EXPECT_EQ(FdInfoField(fd, "settime flags"), "03")
        << "TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET";
}

// The dialog reads a clock the test sets, as the machine's would be set; the tick source and
// its alarm are the real ones.
class ClockSetTest : public RealTickTest {
protected:
    void SetUp() override {
        fakes.clock.SetUtc(2026, 12, 17, 12, 0, 0, 100);  // stands still: each sleep is 900 ms
        Open();
    }
};

TEST_F(ClockSetTest, TheStoppedClockFollowsASettingOfTheClockAtOnce) {
    struct Case {
        const char* what;
        milliseconds step;
        const char* shown;  // null: it sleeps on
    };
    const Case cases[] = {
        {"set back an hour and a second", -1h - 1s, "10:59:59"},
        {"set within the second shown", 100ms, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(RunUntil(3000ms, [&] { return Asleep(); }));
        fakes.clock.now += c.step;  // the kernel's word alone tells the tick source
        const std::size_t before = dlg.drawn.size();
        ASSERT_TRUE(TestAccess::HearClockSet(*source));
        if (!c.shown) {
            EXPECT_TRUE(Asleep()) << "only the alarm moves";
            EXPECT_EQ(dlg.drawn.size(), before);
            continue;
        }
        ASSERT_TRUE(RunUntil(kStep + kLate, [&] { return dlg.drawn.size() > before; }))
            << "the display waits for the alarm set before";
        EXPECT_EQ(dlg.drawn[before].clock, c.shown);
        EXPECT_EQ(dlg.drawn[before].colons, Colons::Dark);
    }
}

}  // namespace
