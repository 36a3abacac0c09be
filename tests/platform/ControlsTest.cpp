/*
 * Checks how dialog controls behave when driven from both sides: by program calls such as SetPos
 * and SetCheck, and by mouse and key events sent to the Qt widgets behind them. The fixture
 * creates a new probe dialog for each test, and a control's id leads both to its control object
 * and to its widget. The dialog keeps a list of the notifications it gets, so several tests act
 * first and compare that list afterwards, which shows the order and also which calls stay silent.
 * The readout and repaint tests listen to Qt's accessibility and paint events instead.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <tuple>
#include <utility>

#include "ProbeDialog.h"
#include "platform/ProgressCtrl.h"
#include "platform/ReadoutText.h"
#include "platform/QtAccess.h"
#include "platform/SpinButtonCtrl.h"
#include "platform/widgets/SegmentedProgress.h"
#include "platform/widgets/SpinButton.h"
#include "tests/support/Fakes.h"
#include "tests/support/TestAccess.h"

namespace {

class ControlsTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, and the bodies use the controls
    // without checking for null.
    void SetUp() override { ASSERT_TRUE(dlg.Create(IDP_DIALOG)); }
    // The cast is unchecked: the id must belong to a Button item of the template, which covers
    // radios, check boxes and push buttons.
    CButton* Button(int id) { return static_cast<CButton*>(dlg.GetDlgItem(id)); }
    QWidget* Widget(int id) { return WidgetOf(dlg.GetDlgItem(id)); }
    // Goes through Qt's mouse handling, so the dialog's click handler runs, which SetCheck on the
    // same control does not cause.
    void Click(int id) { QTest::mouseClick(Widget(id), Qt::LeftButton); }

    // Declared before the dialog, so the fakes are built first and destroyed last.
    FakeServices fakes;
    ProbeDialog dlg;
};

// 6 x 13 pixels per 4 x 8 dialog units, each edge rounded on its own, halves away from zero.
TEST_F(ControlsTest, ControlsSitAtTheirTemplateRectanglesInPixels) {
    CRect client;
    dlg.GetClientRect(&client);
    // The template's 164 x 82 units give 164 * 6 / 4 = 246 and 82 * 13 / 8 = 133.25, rounded to
    // 133.
    EXPECT_EQ(client, (CRect{0, 0, 246, 133}));
    // Because edges are rounded and not sizes, equal heights can differ by a pixel. START and
    // PAUSE are both 14 units high, but START runs from 40.625 to 63.375, so 41 to 63, and PAUSE
    // from 68.25 to 91, so 68 to 91: 22 and 23 pixels.
    const std::pair<int, QRect> placed[] = {
        {IDP_SECONDS, {11, 67, 57, 21}}, {IDP_SOLO, {80, 15, 63, 21}},
        {IDP_DOWN, {80, 41, 63, 21}},    {IDP_UP, {80, 67, 63, 21}},
        {IDP_BOX, {155, 15, 81, 21}},    {IDP_START, {155, 41, 81, 22}},
        {IDP_PAUSE, {155, 68, 81, 23}},  {IDP_BAR, {11, 104, 225, 16}},
    };
    for (const auto& [id, rect] : placed) EXPECT_EQ(Widget(id)->geometry(), rect) << id;
}

TEST_F(ControlsTest, AnUpDownMovesToItsBuddysRightEdgeAndTheBuddyNarrows) {
    // An edit is 57 pixels wide in the template, from 11 to 68. The spin keeps its own width of 14
    // and takes the edit's top and height, so the edit is left with 43 and the spin starts at 11 +
    // 43 = 54.
    for (auto [edit, spin, top] :
         {std::tuple{IDP_HOURS, IDP_HOURS_SPIN, 15}, {IDP_MINUTES, IDP_MINUTES_SPIN, 41}}) {
        EXPECT_EQ(Widget(edit)->geometry(), QRect(11, top, 43, 21)) << edit;
        EXPECT_EQ(Widget(spin)->geometry(), QRect(54, top, 14, 21)) << spin;
    }
}

TEST_F(ControlsTest, SpinWritesItsPositionIntoTheBuddyWhichNotifies) {
    auto* spin = static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(IDP_MINUTES_SPIN));
    auto* widget = qobject_cast<SpinButton*>(WidgetOf(spin));
    spin->SetRange32(0, 59);
    spin->SetPos(5);
    EXPECT_EQ(dlg.Text(IDP_MINUTES), "5");

    QTest::mouseClick(TestAccess::UpButton(*widget), Qt::LeftButton);
    EXPECT_EQ(dlg.Text(IDP_MINUTES), "6");

    // The buddy's own number is where the next step starts.
    qobject_cast<QLineEdit*>(Widget(IDP_MINUTES))->setText("57");
    // Three clicks from 57 with an upper limit of 59: 58, 59, and a third that changes nothing.
    QTest::mouseClick(TestAccess::UpButton(*widget), Qt::LeftButton);
    QTest::mouseClick(TestAccess::UpButton(*widget), Qt::LeftButton);
    QTest::mouseClick(TestAccess::UpButton(*widget), Qt::LeftButton);
    EXPECT_EQ(dlg.Text(IDP_MINUTES), "59") << "no wrap at the top";
    EXPECT_EQ(spin->GetPos(), 59);

    spin->SetPos(0);
    QTest::mouseClick(TestAccess::DownButton(*widget), Qt::LeftButton);
    EXPECT_EQ(dlg.Text(IDP_MINUTES), "0") << "no wrap at the bottom";

    // The 57 set straight on the line edit is missing here, and so are the clicks at either limit:
    // a notification comes when the spin writes a changed number.
    const std::vector<std::string> expected{"update minutes 5", "update minutes 6",
                                            "update minutes 58", "update minutes 59",
                                            "update minutes 0"};
    EXPECT_EQ(dlg.events, expected);
}

TEST_F(ControlsTest, AStepStartsFromTheBuddyOnlyWhenItHoldsAWholeNumberInRange) {
    struct Case {
        const char* buddy;
        int delta;
        const char* expected;
    };
    // Text that is no whole number in 0 to 59 is passed over and the step starts from the spin's
    // own 5, so "75" and "5x" both lead to 6. Blank text is the exception and counts as 0: two
    // spaces step up to 1.
    const Case cases[] = {
        {"57", +1, "58"}, {" 57 ", +1, "58"}, {"75", +1, "6"}, {"-1", +1, "6"}, {"5x", +1, "6"},
        {"1.5", -1, "4"}, {"abc", -1, "4"},   {"", +1, "1"},   {"  ", +1, "1"}, {"", -1, "0"},
    };
    auto* spin = static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(IDP_MINUTES_SPIN));
    auto* widget = qobject_cast<SpinButton*>(WidgetOf(spin));
    spin->SetRange32(0, 59);
    for (const Case& c : cases) {
        // Must come before setText, since setting the position also overwrites the buddy's text.
        spin->SetPos(5);
        qobject_cast<QLineEdit*>(Widget(IDP_MINUTES))->setText(c.buddy);
        QTest::mouseClick(
            c.delta > 0 ? TestAccess::UpButton(*widget) : TestAccess::DownButton(*widget),
            Qt::LeftButton);
        EXPECT_EQ(dlg.Text(IDP_MINUTES), c.expected) << '"' << c.buddy << '"';
    }
}

TEST_F(ControlsTest, ArrowKeysInTheBuddyStepTheSpin) {
    auto* spin = static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(IDP_HOURS_SPIN));
    spin->SetRange32(0, 99);
    spin->SetPos(10);
    // The keys go to the edit, which holds the focus while typing; the spin's position has to
    // follow along with the text: 10, 11, 12, 11.
    QTest::keyClick(Widget(IDP_HOURS), Qt::Key_Up);
    QTest::keyClick(Widget(IDP_HOURS), Qt::Key_Up);
    QTest::keyClick(Widget(IDP_HOURS), Qt::Key_Down);
    EXPECT_EQ(dlg.Text(IDP_HOURS), "11");
    EXPECT_EQ(spin->GetPos(), 11);
}

TEST_F(ControlsTest, RadioClickReleasesTheOtherBeforeTheHandlerRuns) {
    Button(IDP_SOLO)->SetCheck(1);
    Button(IDP_UP)->SetCheck(1);
    Click(IDP_DOWN);
    Click(IDP_DOWN);  // a pressed radio stays pressed
    Click(IDP_UP);
    // The two digits are the states of "down" and "up" as the handler saw them. "10" on the first
    // click shows that "up", set beforehand, was already released.
    const std::vector<std::string> expected{"click down 10", "click down 10", "click up 01"};
    EXPECT_EQ(dlg.events, expected);
    EXPECT_EQ(Button(IDP_SOLO)->GetCheck(), 1) << "a Group style starts a new group";
}

TEST_F(ControlsTest, SetCheckChangesStatesWithoutClicks) {
    Button(IDP_DOWN)->SetCheck(1);
    Button(IDP_UP)->SetCheck(1);
    EXPECT_EQ(dlg.Radios(), "11") << "setting a state does not release the group";
    // State 2 is accepted even though clicks never lead to it.
    for (int state : {1, 2, 0}) {
        Button(IDP_BOX)->SetCheck(state);
        EXPECT_EQ(Button(IDP_BOX)->GetCheck(), state);
    }
    EXPECT_TRUE(dlg.events.empty());
}

TEST_F(ControlsTest, CheckBoxClicksToggleBetweenUncheckedAndChecked) {
    // From the third state a click goes to checked, not to unchecked, and from there the box
    // alternates.
    Button(IDP_BOX)->SetCheck(2);
    Click(IDP_BOX);
    EXPECT_EQ(Button(IDP_BOX)->GetCheck(), 1);
    Click(IDP_BOX);
    EXPECT_EQ(Button(IDP_BOX)->GetCheck(), 0);
    EXPECT_EQ(dlg.events, (std::vector<std::string>{"click box", "click box"}));
}

TEST_F(ControlsTest, ProgressBarHasA32BitRangeAndSteps) {
    auto* bar = static_cast<CProgressCtrl*>(dlg.GetDlgItem(IDP_BAR));
    // The upper limit is far above 65535, so a range or position cut to 16 bits would show up
    // below.
    bar->SetRange32(0, 3599990);
    bar->SetPos(0);
    EXPECT_EQ(bar->SetStep(1), 10) << "previous step";
    // StepIt returns the position before the step, so two steps return 0 and 1 and leave 2.
    EXPECT_EQ(bar->StepIt(), 0);
    EXPECT_EQ(bar->StepIt(), 1);
    EXPECT_EQ(bar->GetPos(), 2);
    int lower = -1, upper = -1;
    TestAccess::GetRange(*bar, lower, upper);
    EXPECT_EQ(upper, 3599990);
    bar->SetPos(3599990);
    EXPECT_EQ(qobject_cast<SegmentedProgress*>(Widget(IDP_BAR))->LitSegments() > 0, true);
    bar->SetPos(1800000);
    EXPECT_EQ(bar->GetPos(), 1800000);
}

// What a reader following a readout's text updates is told, step by step: a change of its last
// field waits while it runs, for the field before it or for a text set not running.
TEST_F(ControlsTest, AReadoutTellsItsLastFieldWithTheFieldBeforeIt) {
    // The handler below captures nothing, so it reaches this test's list through a static pointer.
    static std::vector<std::string>* told = nullptr;
    std::vector<std::string> updates;
    told = &updates;
    CReadoutText readout;
    ASSERT_TRUE(readout.Create(&dlg, CRect{0, 0, 100, 20}));
    readout.SetText("09:59:58", true);  // nobody listens yet
    TestAccess::RecordAccessibleEvents([](QAccessibleEvent* e) {
        if (e->type() != QAccessible::TextUpdated)
            return;
        const auto* u = static_cast<QAccessibleTextUpdateEvent*>(e);
        told->push_back(std::to_string(u->changePosition()) + " " +
                        (u->textRemoved() + ">" + u->textInserted()).toStdString());
    });
    struct Step {
        const char* text;
        bool running;
        const char* told;  // "" for nothing
    };
    // An update is measured against the text last told, not the text last set: 09:59:59 was held
    // back, so the next one removes 09:59:58. The unchanged start is left out: from 10:00:00.5 to
    // 10:00:01.0 the first 7 characters agree, which leaves "7 0.5>1.0".
    const Step steps[] = {
        {"09:59:59", true, ""},
        {"10:00:00", true, "0 09:59:58>10:00:00"},  // the first field
        {"10:00:00.5", false, "8 >.5"},
        {"10:00:01.0", true, "7 0.5>1.0"},
        {"10:00:01.3", true, ""},
        {"10:00:01.3", false, "9 0>3"},  // the same text, no longer running
        {"10:00:01.3", false, ""},
        {"", false, "0 10:00:01.3>"},
        {"12", true, "0 >12"},
        {"13", true, "1 2>3"},  // one field, the last and the first
    };
    // The text as a listener would rebuild it from the updates alone, starting with the text set
    // before listening began.
    std::string model = "09:59:58";
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        updates.clear();
        readout.SetText(step.text, step.running);
        EXPECT_EQ(updates.size(), *step.told ? 1u : 0u);
        EXPECT_EQ(updates.empty() ? "" : updates[0], step.told);
        if (!updates.empty()) {
            const std::string& u = updates[0];
            // For "7 0.5>1.0" this gives at = 7, from = 2 and gt = 5: 3 characters are replaced at
            // position 7.
            const std::size_t at = std::stoul(u), gt = u.find('>'), from = u.find(' ') + 1;
            EXPECT_EQ(model.substr(at, gt - from), u.substr(from, gt - from)) << "what it had";
            model.replace(at, gt - from, u.substr(gt + 1));
        }
    }
    EXPECT_EQ(model, "13");
    // Has to happen before the list goes out of scope, as the handler still points to it.
    TestAccess::RecordAccessibleEvents(nullptr);
}

// Counts the paints a widget receives.
class PaintCount : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint;
        // False passes the event on, so the widget still paints.
        return false;
    }
    int count = 0;
};

TEST_F(ControlsTest, TheProgressBarRepaintsOnlyWhenASegmentLightsOrGoesOut) {
    auto* bar = static_cast<CProgressCtrl*>(dlg.GetDlgItem(IDP_BAR));
    auto* view = qobject_cast<SegmentedProgress*>(Widget(IDP_BAR));
    bar->SetRange32(0, 6000);
    bar->SetPos(0);
    bar->SetStep(1);
    WidgetOf(dlg)->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(dlg)));
    PaintCount paints;
    view->installEventFilter(&paints);
    // Lets the paints caused by showing the window arrive before counting starts at zero.
    PumpEvents(50);
    paints.count = 0;
    int steps = 0;
    while (view->LitSegments() == 0 && steps < 6000) {
        bar->StepIt();
        ++steps;
        // Events run only after steps that lit nothing, so a needless repaint would be counted
        // here. The paint of the step that lights the segment stays pending until the pump after
        // the loop.
        if (view->LitSegments() == 0)
            QCoreApplication::processEvents();
    }
    ASSERT_GT(steps, 1) << "more than one step to the first segment";
    EXPECT_EQ(paints.count, 0) << "steps that light nothing";
    PumpEvents(50);
    EXPECT_EQ(paints.count, 1) << "the first segment lit";
    bar->SetPos(0);
    PumpEvents(50);
    EXPECT_EQ(paints.count, 2) << "and gone out";
}

}  // namespace
