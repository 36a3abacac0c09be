/*
 * Takes a probe dialog through its life: creation from a template, the modal loop, closing,
 * message boxes, keyboard and menus. DoModal and MessageBox block, so whatever has to happen
 * inside them is queued beforehand, either with a zero timer or as the callback of a scripted box
 * answer. The probe counts its OK, cancel and destroy calls and logs its events, and the tests
 * compare these afterwards. The fakes are built before the dialog and so outlive it.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "ProbeDialog.h"
#include "platform/QtAccess.h"
#include "platform/widgets/DialogFrame.h"
#include "tests/support/Fakes.h"
#include "tests/support/TestAccess.h"

namespace {

TEST(ScriptedMessageBoxesTest, ABoxTheTestDidNotScriptFailsIt) {
    ScriptedMessageBoxes boxes;
    // The unscripted box reports a test failure, which this macro catches and expects, so the test
    // itself passes. The answer queued next is what the second box returns.
    EXPECT_NONFATAL_FAILURE(boxes.Show({nullptr, "Surprise", "Error", MB_OK}), "did not expect");
    boxes.Answer(IDNO);
    EXPECT_EQ(boxes.Show({nullptr, "Expected", "Error", MB_YESNO}), IDNO);
}

TEST(DialogTest, ATemplateTheResourcesDoNotHoldMakesNoWindow) {
    FakeServices fakes;
    ProbeDialog dlg;
    EXPECT_EQ(AfxGetResourceHandle(), &kProbeResources);
    const ResourceModule none{};
    // The setter returns the handle it replaces, so this call and the one that undoes it each
    // check the previous value as well.
    EXPECT_EQ(AfxSetResourceHandle(&none), &kProbeResources);
    EXPECT_EQ(FindDialogTemplate(IDP_DIALOG), nullptr);
    EXPECT_EQ(FindMenuTemplate(IDP_MENU), nullptr);
    EXPECT_FALSE(dlg.Create(IDP_DIALOG));
    EXPECT_FALSE(dlg.HasWindow());
    // Without a window DoModal returns -1 and does not wait in a loop, and there is no window to
    // destroy.
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_FALSE(dlg.HasWindow());
    EXPECT_EQ(dlg.destroysWithWindow, 0);

    EXPECT_EQ(AfxSetResourceHandle(&kProbeResources), &none);
    EXPECT_FALSE(dlg.Create(IDP_MENU)) << "a menu id is no dialog template";
    EXPECT_FALSE(dlg.HasWindow());
    ASSERT_TRUE(dlg.Create(IDP_DIALOG)) << "the same dialog, once its resources hold it";
}

TEST(DialogTest, AProbeRestoresTheResourcesSetBeforeIt) {
    const ResourceModule* before = AfxGetResourceHandle();
    {
        FakeServices fakes;
        ProbeDialog outer;
        ASSERT_TRUE(outer.Create(IDP_DIALOG));
        {
            // The probes nest like a stack: the inner one puts back what the outer one had set,
            // and the outer one what was there before both. This relies on their being destroyed
            // in reverse order.
            ProbeDialog inner;
            ASSERT_TRUE(inner.Create(IDP_DIALOG));
        }
        EXPECT_EQ(AfxGetResourceHandle(), &kProbeResources);
    }
    EXPECT_EQ(AfxGetResourceHandle(), before);
}

TEST(DialogTest, CloseBoxCancelsEndsTheLoopAndDestroysTheWindowOnce) {
    FakeServices fakes;
    ProbeDialog dlg;
    // The zero timer fires only once events are processed, which is inside DoModal, so the window
    // exists by then.
    QTimer::singleShot(0, [&] { WidgetOf(dlg)->close(); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.cancelCalls, 1);
    EXPECT_EQ(dlg.destroysWithWindow, 1);
    EXPECT_FALSE(dlg.HasWindow());
}

TEST(DialogTest, DestroyingTheWindowEndsTheModalLoop) {
    FakeServices fakes;
    ProbeDialog dlg;
    QTimer::singleShot(0, [&] { dlg.DestroyWindow(); });
    dlg.DoModal();
    // The second call finds no window any more, which is why only one of the two counts as
    // destroying it.
    EXPECT_EQ(dlg.destroyCalls, 2) << "once by the handler, once by the end of the loop";
    EXPECT_EQ(dlg.destroysWithWindow, 1);
    EXPECT_EQ(dlg.cancelCalls, 0);
    EXPECT_EQ(dlg.GetDlgItem(IDP_START), nullptr);
    EXPECT_FALSE(dlg.m_start.HasWindow()) << "the controls are gone with the window";
}

TEST(DialogTest, ADisabledWindowIgnoresItsCloseBox) {
    FakeServices fakes;
    ProbeDialog dlg;
    ASSERT_TRUE(dlg.Create(IDP_DIALOG));
    dlg.EnableWindow(FALSE);
    EXPECT_FALSE(dlg.IsWindowEnabled());
    // Disabling the dialog leaves its Qt widget enabled, since a disabled widget would draw its
    // controls grey. The block acts on the input, and that includes the close request below.
    EXPECT_TRUE(WidgetOf(dlg)->isEnabled()) << "input blocked, not greyed";
    WidgetOf(dlg)->close();
    EXPECT_EQ(dlg.cancelCalls, 0);
    EXPECT_TRUE(dlg.HasWindow());
}

TEST(DialogTest, ACopyOverlappingAnEarlierOneShowsItsNewPart) {
    FakeServices fakes;
    ProbeDialog dlg;
    ASSERT_TRUE(dlg.Create(IDP_DIALOG));
    ClientArea* client = qobject_cast<DialogFrame*>(WidgetOf(dlg))->Client();
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(10, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // Red covers x from 20 to 29 and blue from 25 to 34, both at y from 40 to 49. So x 22 is red
    // only, 27 is where blue lies over red, and 32 is reached by blue alone.
    client->Blit(20, 40, red, 0, 0, 10, 10);
    client->Blit(25, 40, blue, 0, 0, 10, 10);

    QImage shown(client->size(), QImage::Format_RGB32);
    // Only the background flag is passed, so child widgets are not drawn and cannot cover the
    // copied pixels.
    client->render(&shown, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    EXPECT_EQ(shown.pixel(22, 45), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(27, 45), qRgb(0, 0, 255));
    EXPECT_EQ(shown.pixel(32, 45), qRgb(0, 0, 255)) << "the part no copy reached before";
}

TEST(DialogTest, AYesNoBoxIsAnsweredOnlyByItsButtons) {
    FakeServices fakes;
    Services::SetMessageBoxes(nullptr);  // the real boxes
    ProbeDialog dlg;
    ASSERT_TRUE(dlg.Create(IDP_DIALOG));
    struct Case {
        UINT type;
        QMessageBox::StandardButton click;
        bool staysOpen;
        int answer;
    };
    const Case cases[] = {
        {MB_YESNO | MB_ICONQUESTION, QMessageBox::No, true, IDNO},
        {MB_YESNO | MB_ICONQUESTION, QMessageBox::Yes, true, IDYES},
        {MB_OK | MB_ICONERROR, QMessageBox::Ok, false, IDOK},
    };
    for (const Case& c : cases) {
        bool open = false;
        bool closeButton = false;
        // Runs inside the box's own event loop, as MessageBox does not return before the box is
        // closed.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            closeButton = box->windowFlags().testFlag(Qt::WindowCloseButtonHint);
            // Both ways to dismiss a box are tried before any button. The Yes/No box survives them
            // and needs the click, while the OK box is gone by then and still answers IDOK.
            QTest::keyClick(box, Qt::Key_Escape);
            box->close();
            open = box->isVisible();
            if (open)
                QTest::mouseClick(box->button(c.click), Qt::LeftButton);
        });
        EXPECT_EQ(dlg.MessageBox("Continue?", "Vantick", c.type), c.answer) << c.type;
        EXPECT_EQ(open, c.staysOpen) << c.type;
        EXPECT_EQ(closeButton, !c.staysOpen) << c.type;
    }
}

// The box a window opens after asking for attention, while another window is active, is also
// a desktop notification: shown before the box, withdrawn after it; later boxes are not.
TEST(DialogTest, TheBoxAfterAnAttentionRequestIsANoteWhileTheWindowIsBehind) {
    struct Case {
        bool ask, activeWhenAsking, activeAtTheBox;
        std::vector<std::string> calls;
    };
    // A note needs both conditions: the request was made while the window was behind, and it is
    // still behind when the box opens. In the last case the dialog comes to the front in between,
    // so no note is shown. In the first, the second box gets none because the first has used up
    // the request.
    const Case cases[] = {
        {true, false, false, {"show Time is up!|", "box", "withdraw 1", "box"}},
        {false, false, false, {"box", "box"}},
        {true, true, true, {"box", "box"}},
        {true, false, true, {"box", "box"}},
    };
    for (const Case& c : cases) {
        FakeServices fakes;
        ProbeDialog dlg;
        ASSERT_TRUE(dlg.Create(IDP_DIALOG));
        // A second window of the same program takes the activation away from the dialog.
        QWidget elsewhere;
        elsewhere.show();
        WidgetOf(dlg)->show();
        auto activate = [&](bool dialog) {
            QWidget* window = dialog ? WidgetOf(dlg) : &elsewhere;
            window->activateWindow();
            // Activation arrives through events, so the state has to be waited for before the test
            // goes on.
            return QTest::qWaitForWindowActive(window);
        };
        ASSERT_TRUE(activate(c.activeWhenAsking));
        if (c.ask)
            dlg.FlashWindowEx(FLASHW_ALL | FLASHW_TIMERNOFG, 0, 0);
        ASSERT_TRUE(activate(c.activeAtTheBox));
        for (int box = 0; box < 2; ++box) {
            // The callback writes into the notifications' own list, so one sequence shows that the
            // note comes before the box and is withdrawn after it.
            fakes.boxes.Answer(IDOK, [&] { fakes.notifications.calls.push_back("box"); });
            dlg.MessageBox("Time is up!", "Message", MB_ICONWARNING);
        }
        EXPECT_EQ(fakes.notifications.calls, c.calls)
            << c.ask << c.activeWhenAsking << c.activeAtTheBox;
    }
}

class DialogKeysTest : public ::testing::Test {
protected:
    // The application has a focus widget only while one of its windows is active, so Press would
    // fail without this wait.
    void SetUp() override {
        ASSERT_TRUE(dlg.Create(IDP_DIALOG));
        WidgetOf(dlg)->show();
        WidgetOf(dlg)->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(dlg)));
    }
    void Press(int focusId, Qt::Key key) {
        QWidget* w = WidgetOf(dlg.GetDlgItem(focusId));
        w->setFocus();
        // A widget that refuses the focus would make the key test meaningless. The assertion
        // leaves only this helper and marks the test as failed.
        ASSERT_EQ(QApplication::focusWidget(), w);
        QTest::keyClick(w, key);
    }
    FakeServices fakes;
    ProbeDialog dlg;
};

TEST_F(DialogKeysTest, EscapeCancelsEnterClicksAFocusedPushButtonAndIsOkElsewhere) {
    Press(IDP_START, Qt::Key_Return);
    EXPECT_EQ(dlg.events, std::vector<std::string>{"click start"});
    EXPECT_EQ(dlg.okCalls, 0);
    // Neither a radio button nor an edit takes the key as a click, so both presses count as OK.
    // The second one uses the keypad's Enter, which acts like Return.
    Press(IDP_UP, Qt::Key_Return);
    Press(IDP_HOURS, Qt::Key_Enter);
    EXPECT_EQ(dlg.okCalls, 2);
    Press(IDP_HOURS, Qt::Key_Escape);
    EXPECT_EQ(dlg.cancelCalls, 1);
}

TEST_F(DialogKeysTest, ABoxBlocksTheDialogsInputButLeavesItsControlsAsTheyWere) {
    CWnd* start = dlg.GetDlgItem(IDP_START);
    CWnd* seconds = dlg.GetDlgItem(IDP_SECONDS);
    QWidget* hours = WidgetOf(dlg.GetDlgItem(IDP_HOURS));
    QMenuBar* bar = TestAccess::MenuBar(*qobject_cast<DialogFrame*>(WidgetOf(dlg)));
    QAction* exit = bar->actions().front()->menu()->actions().front();
    // Disabled beforehand to show that the end of the box does not enable a control it had not
    // disabled.
    seconds->EnableWindow(FALSE);
    // The focus is set before the picture is taken, as a change of focus could alter the drawing
    // and spoil the comparison.
    start->SetFocus();
    const QImage before = WidgetOf(dlg)->grab().toImage();

    // Each flag starts with the opposite of what is expected, so a callback that never ran fails
    // the checks.
    bool dialogEnabled = true, startEnabled = false, secondsEnabled = true, looksSame = false;
    QWidget* popup = nullptr;
    // Tries each way in while the box is open: a click, a digit, Escape, a menu key, a menu
    // command and the close box. The results are only stored here and checked after MessageBox
    // returns.
    fakes.boxes.Answer(IDOK, [&] {
        dialogEnabled = dlg.IsWindowEnabled();
        startEnabled = start->IsWindowEnabled() && WidgetOf(start)->isEnabled();
        secondsEnabled = seconds->IsWindowEnabled() || WidgetOf(seconds)->isEnabled();
        looksSame = WidgetOf(dlg)->grab().toImage() == before;
        QTest::mouseClick(WidgetOf(start), Qt::LeftButton);
        QTest::keyClick(hours, Qt::Key_7);
        QTest::keyClick(hours, Qt::Key_Escape);
        QTest::keyClick(WidgetOf(start), Qt::Key_P, Qt::AltModifier);
        popup = QApplication::activePopupWidget();
        exit->trigger();
        WidgetOf(dlg)->close();
    });
    dlg.MessageBox("Set a time first", "Error", MB_ICONERROR);
    if (popup)
        popup->close();

    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_FALSE(fakes.boxes.shown[0].ownerEnabled);
    EXPECT_FALSE(dialogEnabled);
    EXPECT_TRUE(startEnabled);
    EXPECT_FALSE(secondsEnabled) << "a disabled control stays disabled";
    EXPECT_TRUE(looksSame) << "nothing is greyed";
    EXPECT_EQ(popup, nullptr) << "no menu opens";
    EXPECT_EQ(dlg.events, std::vector<std::string>{}) << "no handler ran";
    EXPECT_EQ(dlg.cancelCalls, 0);
    EXPECT_TRUE(dlg.IsWindowEnabled());

    // The same click, command and menu key work once the box is closed, so it was the block that
    // silenced them and not a missing connection.
    QTest::mouseClick(WidgetOf(start), Qt::LeftButton);
    exit->trigger();
    EXPECT_EQ(dlg.events, (std::vector<std::string>{"click start", "command exit"}));
    QTest::keyClick(WidgetOf(start), Qt::Key_P, Qt::AltModifier);
    EXPECT_NE(QApplication::activePopupWidget(), nullptr) << "the same key opens it now";
    while (QWidget* open = QApplication::activePopupWidget()) open->close();
}

TEST_F(DialogKeysTest, LeftAndRightInAnOpenMenuMoveAcrossTheLeftAndRightMenus) {
    QMenuBar* bar = TestAccess::MenuBar(*qobject_cast<DialogFrame*>(WidgetOf(dlg)));
    QMenu* program = bar->actions().front()->menu();
    QMenu* help = bar->actions().back()->menu();
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help, program);
    bar->setActiveAction(program->menuAction());
    ASSERT_EQ(QApplication::activePopupWidget(), program);
    // Moving right from the last menu leads to the first, and moving left from the first leads to
    // the last, so the steps cross both ends.
    const std::pair<Qt::Key, QMenu*> steps[] = {
        {Qt::Key_Right, help},   {Qt::Key_Right, program}, {Qt::Key_Left, help},
        {Qt::Key_Left, program}, {Qt::Key_Left, help},
    };
    for (const auto& [key, opened] : steps) {
        // Each step replaces the open menu, so the key has to go to the popup that is open at that
        // moment.
        QTest::keyClick(QApplication::activePopupWidget(), key);
        EXPECT_EQ(QApplication::activePopupWidget(), opened)
            << (key == Qt::Key_Left ? "Left to " : "Right to ") << opened->title().toStdString();
    }
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

TEST_F(DialogKeysTest, TabVisitsTheTabStopsInTemplateOrder) {
    // The check box between the radios and START has no tab stop.
    const int order[] = {IDP_HOURS, IDP_MINUTES, IDP_SECONDS, IDP_SOLO, IDP_DOWN,
                         IDP_UP,    IDP_START,   IDP_PAUSE,   IDP_HOURS};
    dlg.GetDlgItem(IDP_HOURS)->SetFocus();
    // The first entry got the focus directly, so the loop starts at the second. The list ends with
    // IDP_HOURS again to check that Tab wraps around from IDP_PAUSE.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), WidgetOf(dlg.GetDlgItem(order[i]))) << i;
    }
}

}  // namespace
