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
    void TearDown() override { theApp.m_pMainWnd = nullptr; }
    // As the program runs it: the dialog is the application's main window.
    static bool CreateMain(CTimerDlg& dialog) {
        theApp.m_pMainWnd = &dialog;
        return dialog.Create(IDD_TIMER_DIALOG);
    }
    void Store(const char* text) {
        const QString path = fakes.ProfilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    std::string Stored() {
        QFile file(fakes.ProfilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<none>";
    }
    std::string Boxes() {
        std::string s;
        for (CButton* b :
             {&dlg.m_btnHour, &dlg.m_btnQuarter, &dlg.m_btnAlarm, &dlg.m_btnContinuous})
            s += (s.empty() ? "" : " ") + std::to_string(b->GetCheck()) +
                 (b->IsWindowEnabled() ? "e" : "-");
        return s;
    }
    FakeServices fakes;
    CTimerDlg dlg;
};

TEST_F(SettingsTest, AFirstRunStoresTheSixKeysInOrderOnceTheWindowGoes) {
    ASSERT_TRUE(CreateMain(dlg));
    EXPECT_EQ(Stored(), "<none>") << "nothing is written while the program runs";
    dlg.DestroyWindow();
    EXPECT_EQ(Stored(), "[Vantick]\nhour=1\nquarter=0\nalarm=1\ncontinue=0\ntop=100\nleft=220\n");
    QFile::remove(fakes.ProfilePath());
    EXPECT_FALSE(dlg.DestroyWindow());
    EXPECT_EQ(Stored(), "<none>") << "no window, nothing written";
}

TEST_F(SettingsTest, StoredValuesComeBackAndTheSameAreStoredAgain) {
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

TEST_F(SettingsTest, ThePositionIsPulledOntoThePrimaryScreenWhenStored) {
    struct Case {
        int x, y;
        const char* stored;
    };
    // The screen is 1024 x 768; the window 386 x 294.
    const Case cases[] = {
        {900, 100, "top=100\nleft=638\n"},
        {100, 700, "top=474\nleft=100\n"},
        {-50, -20, "top=0\nleft=0\n"},
        {5000, 5000, "top=474\nleft=638\n"},
    };
    for (const Case& c : cases) {
        CTimerDlg one;
        ASSERT_TRUE(CreateMain(one));
        WidgetOf(one)->move(c.x, c.y);
        one.DestroyWindow();
        const std::string stored = Stored();
        EXPECT_EQ(stored.substr(stored.find("top=")), c.stored) << c.x << "," << c.y;
    }
}

TEST_F(SettingsTest, AStoredPositionOffTheScreenOpensTheWindowOnIt) {
    struct Case {
        const char* stored;
        int left, top;
    };
    // The screen is 1024 x 768; the window 386 x 294.
    const Case cases[] = {
        {"top=5000\nleft=100\n", 100, 474},
        {"top=600\nleft=900\n", 638, 474},
        {"top=474\nleft=638\n", 638, 474},
        {"top=-40\nleft=-1\n", 0, 0},
    };
    for (const Case& c : cases) {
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

}  // namespace
