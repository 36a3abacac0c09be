#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "ProbeDialog.h"
#include "platform/ProgressCtrl.h"
#include "platform/QtAccess.h"
#include "platform/SpinButtonCtrl.h"
#include "platform/widgets/ControlWidgets.h"
#include "tests/support/Fakes.h"

namespace {

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dlg.Create(IDD_TIMER_DIALOG)); }
    CButton* Button(int id) { return static_cast<CButton*>(dlg.GetDlgItem(id)); }
    QWidget* Widget(int id) { return WidgetOf(dlg.GetDlgItem(id)); }
    void Click(int id) { QTest::mouseClick(Widget(id), Qt::LeftButton); }

    FakeServices fakes;
    ProbeDialog dlg;
};

TEST_F(ControlsTest, SpinWritesItsPositionIntoTheBuddyWhichNotifies) {
    auto* spin = static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(IDC_SPIN_MINUTES));
    auto* widget = qobject_cast<SpinButton*>(WidgetOf(spin));
    spin->SetRange32(0, 59);
    spin->SetPos(5);
    EXPECT_EQ(dlg.Text(IDC_MINUTES), "5");

    QTest::mouseClick(widget->UpButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.Text(IDC_MINUTES), "6");

    // The buddy's own number is where the next step starts.
    qobject_cast<QLineEdit*>(Widget(IDC_MINUTES))->setText("57");
    QTest::mouseClick(widget->UpButton(), Qt::LeftButton);
    QTest::mouseClick(widget->UpButton(), Qt::LeftButton);
    QTest::mouseClick(widget->UpButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.Text(IDC_MINUTES), "59") << "no wrap at the top";
    EXPECT_EQ(spin->GetPos(), 59);

    spin->SetPos(0);
    QTest::mouseClick(widget->DownButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.Text(IDC_MINUTES), "0") << "no wrap at the bottom";

    const std::vector<std::string> expected{"update 1003 5", "update 1003 6", "update 1003 58",
                                            "update 1003 59", "update 1003 0"};
    EXPECT_EQ(dlg.events, expected);
}

TEST_F(ControlsTest, AStepStartsFromTheBuddyOnlyWhenItHoldsAWholeNumberInRange) {
    struct Case {
        const char* buddy;
        int delta;
        const char* expected;
    };
    const Case cases[] = {
        {"57", +1, "58"}, {" 57 ", +1, "58"}, {"75", +1, "6"}, {"-1", +1, "6"}, {"5x", +1, "6"},
        {"1.5", -1, "4"}, {"abc", -1, "4"},   {"", +1, "1"},   {"  ", +1, "1"}, {"", -1, "0"},
    };
    auto* spin = static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(IDC_SPIN_MINUTES));
    auto* widget = qobject_cast<SpinButton*>(WidgetOf(spin));
    spin->SetRange32(0, 59);
    for (const Case& c : cases) {
        spin->SetPos(5);
        qobject_cast<QLineEdit*>(Widget(IDC_MINUTES))->setText(c.buddy);
        QTest::mouseClick(c.delta > 0 ? widget->UpButton() : widget->DownButton(), Qt::LeftButton);
        EXPECT_EQ(dlg.Text(IDC_MINUTES), c.expected) << '"' << c.buddy << '"';
    }
}

TEST_F(ControlsTest, ArrowKeysInTheBuddyStepTheSpin) {
    auto* spin = static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(IDC_SPIN_HOURS));
    spin->SetRange32(0, 99);
    spin->SetPos(10);
    QTest::keyClick(Widget(IDC_HOURS), Qt::Key_Up);
    QTest::keyClick(Widget(IDC_HOURS), Qt::Key_Up);
    QTest::keyClick(Widget(IDC_HOURS), Qt::Key_Down);
    EXPECT_EQ(dlg.Text(IDC_HOURS), "11");
    EXPECT_EQ(spin->GetPos(), 11);
}

TEST_F(ControlsTest, RadioClickReleasesTheOtherBeforeTheHandlerRuns) {
    Button(IDC_COUNT_UP)->SetCheck(1);
    Click(IDC_COUNT_DOWN);
    Click(IDC_COUNT_DOWN);  // a pressed radio stays pressed
    Click(IDC_COUNT_UP);
    const std::vector<std::string> expected{"click 1007 10", "click 1007 10", "click 1008 01"};
    EXPECT_EQ(dlg.events, expected);
}

TEST_F(ControlsTest, SetCheckChangesStatesWithoutClicks) {
    Button(IDC_COUNT_DOWN)->SetCheck(1);
    Button(IDC_COUNT_UP)->SetCheck(1);
    EXPECT_EQ(dlg.Radios(), "11") << "setting a state does not release the group";
    for (int state : {1, 2, 0}) {
        Button(IDC_HOUR)->SetCheck(state);
        EXPECT_EQ(Button(IDC_HOUR)->GetCheck(), state);
    }
    EXPECT_TRUE(dlg.events.empty());
}

TEST_F(ControlsTest, CheckBoxClicksToggleBetweenUncheckedAndChecked) {
    Button(IDC_HOUR)->SetCheck(2);
    Click(IDC_HOUR);
    EXPECT_EQ(Button(IDC_HOUR)->GetCheck(), 1);
    Click(IDC_HOUR);
    EXPECT_EQ(Button(IDC_HOUR)->GetCheck(), 0);
    EXPECT_EQ(dlg.events, (std::vector<std::string>{"click 1011", "click 1011"}));
}

TEST_F(ControlsTest, ProgressBarHasA32BitRangeAndSteps) {
    auto* bar = static_cast<CProgressCtrl*>(dlg.GetDlgItem(IDC_PROGRESS));
    bar->SetRange32(0, 3599990);
    bar->SetPos(0);
    EXPECT_EQ(bar->SetStep(1), 10) << "previous step";
    EXPECT_EQ(bar->StepIt(), 0);
    EXPECT_EQ(bar->StepIt(), 1);
    EXPECT_EQ(bar->GetPos(), 2);
    int lower = -1, upper = -1;
    bar->GetRange(lower, upper);
    EXPECT_EQ(upper, 3599990);
    bar->SetPos(3599990);
    EXPECT_EQ(qobject_cast<SegmentedProgress*>(Widget(IDC_PROGRESS))->LitSegments() > 0, true);
    bar->SetPos(1800000);
    EXPECT_EQ(bar->GetPos(), 1800000);
}

}  // namespace
