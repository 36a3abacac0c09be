/*
 * Drives the timer dialog against fake services and checks its start state, layout, font cache,
 * menu, repainting, tick order and ways of ending. The fixture tests create the dialog modelessly
 * and step it by hand: they move the fake clock, then call Tick, which runs the timer handler
 * before it returns. The dialog's own timer also runs whenever a test pumps events. The modal
 * tests post a callback before DoModal, since that call blocks until the dialog ends; the callback
 * does the work inside the dialog's loop, and the results are checked afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/TimerDlg.h"
#include "platform/DialogTemplate.h"
#include "platform/FontFit.h"
#include "platform/QtAccess.h"
#include "platform/widgets/Buttons.h"
#include "platform/widgets/DialogFrame.h"
#include "platform/widgets/GroupFrame.h"
#include "platform/widgets/SpinButton.h"
#include "tests/support/Fakes.h"
#include "tests/support/TestAccess.h"
#include "timer/Stamp.h"

namespace {

// Chooses a menu command as a user would.
void TriggerMenu(CDialog& dlg, const char* text) {
    // The text must match in full, ampersand included. Nothing happens when no action matches, so
    // callers prove the command ran by its effect. A command that opens a modal box returns from
    // trigger() only once that box has closed.
    for (QAction* a : WidgetOf(dlg)->findChildren<QAction*>())
        if (a->text() == text)
            a->trigger();
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is set before Create so that whatever the dialog reads while it starts is
        // already the fixed time. An ASSERT that fails in SetUp keeps the test body from running
        // without a window.
        fakes.clock.SetUtc(2026, 12, 17, 9, 5, 7, 0);
        ASSERT_TRUE(dlg.Create(IDD_TIMER_DIALOG));
    }
    // Runs one tick synchronously, with no event loop involved, so a test can look at the state
    // between two ticks.
    void Tick() { dlg.OnTimer(CTimerDlg::kTickTimer); }
    // The cast is unchecked, so the id must belong to a button of the template.
    CButton* Button(int id) { return static_cast<CButton*>(dlg.GetDlgItem(id)); }

    // Declared before the dialog and therefore destroyed after it: the dialog can still reach the
    // fakes while it is torn down.
    FakeServices fakes;
    CTimerDlg dlg;
};

// Everything up to the last wait is read before the test pumps events. A tick handled earlier
// would already have filled the last second and the status text, which are expected to be empty
// here.
TEST_F(ShellTest, FirstStartState) {
    EXPECT_EQ(Button(IDC_COUNT_DOWN)->GetCheck(), 0);
    EXPECT_EQ(Button(IDC_COUNT_UP)->GetCheck(), 1);
    for (CEdit* edit : {&dlg.m_editHours, &dlg.m_editMinutes, &dlg.m_editSeconds}) {
        EXPECT_FALSE(edit->IsWindowEnabled());
        EXPECT_EQ(edit->GetWindowText().str(), "0");
    }
    const std::pair<CButton*, int> boxes[] = {{&dlg.m_btnHour, 1},
                                              {&dlg.m_btnQuarter, 0},
                                              {&dlg.m_btnAlarm, 1},
                                              {&dlg.m_btnContinuous, 0}};
    for (auto [box, state] : boxes) {
        EXPECT_EQ(box->GetCheck(), state);
        EXPECT_TRUE(box->IsWindowEnabled());
    }
    EXPECT_EQ(dlg.m_nCountUp, 1);
    EXPECT_EQ(dlg.m_nCountDown, 0);
    EXPECT_EQ(dlg.m_bChimeArmed, 1);
    EXPECT_EQ(dlg.m_nTimerValue, 0);
    EXPECT_TRUE(dlg.m_strLastSecond.IsEmpty());

    CRect window, client;
    dlg.GetWindowRect(&window);
    dlg.GetClientRect(&client);
    EXPECT_EQ(window.left, 220);
    EXPECT_EQ(window.top, 100);
    EXPECT_EQ(client, (CRect{0, 0, 380, 250}));
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(WidgetOf(dlg)->focusWidget(), WidgetOf(dlg.m_btnStart));
    EXPECT_EQ(dlg.GetWindowText().str(), "Vantick");
    EXPECT_FALSE(WidgetOf(dlg)->windowIcon().isNull());
    EXPECT_EQ(dlg.OnQueryDragIcon(), dlg.m_hIcon);

    // The first element spells out the pair type and the braced ones after it take that type.
    // Hours go to 99 because they count a duration; minutes and seconds stop at 59.
    for (auto [id, upper] :
         {std::pair{IDC_SPIN_HOURS, 99}, {IDC_SPIN_MINUTES, 59}, {IDC_SPIN_SECONDS, 59}}) {
        const auto* spin = qobject_cast<SpinButton*>(WidgetOf(dlg.GetDlgItem(id)));
        EXPECT_EQ(spin->Lower(), 0) << id;
        EXPECT_EQ(spin->Upper(), upper) << id;
        EXPECT_EQ(spin->Pos(), 0) << id;
    }

    // Each edge is the right end of a part, measured from the left of the bar, so three parts of
    // 126 pixels give 126, 252 and 378.
    int edges[3] = {};
    ASSERT_EQ(TestAccess::GetParts(dlg.m_statusBar, 3, edges), 3);
    EXPECT_EQ(edges[0], 126);
    EXPECT_EQ(edges[1], 252);
    EXPECT_EQ(edges[2], 378);
    EXPECT_EQ(TestAccess::GetText(dlg.m_statusBar, 0).str(), "");

    // The tick is running: the first one already writes the status text.
    ASSERT_TRUE(
        PumpUntil([&] { return TestAccess::GetText(dlg.m_statusBar, 0) == "Timer stopped"; }));
    EXPECT_EQ(TestAccess::GetText(dlg.m_statusBar, 1).str(), "");
}

// Checks the layout twice: first the template's dialog units converted to pixels, then the
// geometry of the widgets made from it. A failure of the second alone points at the widget
// creation and not at the conversion.
TEST_F(ShellTest, ControlsSitAtTheirTemplateRectangles) {
    struct Expected {
        int index;
        int x, y, w, h;
    };
    // Pixels of the 22 controls at 6 x 13 base units.
    const Expected table[] = {
        {0, 270, 99, 90, 33},   {1, 270, 137, 90, 32},  {2, 176, 99, 33, 20},
        {3, 209, 99, 12, 20},   {4, 176, 125, 33, 20},  {5, 209, 125, 12, 20},
        {6, 176, 151, 33, 20},  {7, 209, 151, 12, 20},  {8, 20, 153, 67, 18},
        {9, 90, 153, 68, 18},   {10, 212, 102, 34, 17}, {11, 212, 127, 43, 16},
        {12, 212, 153, 45, 16}, {13, 8, 15, 162, 65},   {14, 8, 85, 363, 94},
        {15, 0, 0, 380, 229},   {16, 176, 15, 195, 65}, {17, 197, 31, 58, 19},
        {18, 197, 54, 58, 19},  {19, 278, 31, 54, 19},  {20, 278, 54, 84, 19},
        {21, 8, 195, 363, 18},
    };
    const DialogTemplate* t = FindDialogTemplate(IDD_TIMER_DIALOG);
    // With equal sizes and the indices 0 to 21 listed once each, no control of the template goes
    // unchecked. A control added to the template fails here until the table has its row.
    ASSERT_EQ(t->items.size(), std::size(table));
    for (const Expected& e : table) {
        const DialogItemTemplate& item = t->items[e.index];
        EXPECT_EQ(DialogRectToPixels(item.x, item.y, item.cx, item.cy),
                  (CRect{e.x, e.y, e.x + e.w, e.y + e.h}))
            << "control " << e.index + 1;
        // Items without a positive id cannot be looked up one by one, and edits and up-downs do
        // not keep their template rectangles, so the loop below checks those by their own rule.
        if (item.id <= 0 || item.cls == ControlClass::Edit || item.cls == ControlClass::UpDown)
            continue;
        const QRect g = WidgetOf(dlg.GetDlgItem(item.id))->geometry();
        EXPECT_EQ(g, QRect(e.x, e.y, e.w, e.h)) << "control " << e.index + 1;
    }
    // An up-down control sits at its buddy's right edge; the buddy narrows.
    for (auto [edit, spin] : {std::pair{IDC_HOURS, IDC_SPIN_HOURS},
                              {IDC_MINUTES, IDC_SPIN_MINUTES},
                              {IDC_SECONDS, IDC_SPIN_SECONDS}}) {
        // The template gives an edit the pixels 176 to 209. The up-down takes the last 12 of them,
        // which leaves the edit 21 wide, from 176 to 197, and the spin control from 197 to 209.
        // QRect::right() is the last pixel inside, hence the added ones.
        const QRect e = WidgetOf(dlg.GetDlgItem(edit))->geometry();
        const QRect s = WidgetOf(dlg.GetDlgItem(spin))->geometry();
        EXPECT_EQ(e.left(), 176);
        EXPECT_EQ(e.right() + 1, s.left());
        EXPECT_EQ(s.right() + 1, 209);
        EXPECT_EQ(s.width(), 12);
        EXPECT_EQ(s.top(), e.top());
        EXPECT_EQ(s.height(), 20);
    }
}

// Measures with the font the client area really uses, so the result depends on the fitted size and
// not on a size assumed here. The lower bound on that size keeps the fit from passing by shrinking
// the text until nobody can read it.
TEST_F(ShellTest, EveryTemplateTextFitsItsRectangle) {
    const DialogTemplate* t = FindDialogTemplate(IDD_TIMER_DIALOG);
    const QWidget* client = qobject_cast<DialogFrame*>(WidgetOf(dlg))->Client();
    const QFontMetrics fm(client->font());
    EXPECT_GE(client->font().pixelSize(), 9) << "still readable";
    for (const DialogItemTemplate& item : t->items) {
        if (item.cls != ControlClass::Button && item.cls != ControlClass::Static)
            continue;
        const QString text = QString::fromUtf8(item.text);
        const CRect r = DialogRectToPixels(item.x, item.y, item.cx, item.cy);
        // Room beside the text: a check box's square, a button's edges.
        const int beside = (item.style & Style::AutoCheckBox)                            ? 16
                           : (item.style & (Style::PushButton | Style::AutoRadioButton)) ? 4
                                                                                         : 0;
        // In a rectangle 90 pixels wide, a text with 4 pixels beside it may take 86, and one with
        // a check box's 16 only 74.
        EXPECT_LE(fm.horizontalAdvance(text) + beside, r.Width()) << item.text;
        EXPECT_LE(fm.height(), r.Height()) << item.text;
    }
}

// The cache as a start leaves it: one line a template, "key size digest".
QList<QByteArray> CacheLine(const QString& path) {
    // Splitting "line\n" at the newline gives two elements, the second one empty, so a size of 2
    // proves both that there is one line and that it is ended. A missing file reads as empty,
    // gives one element and fails the same check.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QList<QByteArray> lines = file.readAll().split('\n');
    EXPECT_EQ(lines.size(), 2) << "one line and the final newline";
    return lines.front().split(' ');
}

// Takes the line without its newline. Opening for writing alone truncates the file, so nothing of
// the previous entry remains, and the file is flushed and closed when the function returns.
void WriteCache(const QString& path, const QByteArray& line) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(line + '\n');
}

int TemplateFontSize(CDialog& dialog) {
    return qobject_cast<DialogFrame*>(WidgetOf(dialog))->Client()->font().pixelSize();
}

// The cache is written once the window has shown.
bool CacheReads(const QString& path, int px) {
    // Opens the file anew on each poll, because the write happens later in the event loop. A
    // missing file, or one without a second field, reads as size 0 and just keeps the wait going.
    // A file that already holds the size satisfies it at once.
    return PumpUntil([&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.readLine().split(' ').value(1).toInt() == px;
    });
}

TEST_F(ShellTest, AFreshFitIsKeptOnlyAfterTheWindowHasShown) {
    // Without a kept entry the second dialog has to fit the font itself.
    QFile::remove(fakes.CachePath());
    CTimerDlg again;
    ASSERT_TRUE(again.Create(IDD_TIMER_DIALOG));
    // This check has to stand before any pumping: the next line runs the event loop, and that is
    // what lets the deferred write happen.
    EXPECT_FALSE(QFile::exists(fakes.CachePath())) << "written before the window showed";
    EXPECT_TRUE(CacheReads(fakes.CachePath(), TemplateFontSize(again)));
    again.DestroyWindow();
}

TEST_F(ShellTest, TheFittedFontSizeIsKeptAndTrustedWhileTheTextsMeasureTheSame) {
    const DialogTemplate* t = FindDialogTemplate(IDD_TIMER_DIALOG);
    const QByteArray key = FontFitKey(*t);
    const int fitted = TemplateFontSize(dlg);
    // Waits for the deferred write of the fixture's own dialog; reading the line straight after
    // Create would find no entry yet.
    ASSERT_TRUE(CacheReads(fakes.CachePath(), fitted));
    const QList<QByteArray> kept = CacheLine(fakes.CachePath());
    ASSERT_EQ(kept.size(), 3);
    EXPECT_EQ(kept[0], key);
    EXPECT_EQ(kept[1].toInt(), fitted);

    // A smaller size with its true measurements stands: the cache is believed, not refitted.
    QFont smaller = qobject_cast<DialogFrame*>(WidgetOf(dlg))->Client()->font();
    smaller.setPixelSize(fitted - 1);
    const QStyle* style = WidgetOf(dlg)->style();
    // If the fit is 11 pixels, the entries say 10 with the digest measured at 10, 10 with a
    // foreign digest, and 12 with the digest measured at 11. The first is taken as it is and gives
    // 10; the other two do not match what the texts measure at the stated size, so the dialog fits
    // again and gets 11.
    const struct {
        int px;
        QByteArray digest;
        int expected;
    } cases[] = {
        {fitted - 1, MeasureFontFit(*t, smaller, style).digest, fitted - 1},
        {fitted - 1, "0123456789abcdef0123456789abcdef", fitted},  // measured otherwise now
        {fitted + 1, kept[2], fitted},                             // not the measured size
    };
    for (const auto& c : cases) {
        WriteCache(fakes.CachePath(), key + ' ' + QByteArray::number(c.px) + ' ' + c.digest);
        CTimerDlg again;
        ASSERT_TRUE(again.Create(IDD_TIMER_DIALOG));
        EXPECT_EQ(TemplateFontSize(again), c.expected) << c.px << " " << c.digest.toStdString();
        // A believed entry must still be there unchanged, while a rejected one must have been
        // replaced by the fitted size. Waiting here also keeps a late write of this round from
        // landing on the next round's entry.
        EXPECT_TRUE(CacheReads(fakes.CachePath(), c.expected));
        again.DestroyWindow();
    }

    // A FIFO where the cache should be is passed by, not waited on.
    QFile::remove(fakes.CachePath());
    // mkfifo fails on a path that exists, so the cache file is removed first. A plain open for
    // reading would block on a FIFO nobody writes to, and Create would then never return. The
    // dialog is expected to fall back to its own fit.
    ASSERT_EQ(mkfifo(QFile::encodeName(fakes.CachePath()).constData(), 0600), 0);
    CTimerDlg withFifo;
    ASSERT_TRUE(withFifo.Create(IDD_TIMER_DIALOG));
    EXPECT_EQ(TemplateFontSize(withFifo), fitted);
    withFifo.DestroyWindow();
}

TEST_F(ShellTest, TheFrameIsFixedAndCannotBeMaximised) {
    QWidget* frame = WidgetOf(dlg);
    const QSize size = frame->size();
    // Equal minimum and maximum sizes are what pin the frame. The missing maximise button covers
    // the user's way only, so the test also asks for maximising in code and gives the window
    // system time to answer.
    EXPECT_EQ(frame->minimumSize(), size);
    EXPECT_EQ(frame->maximumSize(), size);
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
    frame->showMaximized();
    PumpEvents(20);
    EXPECT_EQ(frame->size(), size);
    EXPECT_FALSE(frame->isMaximized());
    CRect client;
    dlg.GetClientRect(&client);
    EXPECT_EQ(client, (CRect{0, 0, 380, 250}));
}

TEST_F(ShellTest, MenuHasProgramExitAndHelpAtTheRightEnd) {
    auto* frame = qobject_cast<DialogFrame*>(WidgetOf(dlg));
    QMenuBar* bar = TestAccess::MenuBar(*frame);
    ASSERT_NE(bar, nullptr);
    QList<QAction*> menus;
    // Keeps just the actions that open a menu, so anything else in the bar would not disturb the
    // count of two.
    for (QAction* a : bar->actions())
        if (a->menu())
            menus.append(a);
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), "&Program");
    EXPECT_EQ(menus[0]->menu()->actions().at(0)->text(), "&Exit");
    EXPECT_EQ(menus[1]->text(), "&Help");
    const QList<QAction*> help = menus[1]->menu()->actions();
    ASSERT_EQ(help.size(), 3);
    EXPECT_EQ(help[0]->text(), "&Introduction");
    EXPECT_TRUE(help[1]->isSeparator());
    EXPECT_EQ(help[2]->text(), "&About");

    // Program at the left end, Help at the right end, on the bar's one row.
    const QRect program = bar->actionGeometry(menus[0]);
    const QRect right = bar->actionGeometry(menus[1]);
    // Eight pixels of slack at either end leave room for the style's margins. The equal tops below
    // show that Help was moved along the row and did not wrap to a second one.
    EXPECT_LE(program.left(), 8);
    EXPECT_GE(right.right(), bar->width() - 8);
    EXPECT_EQ(right.top(), program.top());
}

// Compares pixel by pixel and joins the differing ones into a region, which is empty for equal
// images. Both images must have the same size, because the loops follow the second one.
QRegion ChangedPixels(const QImage& before, const QImage& after) {
    QRegion changed;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                changed += QRect(x, y, 1, 1);
    return changed;
}

TEST_F(ShellTest, ATickThatOnlyLightsTheColonsRepaintsTheRectangleAroundThemAndNoGroupBox) {
    auto* client = qobject_cast<DialogFrame*>(WidgetOf(dlg))->Client();
    Tick();  // a new second: the colons go dark
    PumpEvents(20);
    // A deep copy, so that the next paint cannot change the picture it is compared with. The
    // recorder starts after the first tick's events have been handled, which keeps that tick's
    // paints out of the record.
    const QImage before = ClientSurface(dlg).copy();
    PaintRecorder recorder(client);
    fakes.clock.Advance(std::chrono::milliseconds(50));
    Tick();  // the same second: the colons come back
    // Waits for the first paint, then pumps a little longer so that a paint which comes late is
    // recorded too.
    PumpUntil([&] { return !recorder.paints.empty(); });
    PumpEvents(20);

    const QRegion changed = ChangedPixels(before, ClientSurface(dlg));
    // If no pixel had changed, the bounding rectangle would be empty and the comparison at the end
    // would say nothing about the colons.
    ASSERT_FALSE(changed.isEmpty());
    QRegion painted;
    for (const auto& [widget, region] : recorder.paints) {
        const QRect at = widget->geometry();
        EXPECT_EQ(qobject_cast<GroupFrame*>(widget), nullptr)
            << "the group box at " << at.x() << ", " << at.y() << " repainted";
        painted += region;
    }
    // One rectangle: each further one would cost a region, a clip and a request to the display.
    const QRect bounds = changed.boundingRect();
    // The comparison is exact both ways. The unchanged pixels between the colons have to be part
    // of the painted region, and nothing outside the rectangle may be.
    EXPECT_TRUE(painted == QRegion(bounds))
        << painted.rectCount() << " rectangles within " << painted.boundingRect().width() << " x "
        << painted.boundingRect().height() << "; changed: " << bounds.width() << " x "
        << bounds.height();
}

TEST_F(ShellTest, ATickShowsTheReadoutsItChangedBeforeItReturns) {
    auto* client = qobject_cast<DialogFrame*>(WidgetOf(dlg))->Client();
    Tick();
    PumpEvents(20);
    PaintRecorder recorder(client);
    fakes.clock.Advance(std::chrono::seconds(1));
    Tick();  // the clock's seconds change
    // No event is pumped between the tick and this line, so a recorded paint must have happened
    // inside the tick itself.
    EXPECT_FALSE(recorder.paints.empty()) << "the clock was left to a later pass of the event loop";
}

TEST_F(ShellTest, TickRunsItsStepsInOrder) {
    // First tick: the clock sees a new second, so the title and the status follow it.
    Tick();
    // The title shows the timer, not the time of day: the clock stands at 9:05:07 while the title
    // reads zero.
    EXPECT_EQ(dlg.GetWindowText().str(), "00:00:00 - Vantick");
    EXPECT_EQ(TestAccess::GetText(dlg.m_statusBar, 0).str(), "Timer stopped");
    EXPECT_EQ(dlg.m_bNewSecond, 0);

    // Running: the readout shows the value before this tick's recomputation.
    dlg.m_bRunning = 1;
    // The fake clock stands still between this line and the tick, so the elapsed time is exactly
    // 25 tenths. The first tick draws the old value 0 and then computes 25; the second draws 25 /
    // 10 = 2 whole seconds.
    dlg.m_nStartStamp = StampTenths() - 25;
    Tick();
    EXPECT_EQ(dlg.m_nTimerValue, 25);
    EXPECT_EQ(dlg.m_strTimerSeconds.str(), "0");
    Tick();
    EXPECT_EQ(dlg.m_strTimerSeconds.str(), "2");

    // A value past 99:59:59.9 is clamped at the end of the tick, after it was drawn.
    dlg.m_bRunning = 0;
    // 3600000 tenths are 100 hours (100 x 3600 x 10). Running is switched off first, or the tick
    // would compute the value from the start stamp again. The hours still read 100 afterwards
    // because they were worked out for drawing, before the value went back to 0.
    dlg.m_nTimerValue = 3600000;
    Tick();
    EXPECT_EQ(dlg.m_nTimerValue, 0);
    EXPECT_EQ(dlg.m_nTimerHours, 100);
}

TEST_F(ShellTest, ExitAnsweredNoResetsTheTimerAndGoesOn) {
    // Sets up by hand a timer that runs and carries captions other than the initial ones, so that
    // each part of the reset can be seen.
    dlg.m_bRunning = 1;
    dlg.m_bRunActive = 1;
    dlg.m_nTimerValue = 1234;
    dlg.m_btnStart.SetWindowText("STOP");
    dlg.m_btnPause.SetWindowText("RESUME");
    bool resetBeforeQuestion = false;
    // The callback runs while the question is open, which is the one moment to tell a reset before
    // the question from a reset after the answer.
    fakes.boxes.Answer(IDNO, [&] {
        resetBeforeQuestion = dlg.m_bRunning == 0 && dlg.m_nTimerValue == 0 &&
                              dlg.m_btnStart.GetWindowText() == "START" &&
                              dlg.m_btnPause.GetWindowText() == "PAUSE";
    });
    int ticksWhileAsking = 0;
    // Wraps the callback just queued. The capture copies the old one before the assignment
    // replaces it; a reference would make the new callback call itself.
    fakes.boxes.script.back().whileOpen = [&, check = fakes.boxes.script.back().whileOpen] {
        check();
        // The tick goes on while the question is open.
        const CString before = dlg.m_strLastSecond;
        fakes.clock.Advance(std::chrono::seconds(1));
        // One second on always changes the units digit, so a changed last second proves that the
        // dialog's own timer fired.
        if (PumpUntil([&] { return !(dlg.m_strLastSecond == before); }))
            ++ticksWhileAsking;
    };
    TriggerMenu(dlg, "&Exit");
    EXPECT_EQ(ticksWhileAsking, 1);
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_EQ(fakes.boxes.shown[0].text, "Quit Program?");
    EXPECT_EQ(fakes.boxes.shown[0].caption, "Exit");
    EXPECT_TRUE(resetBeforeQuestion);
    EXPECT_EQ(dlg.m_bRunActive, 0);
    EXPECT_TRUE(dlg.HasWindow());

    // The tick goes on: the next second reaches the window title.
    const CString before = dlg.m_strLastSecond;
    fakes.clock.Advance(std::chrono::seconds(1));
    EXPECT_TRUE(PumpUntil([&] { return !(dlg.m_strLastSecond == before); }));
}

// Records what was already released when the window goes.
class RecordingTimerDlg : public CTimerDlg {
public:
    // Looks at the resources before the base class destroys the window, when anything released
    // later would still be held. KillTimer reports failure for a timer that is not set, so its
    // failure means the tick had already been stopped.
    BOOL DestroyWindow() override {
        if (HasWindow()) {
            releasedBeforeDestroy = m_dcDisplay.IsEmpty() && m_bmpDisplay.IsEmpty() &&
                                    m_penBlack.IsEmpty() && m_bmpDigits[9].IsEmpty();
            soundsUnloadedBeforeDestroy = !m_waveTime.Data() && !m_waveAlarm.Data();
            tickStoppedBeforeDestroy = !KillTimer(kTickTimer);
        }
        return CTimerDlg::DestroyWindow();
    }
    // All three start as false, so a run in which the window is never destroyed through this
    // override fails too.
    bool releasedBeforeDestroy = false;
    bool soundsUnloadedBeforeDestroy = false;
    bool tickStoppedBeforeDestroy = false;
};

TEST(ShellModalTest, ExitAnsweredYesReleasesEverythingThenEndsTheProgram) {
    FakeServices fakes;
    RecordingTimerDlg dlg;
    QTemporaryDir dir;
    const std::string wave = WriteTempFile(dir, "any.WAV", kEmptyWave);
    fakes.boxes.Answer(IDYES);
    bool loaded = false;
    // Runs inside DoModal's loop. The sounds are loaded here so that there is something to unload:
    // with nothing loaded, the check for unloaded sounds would hold for no reason, which is why
    // the test asserts the load first.
    QTimer::singleShot(100, [&] {
        loaded = dlg.m_waveTime.Load(wave) && dlg.m_waveAlarm.Load(wave);
        TriggerMenu(dlg, "&Exit");
    });
    dlg.DoModal();  // returns only when the dialog has ended
    ASSERT_TRUE(loaded);
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_TRUE(dlg.releasedBeforeDestroy);
    EXPECT_TRUE(dlg.soundsUnloadedBeforeDestroy);
    EXPECT_TRUE(dlg.tickStoppedBeforeDestroy);
    EXPECT_FALSE(dlg.HasWindow());
}

TEST(ShellModalTest, EscapeAndEnterLeaveTheModalDialogRunning) {
    FakeServices fakes;
    CTimerDlg dlg;
    bool runningAfterKeys = false;
    bool active = false;
    // The outcomes are stored and checked after DoModal. An ASSERT that failed in here would leave
    // the callback before the Exit command, and the dialog would stay open for good.
    QTimer::singleShot(100, [&] {
        // Qt reports a focus widget just for the active window, and the keys below are sent to
        // that widget.
        WidgetOf(dlg)->activateWindow();
        active = QTest::qWaitForWindowActive(WidgetOf(dlg));
        for (int id : {IDC_COUNT_UP, IDC_HOURS, IDC_START}) {
            dlg.GetDlgItem(id)->SetFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        }
        // Gives a close that was merely posted by a key the chance to take effect before the state
        // is read.
        PumpEvents(50);
        runningAfterKeys = TestAccess::IsInModalLoop(dlg) && dlg.IsWindowVisible();
        fakes.boxes.Answer(IDYES);
        TriggerMenu(dlg, "&Exit");
    });
    dlg.DoModal();
    ASSERT_TRUE(active);
    EXPECT_TRUE(runningAfterKeys);
    EXPECT_EQ(fakes.boxes.shown.size(), 1u) << "only the Exit question";
}

TEST(ShellModalTest, F1OpensTheIntroductionAndTheModalDialogGoesOn) {
    FakeServices fakes;
    CTimerDlg dlg;
    bool runningAfterF1 = false;
    bool active = false;
    // Closes each Introduction that opens, and counts them.
    int introductions = 0;
    QTimer closer;
    // The Introduction is modal, so the key press that opens it does not return until it is
    // closed. This timer fires in the nested loop and closes it from there.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == "Help") {
                ++introductions;
                w->close();
            }
    });
    closer.start(10);
    QTimer::singleShot(100, [&] {
        WidgetOf(dlg)->activateWindow();
        active = QTest::qWaitForWindowActive(WidgetOf(dlg));
        // Each of the two controls gets F1 once alone and three times with a modifier. Of these
        // eight presses the two plain ones may open the Introduction.
        for (int id : {IDC_START, IDC_COUNT_UP}) {
            QTest::keyClick(WidgetOf(dlg.GetDlgItem(id)), Qt::Key_F1);
            for (auto modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
                QTest::keyClick(WidgetOf(dlg.GetDlgItem(id)), Qt::Key_F1, modifier);
        }
        PumpEvents(50);
        runningAfterF1 = TestAccess::IsInModalLoop(dlg) && dlg.IsWindowVisible();
        fakes.boxes.Answer(IDYES);
        TriggerMenu(dlg, "&Exit");
    });
    dlg.DoModal();
    ASSERT_TRUE(active);
    EXPECT_EQ(introductions, 2) << "F1 without Shift, Ctrl or Alt, once per press";
    EXPECT_TRUE(runningAfterF1);
    EXPECT_EQ(fakes.boxes.shown.size(), 1u) << "only the Exit question";
}

TEST(ShellModalTest, CloseBoxEndsWithoutAQuestion) {
    FakeServices fakes;
    CTimerDlg dlg;
    // No answer is queued, and the list of shown boxes must stay empty: closing the window takes
    // another path than the Exit command, which asks first.
    QTimer::singleShot(100, [&] { WidgetOf(dlg)->close(); });
    dlg.DoModal();
    EXPECT_TRUE(fakes.boxes.shown.empty());
    EXPECT_FALSE(dlg.HasWindow());
}

}  // namespace
