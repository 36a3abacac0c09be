#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <string>

#include "app/TimerDlg.h"
#include "platform/ProgressCtrl.h"
#include "platform/QtAccess.h"
#include "platform/SpinButtonCtrl.h"
#include "platform/widgets/SpinButton.h"
#include "tests/support/Fakes.h"
#include "tests/support/LedRules.h"
#include "tests/support/TestAccess.h"

using namespace std::chrono_literals;

// The real main dialog, ticked by the test on a fake clock.
class TimerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fakes.clock.SetUtc(2026, 12, 17, 12, 0, 0);
        ASSERT_TRUE(dlg.Create(IDD_TIMER_DIALOG));
        dlg.KillTimer(CTimerDlg::kTickTimer);  // the test ticks
        Tick();
    }

    void Tick() { dlg.OnTimer(CTimerDlg::kTickTimer); }
    // Lets time pass with a tick every 50 ms.
    void Run(std::chrono::milliseconds d) {
        for (auto t = 0ms; t < d; t += 50ms) {
            fakes.clock.Advance(50ms);
            Tick();
        }
    }

    QWidget* Widget(int id) { return WidgetOf(dlg.GetDlgItem(id)); }
    void Click(int id) { QTest::mouseClick(Widget(id), Qt::LeftButton); }
    // Replaces an edit's text key by key, as a user does.
    void Type(int id, const char* text) {
        auto* edit = qobject_cast<QLineEdit*>(Widget(id));
        edit->setFocus();
        edit->selectAll();
        if (!*text)
            QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    void ClickSpin(int id, bool up) {
        auto* spin = qobject_cast<SpinButton*>(Widget(id));
        QTest::mouseClick(up ? TestAccess::UpButton(*spin) : TestAccess::DownButton(*spin),
                          Qt::LeftButton);
    }
    // Count-down mode with a set time, typed into the edits.
    void SetCountdown(const char* hours, const char* minutes, const char* seconds) {
        Click(IDC_COUNT_DOWN);
        Type(IDC_HOURS, hours);
        Type(IDC_MINUTES, minutes);
        Type(IDC_SECONDS, seconds);
        Tick();
    }

    std::string Text(int id) { return dlg.GetDlgItem(id)->GetWindowText().str(); }
    std::string Title() { return dlg.GetWindowText().str(); }
    std::string Status() { return TestAccess::GetText(dlg.m_statusBar, 0).str(); }
    std::string Captions() { return Text(IDC_START) + "/" + Text(IDC_PAUSE); }
    std::string Radios() {
        auto check = [this](int id) {
            return std::to_string(static_cast<CButton*>(dlg.GetDlgItem(id))->GetCheck());
        };
        return check(IDC_COUNT_DOWN) + check(IDC_COUNT_UP);
    }
    bool EditsEnabled() {
        const bool h = dlg.m_editHours.IsWindowEnabled();
        EXPECT_EQ(dlg.m_editMinutes.IsWindowEnabled(), h);
        EXPECT_EQ(dlg.m_editSeconds.IsWindowEnabled(), h);
        return h;
    }
    CProgressCtrl* Progress() { return static_cast<CProgressCtrl*>(dlg.GetDlgItem(IDC_PROGRESS)); }
    // "HH:MM:SS" as the timer's LEDs show it, or "?" when they show no clean readout.
    std::string Shown() {
        const QImage area = ClientSurface(dlg).copy(20, 100, 138, 41);
        int digits[6];
        const int cells[6] = {0, 1, 3, 4, 6, 7};
        for (int i = 0; i < 6; ++i) digits[i] = led::ReadDigit(area, led::kCellX[cells[i]], 10);
        if (!led::SamePixels(area, led::Readout(digits, true)))
            return "?";
        std::string s;
        for (int i = 0; i < 6; ++i) s += std::to_string(digits[i]) + (i == 1 || i == 3 ? ":" : "");
        return s;
    }
    // Moves the clock to the next whole second and ticks: title and status are rewritten.
    void TickOnNewSecond() {
        const auto now = fakes.clock.now.time_since_epoch();
        fakes.clock.Advance(std::chrono::duration_cast<std::chrono::milliseconds>(1s - now % 1s));
        Tick();
    }
    std::vector<std::string> ShownBoxes() {
        std::vector<std::string> texts;
        for (const auto& b : fakes.boxes.shown) texts.push_back(b.text);
        return texts;
    }

    FakeServices fakes;
    CTimerDlg dlg;
};
