/*
 * Opens the About and Help dialogs for real and checks them from inside their own modal loops.
 * Opening one blocks the test until the dialog closes, so the checks are queued on a zero-delay
 * timer first; they run once the loop turns, find the window by its title, and then close it. The
 * first two tests run a dialog on its own through RunModal and check its picture, text,
 * accessibility, keys and result code. The fixture at the end opens the dialogs from the main
 * window's menu instead, to show that a running stopwatch or countdown goes on behind them.
 */
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "dialogs/AboutDlg.h"
#include "dialogs/IntroDlg.h"
#include "platform/Bitmap.h"
#include "platform/QtAccess.h"
#include "platform/WinApp.h"
#include "platform/widgets/BitmapStatic.h"
#include "platform/widgets/TextEdit.h"
#include "tests/support/TestAccess.h"
#include "tests/timer/TimerFixture.h"

namespace {

// The visible top-level window with this title, if one is open.
QWidget* OpenWindow(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title)
            return w;
    return nullptr;
}

// The second lookup decides the result, whatever ended the pumping, so it is null when no such
// window is open by then; callers check for that.
QWidget* WaitForWindow(const QString& title) {
    PumpUntil([&] { return OpenWindow(title) != nullptr; });
    return OpenWindow(title);
}

// Goes by the exact caption, at any depth below the window. A window without such a button stays
// open.
void ClickOk(QWidget* window) {
    for (auto* button : window->findChildren<QPushButton*>())
        if (button->text() == "OK")
            QTest::mouseClick(button, Qt::LeftButton);
}

// Runs the dialog modally; `whileOpen` gets it and its window once it shows and must close it.
template <class Dialog>
int RunModal(const QString& title, const std::function<void(CDialog&, QWidget*)>& whileOpen) {
    Dialog dlg;
    // Must be queued before DoModal, which returns only after the dialog has ended. The references
    // captured here stay valid because this frame waits in DoModal meanwhile.
    QTimer::singleShot(0, [&] {
        QWidget* window = WaitForWindow(title);
        ASSERT_NE(window, nullptr);
        // A failed ASSERT in `whileOpen` leaves only that callback, so the check below still runs
        // and ends the loop. Its -2 is neither IDOK nor IDCANCEL, so the caller's comparison of
        // the result fails too.
        whileOpen(dlg, window);
        // A test that failed to close it must not hang.
        if (TestAccess::IsInModalLoop(dlg))
            dlg.EndDialog(-2);
    });
    return dlg.DoModal();
}

TEST(AboutDlgTest, ShowsThePictureAtItsOwnSizeAndThreeLinesAndClosesWithOkOrEscape) {
    FakeServices fakes;
    CBitmap picture;
    ASSERT_TRUE(picture.LoadBitmap(IDB_ABOUT_PICTURE));
    // The rectangles below count on this size.
    ASSERT_EQ(ImageOf(picture)->size(), QSize(52, 70));

    const int byOk = RunModal<CAboutDlg>("About", [&](CDialog&, QWidget* window) {
        auto* shown = window->findChild<BitmapStatic*>();
        ASSERT_NE(shown, nullptr);
        // Template rectangle 13,15 in dialog units; the picture inside its edges.
        EXPECT_EQ(shown->geometry(), QRect(20, 24, 52 + 6, 70 + 6));
        // QImage's comparison takes the pixel format into account, so the grab is converted before
        // it is compared.
        const QImage drawn = shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The control is 58 x 76, the picture plus 3 pixels of edge on each side; copying 52 x 70
        // from (3, 3) leaves just the picture.
        EXPECT_EQ(drawn.copy(3, 3, 52, 70), *ImageOf(picture));
        QStringList texts;
        for (auto* label : window->findChildren<QLabel*>()) texts << label->text();
        // One label holds all three lines; a second label would make the list longer and fail
        // this.
        EXPECT_EQ(texts, QStringList{"Vantick V 2.2\nLinux edition\nvantick.github.io"});
        // Read as a dialog with its lines and its button.
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(window);
        EXPECT_EQ(read->role(), QAccessible::Dialog);
        EXPECT_EQ(read->text(QAccessible::Name), "About");
        QAccessibleInterface* lines =
            QAccessible::queryAccessibleInterface(window->findChild<QLabel*>());
        EXPECT_EQ(lines->role(), QAccessible::StaticText);
        EXPECT_EQ(lines->text(QAccessible::Name), texts.value(0));
        // The window has not been activated here, so no focus at all is accepted, but focus on
        // anything other than a button is not.
        EXPECT_TRUE(QApplication::focusWidget() == nullptr ||
                    qobject_cast<QPushButton*>(QApplication::focusWidget()));
        ClickOk(window);
    });
    EXPECT_EQ(byOk, IDOK);

    const int byEscape = RunModal<CAboutDlg>("About", [](CDialog&, QWidget* window) {
        // Without an active window there may be no focus widget to send the key to.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(byEscape, IDCANCEL);
}

TEST(IntroDlgTest, ShowsTheWholeTextReadOnlyScrollingWithOkFocused) {
    FakeServices fakes;
    const std::string text = CIntroDlg::kText;
    EXPECT_GT(text.size(), 1500u);
    EXPECT_LT(text.size(), 2100u);
    // Four paragraphs, every line ended by CR LF, no lone LF.
    EXPECT_EQ(QString::fromStdString(text).count("\r\n\r\n"), 3);
    EXPECT_EQ(QString::fromStdString(text).count('\n'), QString::fromStdString(text).count("\r\n"));
    EXPECT_TRUE(text.ends_with("\r\n"));

    const int result = RunModal<CIntroDlg>("Help", [&](CDialog& dlg, QWidget* window) {
        auto* edit = window->findChild<TextEdit*>();
        ASSERT_NE(edit, nullptr);
        // Text() has to return the CR LF line ends, while toPlainText() has a single LF for each.
        // The offsets further down count in the latter.
        EXPECT_EQ(edit->Text().toStdString(), text);
        EXPECT_EQ(edit->geometry(), QRect(11, 11, 310, 142));
        // A reader gets the whole text, read-only, and cannot change it either; as the
        // dialog's text, a label, it is read when the dialog opens.
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(edit);
        EXPECT_EQ(read->role(), QAccessible::StaticText);
        EXPECT_EQ(read->text(QAccessible::Name), edit->toPlainText());
        EXPECT_TRUE(read->state().readOnly);
        EXPECT_FALSE(read->state().editable);
        EXPECT_EQ(read->textInterface()->text(0, -1), edit->toPlainText());
        // An edit through the accessibility interface does not pass through key handling, so it is
        // tried apart from the typed keys below.
        read->editableTextInterface()->insertText(0, "xyz");
        EXPECT_EQ(edit->Text().toStdString(), text);
        EXPECT_TRUE(read->state().multiLine && read->state().selectableText);
        // A reader's caret, selection and review move through the long text, and are told.
        static std::vector<QAccessible::Event>* told = nullptr;
        // The recorder is a lambda without captures, so it reaches this local vector through the
        // static pointer.
        std::vector<QAccessible::Event> events;
        told = &events;
        TestAccess::RecordAccessibleEvents([](QAccessibleEvent* e) {
            if (qobject_cast<TextEdit*>(e->object()))
                told->push_back(e->type());
        });
        QAccessibleTextInterface* review = read->textInterface();
        // The end offset is exclusive: 4 to 9 selects the five characters 4 to 8, the same as
        // mid(4, 5).
        review->setSelection(0, 4, 9);
        int start = -1, end = -1;
        review->selection(0, &start, &end);
        EXPECT_EQ(std::pair(start, end), std::pair(4, 9));
        EXPECT_EQ(edit->textCursor().selectedText(), edit->toPlainText().mid(4, 5));
        review->removeSelection(0);
        EXPECT_EQ(review->selectionCount(), 0);
        // Close enough to the end that the view must scroll to show it, yet late + 1 is still
        // inside the text.
        const int late = int(edit->toPlainText().size()) - 3;
        review->scrollToSubstring(late, late + 1);
        EXPECT_EQ(review->cursorPosition(), late);
        EXPECT_GT(edit->verticalScrollBar()->value(), 0) << "scrolled to it";
        // From offset to rectangle and back, with the view scrolled: both calls must allow for the
        // scroll position in the same way.
        const QRect at = review->characterRect(late);
        EXPECT_EQ(review->offsetAtPoint(at.center()), late);
        review->setCursorPosition(0);
        EXPECT_EQ(edit->textCursor().position(), 0);
        // Recording stops before `events` goes out of scope, or `told` would point to a dead
        // vector.
        TestAccess::RecordAccessibleEvents(nullptr);
        const auto count = [&](QAccessible::Event type) {
            return std::count(events.begin(), events.end(), type);
        };
        // At least one, since a single call may raise several events.
        EXPECT_GE(count(QAccessible::TextSelectionChanged), 1);
        EXPECT_GE(count(QAccessible::TextCaretMoved), 1);
        // Back to the top, where the Page Down check below has to start.
        edit->verticalScrollBar()->setValue(0);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        auto* ok = qobject_cast<QPushButton*>(QApplication::focusWidget());
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), "OK");
        // The button's geometry is relative to its parent, so the parent's own rectangle is the
        // one to compare with.
        const QWidget* client = ok->parentWidget();
        EXPECT_TRUE(client->rect().contains(ok->geometry()))
            << "OK's bottom at " << ok->geometry().bottom() << ", the client area "
            << client->height() << " high";

        // Typed keys change nothing; Enter in the text does not close the dialog.
        edit->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), edit);
        QTest::keyClicks(edit, "xyz");
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_Return);
        // Gives a close that Return might have set off time to happen before the loop is checked.
        PumpEvents(20);
        EXPECT_EQ(edit->Text().toStdString(), text);
        EXPECT_TRUE(TestAccess::IsInModalLoop(dlg));

        // Longer than its view: it scrolls vertically, and never sideways.
        QScrollBar* bar = edit->verticalScrollBar();
        EXPECT_TRUE(bar->isVisible());
        EXPECT_GT(bar->maximum(), 0);
        EXPECT_EQ(bar->value(), 0) << "opens at the title";
        QTest::keyClick(edit, Qt::Key_PageDown);
        EXPECT_GT(bar->value(), 0);
        // A maximum of 0 leaves the bar no range to scroll.
        EXPECT_EQ(edit->horizontalScrollBar()->maximum(), 0);

        // Enter on OK closes it.
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Return);
    });
    EXPECT_EQ(result, IDOK);
}

class InfoDialogsWhileRunningTest : public TimerFixture {
protected:
    void SetUp() override {
        TimerFixture::SetUp();
        // The application's main window pointer is set to the fixture's dialog, and cleared in
        // TearDown so that it does not outlast the test.
        AfxGetApp()->m_pMainWnd = &dlg;
    }
    void TearDown() override { AfxGetApp()->m_pMainWnd = nullptr; }

    // The text is compared with its ampersand, as in "&About". The trigger runs the menu handler
    // directly, so the call comes back only once the dialog it opened has closed.
    void TriggerMenu(const char* text) {
        for (QAction* a : WidgetOf(dlg)->findChildren<QAction*>())
            if (a->text() == text)
                a->trigger();
    }
    // Opens the dialog as the user does and runs `whileOpen` inside it, then closes it.
    void WhileOpen(const std::function<void()>& open, const QString& title,
                   const std::function<void()>& whileOpen) {
        // Set from inside the dialog's loop; if the window never came up, this is what tells.
        bool seen = false;
        QTimer::singleShot(0, [&] {
            QWidget* window = WaitForWindow(title);
            ASSERT_NE(window, nullptr);
            seen = true;
            EXPECT_FALSE(dlg.IsWindowEnabled()) << "the main dialog waits behind it";
            const QPoint off =
                window->frameGeometry().center() - WidgetOf(dlg)->frameGeometry().center();
            // Sums the horizontal and vertical distance, so one pixel of rounding each way (1 + 1
            // = 2) passes and 3 fails.
            EXPECT_LE(off.manhattanLength(), 2) << "centred on the main dialog";
            whileOpen();
            ClickOk(window);
        });
        // Blocks until ClickOk above has closed the dialog; the checks after it see the state once
        // it is gone.
        open();
        EXPECT_TRUE(seen) << title.toStdString() << " did not open";
        EXPECT_EQ(OpenWindow(title), nullptr);
        EXPECT_TRUE(dlg.IsWindowEnabled());
    }
};

TEST_F(InfoDialogsWhileRunningTest, TheStopwatchReadoutAndTitleGoOnBehindEitherDialog) {
    Click(IDC_COUNT_UP);
    Click(IDC_START);
    for (const char* item : {"&About", "&Introduction"}) {
        // Taken anew for each dialog, before it opens, while the title is read with the dialog
        // already open. A title that differs afterwards must have changed behind it.
        const std::string shownBefore = Shown();
        WhileOpen([&] { TriggerMenu(item); }, item == std::string("&About") ? "About" : "Help",
                  [&] {
                      const std::string title = Title();
                      Run(2s);
                      TickOnNewSecond();
                      EXPECT_NE(Title(), title) << item;
                      EXPECT_NE(Shown(), shownBefore) << item;
                  });
    }
    // START still reads STOP: neither dialog stopped the count.
    EXPECT_EQ(Captions(), "STOP/PAUSE");
}

TEST_F(InfoDialogsWhileRunningTest, ACountdownEndingWhileAboutIsOpenShowsTimeIsUp) {
    SetCountdown("0", "0", "2");
    Click(IDC_START);
    // The answer has to be ready beforehand, because the box comes up during Run, while the test
    // is inside the About dialog.
    fakes.boxes.Answer(IDOK);
    // Three seconds carry the two-second countdown past its end with the dialog still open.
    WhileOpen([&] { TriggerMenu("&About"); }, "About", [&] { Run(3s); });
    // Exactly one box: the end is announced once, though the run goes on after it.
    EXPECT_EQ(ShownBoxes(), std::vector<std::string>{"Time is up!"});
    EXPECT_EQ(Captions(), "START/PAUSE");
}

}  // namespace
