/*
 * Checks how the dialog's settings travel between the profile file and the window: read when the
 * window is created, written when it is destroyed. A test seeds the file or starts without one,
 * creates the dialog, may move it, destroys it and compares the file's text. The fakes supply the
 * file's path and the primary screen, so a case sets its screen before creating its dialog.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include "app/TimerApp.h"
#include "app/TimerDlg.h"
#include "platform/QtAccess.h"
#include "tests/support/Fakes.h"

namespace {

class SettingsTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the global pointer is cleared while dlg
    // still exists.
    void TearDown() override { theApp.m_pMainWnd = nullptr; }
    // As the program runs it: the dialog is the application's main window.
    static bool CreateMain(CTimerDlg& dialog) {
        // Set before Create so that code running inside Create already finds the main window.
        theApp.m_pMainWnd = &dialog;
        return dialog.Create(IDD_TIMER_DIALOG);
    }
    void Store(const char* text) {
        const QString path = fakes.ProfilePath();
        // Opening a file for writing does not create its folder. WriteOnly drops earlier content,
        // and the file is closed on return, before a dialog reads it.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    std::string Stored() {
        QFile file(fakes.ProfilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<none>";
    }
    // One entry per box in the order hour, quarter, alarm, continuous: the check state, then "e"
    // for enabled or "-" for disabled. "0- 1- 0- 1-" means quarter and continuous are ticked and
    // all four are disabled.
    std::string Boxes() {
        std::string s;
        for (CButton* b :
             {&dlg.m_btnHour, &dlg.m_btnQuarter, &dlg.m_btnAlarm, &dlg.m_btnContinuous})
            s += (s.empty() ? "" : " ") + std::to_string(b->GetCheck()) +
                 (b->IsWindowEnabled() ? "e" : "-");
        return s;
    }
    // Declared before dlg, so the fakes are built first and outlive it.
    FakeServices fakes;
    CTimerDlg dlg;
};

TEST_F(SettingsTest, AFirstRunStoresTheSixKeysInOrderOnceTheWindowGoes) {
    ASSERT_TRUE(CreateMain(dlg));
    EXPECT_EQ(Stored(), "<none>") << "nothing is written while the program runs";
    dlg.DestroyWindow();
    EXPECT_EQ(Stored(), "[Vantick]\nhour=1\nquarter=0\nalarm=1\ncontinue=0\ntop=100\nleft=220\n");
    // With the file gone, a second write by the next call would show up as a new file.
    QFile::remove(fakes.ProfilePath());
    EXPECT_FALSE(dlg.DestroyWindow());
    EXPECT_EQ(Stored(), "<none>") << "no window, nothing written";
}

TEST_F(SettingsTest, StoredValuesComeBackAndTheSameAreStoredAgain) {
    // The section and HOUR differ in case from what a first run writes. They must still be found,
    // and the comment line and both spellings must survive the write.
    Store("; by hand\n[vantick]\nHOUR=0\nquarter=1\nalarm=0\ncontinue=1\ntop=40\nleft=300\n");
    ASSERT_TRUE(CreateMain(dlg));
    EXPECT_EQ(Boxes(), "0- 1- 0- 1-");
    CRect window;
    dlg.GetWindowRect(&window);
    EXPECT_EQ(window.left, 300);
    EXPECT_EQ(window.top, 40);
    dlg.DestroyWindow();
    EXPECT_EQ(Stored(),
              "; by hand\n[vantick]\nHOUR=0\nquarter=1\nalarm=0\ncontinue=1\ntop=40\nleft=300\n");
}

// The primary screens of the tables: at the origin, right of another, below another, and one
// smaller than the window. The window is 386 x 294.
const CRect kAtOrigin{0, 0, 1024, 768};
const CRect kRightOfAnother{1920, 0, 3840, 1080};
const CRect kBelowAnother{0, 1080, 1920, 2160};
// 200 x 200: the right-hand limit for the window would be 300 - 386 = -86, left of the screen
// itself. The left and top edges win, giving 100 and 50.
const CRect kSmall{100, 50, 300, 250};

TEST_F(SettingsTest, ThePositionIsPulledOntoThePrimaryScreenWhenStored) {
    struct Case {
        CRect primary;
        int x, y;
        const char* stored;
    };
    // The largest allowed left is the screen's right edge less 386, the largest top its bottom
    // edge less 294. At the origin that is 1024 - 386 = 638 and 768 - 294 = 474; right of another
    // screen it is 3454 and 786.
    const Case cases[] = {
        {kAtOrigin, 900, 100, "top=100\nleft=638\n"},
        {kAtOrigin, 100, 700, "top=474\nleft=100\n"},
        {kAtOrigin, -50, -20, "top=0\nleft=0\n"},
        {kAtOrigin, 5000, 5000, "top=474\nleft=638\n"},
        {kRightOfAnother, 2000, 50, "top=50\nleft=2000\n"},
        {kRightOfAnother, 300, 200, "top=200\nleft=1920\n"},  // on the other monitor
        {kRightOfAnother, 3700, 900, "top=786\nleft=3454\n"},
        {kRightOfAnother, -5000, 5000, "top=786\nleft=1920\n"},  // on no screen
        {kBelowAnother, 100, 100, "top=1080\nleft=100\n"},
        {kBelowAnother, 1700, 2000, "top=1866\nleft=1534\n"},
        {kSmall, 500, 0, "top=50\nleft=100\n"},
    };
    for (const Case& c : cases) {
        fakes.screen.primary = c.primary;
        CTimerDlg one;
        ASSERT_TRUE(CreateMain(one));
        // The move replaces whatever position Create took from the previous case's file.
        WidgetOf(one)->move(c.x, c.y);
        one.DestroyWindow();
        const std::string stored = Stored();
        // Comparing from "top=" to the end works because top and left are the last two keys
        // written.
        EXPECT_EQ(stored.substr(stored.find("top=")), c.stored)
            << c.primary.left << "," << c.primary.top << ": " << c.x << "," << c.y;
    }
}

TEST_F(SettingsTest, AStoredPositionOffThePrimaryScreenOpensTheWindowOnIt) {
    struct Case {
        CRect primary;
        const char* stored;
        int left, top;
    };
    // The same limits apply on reading: left=900 becomes 638 and top=600 becomes 474, while a
    // position exactly on the limits stays put.
    const Case cases[] = {
        {kAtOrigin, "top=5000\nleft=100\n", 100, 474},
        {kAtOrigin, "top=600\nleft=900\n", 638, 474},
        {kAtOrigin, "top=474\nleft=638\n", 638, 474},
        {kAtOrigin, "top=-40\nleft=-1\n", 0, 0},
        {kRightOfAnother, "top=40\nleft=2500\n", 2500, 40},
        {kRightOfAnother, "top=40\nleft=300\n", 1920, 40},
        {kBelowAnother, "top=100\nleft=100\n", 100, 1080},
    };
    for (const Case& c : cases) {
        fakes.screen.primary = c.primary;
        Store((std::string("[Vantick]\n") + c.stored).c_str());
        CTimerDlg one;
        ASSERT_TRUE(CreateMain(one));
        CRect window;
        one.GetWindowRect(&window);
        EXPECT_EQ(window.left, c.left) << c.stored;
        EXPECT_EQ(window.top, c.top) << c.stored;
        one.DestroyWindow();
    }
}

// Wayland: the window cannot learn its place, and the desktop reports it at 0, 0.
TEST_F(SettingsTest, WhereTheDesktopPlacesWindowsTheStoredPositionIsWrittenBackAsRead) {
    // Here the position is not pulled onto the screen either: 5000 and 9000 must come back
    // unchanged.
    fakes.screen.placesWindows = false;
    for (const char* position : {"top=321\nleft=123\n", "top=5000\nleft=9000\n"}) {
        const std::string stored =
            std::string("[Vantick]\nhour=1\nquarter=0\nalarm=0\ncontinue=0\n") + position;
        Store(stored.c_str());
        CTimerDlg one;
        ASSERT_TRUE(one.Create(IDD_TIMER_DIALOG));
        // Puts the window at the place such a desktop reports; if the position were taken from the
        // window, the file would end in top=0 and left=0.
        WidgetOf(one)->move(0, 0);
        one.DestroyWindow();
        EXPECT_EQ(Stored(), stored);
    }
}

}  // namespace
