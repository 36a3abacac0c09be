#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLoggingCategory>
#include <cerrno>
#include <cstdlib>
#include <thread>

#include "app/TimerApp.h"
#include "app/TimerDlg.h"
#include "platform/DisplayEnd.h"
#include "tests/support/Fakes.h"
#include "tests/support/TestAccess.h"

namespace {

// The display's connection breaks under the running program, heard as the toolkit hears it: a
// warning on its GUI thread or on another, or its exit() on the GUI thread. The child process
// must write the settings and end with the one line; the program must go on where the
// connection works or the program is already ending.
class DisplayLossTest : public ::testing::Test {
protected:
    void TearDown() override { theApp.m_pMainWnd = nullptr; }

    // Runs in the child: the main window with its alarm box unticked, the loss watched.
    void StartWatched(const char* rules) {
        DisplayEnd::InstallMessages();
        QLoggingCategory::setFilterRules(QString::fromLatin1(rules));
        theApp.m_pMainWnd = &dlg;
        if (!dlg.Create(IDD_TIMER_DIALOG))
            std::_Exit(3);
        dlg.m_btnAlarm.SetCheck(0);
        dlg.UpdateData(TRUE);
        DisplayEnd::Opened();
    }
    // Until the program ends itself; a child still running after 10 s fails with status 4.
    [[noreturn]] static void RunEvents() {
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::_Exit(4);
    }
    std::string Stored() {
        QFile file(fakes.ProfilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<none>";
    }
    FakeServices fakes;
    CTimerDlg dlg;
};

constexpr const char* kSaved = "[Vantick]\nhour=1\nquarter=0\nalarm=0\ncontinue=0\ntop=100\nleft=220\n";

TEST_F(DisplayLossTest, ALossSavesTheSettingsOnTheGuiThreadAndEnds) {
    enum class Heard { WarningOnGuiThread, WarningOnAnotherThread, ExitOnGuiThread };
    for (Heard heard : {Heard::WarningOnGuiThread, Heard::WarningOnAnotherThread,
                        Heard::ExitOnGuiThread}) {
        QFile::remove(fakes.ProfilePath());
        EXPECT_EXIT(
            {
                StartWatched("*=false");  // rules that silence Qt change nothing
                TestAccess::SetDisplayConnectionError(EPIPE);
                if (heard == Heard::WarningOnGuiThread)
                    qWarning("Gone. Did it die?\nmore");
                if (heard == Heard::ExitOnGuiThread)
                    std::exit(1);
                std::thread([] { qWarning("Gone. Did it die?\nmore"); }).detach();
                RunEvents();
            },
            ::testing::ExitedWithCode(1),
            heard == Heard::ExitOnGuiThread
                ? "^vantick: lost the connection to the display \\(the display's connection "
                  "broke, error 32\\)\\.\n$"
                : "^vantick: lost the connection to the display \\(Gone\\. Did it die\\?\\)\\.\n$")
            << int(heard);
        EXPECT_EQ(Stored(), kSaved) << int(heard);
    }
}

TEST_F(DisplayLossTest, AWarningWithTheConnectionWorkingOrAfterTheEndIsOnlyAWarning) {
    struct Case {
        const char* rules;
        int error;
        bool closing;
        const char* printed;
    };
    const Case cases[] = {
        {"", 0, false, "\nGone\\?\nGone\\?\n$"},
        {"*=false", 0, false, "^$"},  // heard, and silent as the rules say
        {"", EPIPE, true, "\nGone\\?\nGone\\?\n$"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                StartWatched(c.rules);
                TestAccess::SetDisplayConnectionError(c.error);
                if (c.closing)
                    DisplayEnd::Closing();
                std::thread([] { qWarning("Gone?"); }).join();
                qWarning("Gone?");
                std::_Exit(7);  // the program went on; no leak check of a half-run test
            },
            ::testing::ExitedWithCode(7), c.printed)
            << c.rules << " " << c.error;
        EXPECT_EQ(Stored(), "<none>") << "nothing written while the program goes on";
    }
}

}  // namespace
