/*
 * Checks how text becomes an unsigned number and how UpdateData carries values between the
 * dialog's members and its controls. With FALSE it writes the members to the controls; with TRUE
 * it reads them back in a fixed order and stops at the first edit it cannot accept, after showing
 * a message. That message goes to the fake boxes, so a test has to queue an answer before a read
 * that is meant to fail.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>

#include "ProbeDialog.h"
#include "platform/QtAccess.h"
#include "tests/support/Fakes.h"

namespace {

struct ParseCase {
    const char* text;
    bool ok;
    UINT value;
};

TEST(ParseUnsignedText, AcceptsOnlyWholeNumbersOfZeroOrMore) {
    // The large number is 2 to the power of 32 plus 3: it is held at the maximum 4294967295 and
    // does not wrap to 3. A plus sign is taken before 5 but not before 0.
    const ParseCase cases[] = {
        {"0", true, 0},
        {"05", true, 5},
        {" \t7\t ", true, 7},
        {"+5", true, 5},
        {"4294967299", true, 4294967295u},
        {"", false, 0},
        {"   ", false, 0},
        {"abc", false, 0},
        {"-1", false, 0},
        {"5x", false, 0},
        {"5 5", false, 0},
        {"+0", false, 0},
        {"+", false, 0},
        {"1.5", false, 0},
    };
    for (const ParseCase& c : cases) {
        // The start value is one that no case expects, so it shows that a failed parse leaves the
        // output untouched.
        UINT value = 12345;
        EXPECT_EQ(ParseUnsignedText(c.text, &value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : 12345u) << '"' << c.text << '"';
    }
}

class ExchangeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dlg.Create(IDP_DIALOG)); }
    QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(WidgetOf(dlg.GetDlgItem(id))); }
    void Type(int id, const char* text) { Edit(id)->setText(text); }

    FakeServices fakes;
    ProbeDialog dlg;
};

TEST_F(ExchangeTest, WritingMembersSetsTheEditsWithoutNotifyingTheDialog) {
    // Create has already run one exchange, so the edits show the members' initial values.
    EXPECT_EQ(dlg.Text(IDP_HOURS), "1");
    EXPECT_EQ(dlg.Text(IDP_MINUTES), "2");
    dlg.m_hours = 42;
    dlg.m_minutes = 75;  // no validation in this direction
    dlg.UpdateData(FALSE);
    EXPECT_EQ(dlg.Text(IDP_HOURS), "42");
    EXPECT_EQ(dlg.Text(IDP_MINUTES), "75");
    EXPECT_TRUE(dlg.events.empty());

    // The same change outside an exchange does reach the dialog.
    dlg.GetDlgItem(IDP_HOURS)->SetWindowText("7");
    EXPECT_EQ(dlg.events, std::vector<std::string>{"update hours 7"});
}

TEST_F(ExchangeTest, ReadingStopsAtTheFirstEditThatIsNoNumber) {
    Type(IDP_HOURS, "5");
    Type(IDP_MINUTES, "x1");
    Type(IDP_SECONDS, "9");
    static_cast<CButton*>(dlg.GetDlgItem(IDP_BOX))->SetCheck(1);

    fakes.boxes.Answer(IDOK);
    EXPECT_FALSE(dlg.UpdateData(TRUE));

    // Nothing is rolled back: hours was read before the failure and keeps its new value, while
    // minutes and all that follows keep their old ones.
    EXPECT_EQ(dlg.m_hours, 5u);
    EXPECT_EQ(dlg.m_minutes, 2u);
    EXPECT_EQ(dlg.m_seconds, 3u);
    EXPECT_EQ(dlg.m_box, 0);
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_EQ(fakes.boxes.shown[0].text, "Geben Sie bitte eine positive ganze Zahl ein.");
    EXPECT_EQ(fakes.boxes.shown[0].caption, "Vantick");
    EXPECT_EQ(fakes.boxes.shown[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
    // The dialog is disabled only while the box is open. Afterwards the rejected edit has the
    // focus with its text selected, so typing replaces it.
    EXPECT_FALSE(fakes.boxes.shown[0].ownerEnabled);
    EXPECT_TRUE(dlg.IsWindowEnabled());
    EXPECT_EQ(WidgetOf(dlg)->focusWidget(), Edit(IDP_MINUTES));
    EXPECT_EQ(Edit(IDP_MINUTES)->selectedText(), "x1");
}

TEST_F(ExchangeTest, OutOfRangeNumbersStayInTheMemberAndTheMessageNamesTheBounds) {
    struct Case {
        int id;
        const char* text;
        UINT ProbeDialog::*member;
        const char* message;
    };
    const Case cases[] = {
        {IDP_HOURS, "150", &ProbeDialog::m_hours,
         "Geben Sie bitte eine ganze Zahl zwischen 0 und 99 ein."},
        {IDP_MINUTES, "75", &ProbeDialog::m_minutes,
         "Geben Sie bitte eine ganze Zahl zwischen 0 und 59 ein."},
    };
    for (const Case& c : cases) {
        fakes.boxes.shown.clear();
        // Writes the members back first, which clears the rejected text left by the previous case.
        dlg.UpdateData(FALSE);
        Type(c.id, c.text);
        Type(IDP_SECONDS, "8");
        fakes.boxes.Answer(IDOK);
        EXPECT_FALSE(dlg.UpdateData(TRUE));
        EXPECT_EQ(dlg.*c.member, UINT(std::stoul(c.text)));
        EXPECT_EQ(dlg.m_seconds, 3u) << "later edits are not read";
        ASSERT_EQ(fakes.boxes.shown.size(), 1u);
        EXPECT_EQ(fakes.boxes.shown[0].text, c.message);
        EXPECT_EQ(WidgetOf(dlg)->focusWidget(), Edit(c.id));
        // The member still holds the rejected number. Without this reset the next case would write
        // 150 back into hours and fail there, before minutes is read.
        dlg.*c.member = 1;
    }
}

TEST_F(ExchangeTest, OnlyTheFirst31CharactersOfAnEditAreRead) {
    // The 7 is character 32, so only the zeros are read. Reading the whole text would give 7.
    Type(IDP_HOURS, (std::string(31, '0') + "7").c_str());
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_hours, 0u);
}

TEST_F(ExchangeTest, NotificationsStayIgnoredWhileTheExchangesOwnMessageIsOpen) {
    Type(IDP_HOURS, "x");
    // The callback runs while the box is open. Its change is dropped and not held back for later,
    // as the log is still empty after UpdateData returns.
    fakes.boxes.Answer(IDOK, [&] { dlg.GetDlgItem(IDP_MINUTES)->SetWindowText("9"); });
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    EXPECT_TRUE(dlg.events.empty());
    dlg.GetDlgItem(IDP_MINUTES)->SetWindowText("8");
    EXPECT_EQ(dlg.events, std::vector<std::string>{"update minutes 8"});
}

TEST_F(ExchangeTest, CheckStatesTravelBothWaysAndUnknownStatesBecomeZero) {
    auto* box = static_cast<CButton*>(dlg.GetDlgItem(IDP_BOX));
    dlg.m_box = 2;
    dlg.UpdateData(FALSE);
    EXPECT_EQ(box->GetCheck(), 2);
    // An unknown state is corrected in the member too, not just in the control, even though this
    // direction writes to the control.
    dlg.m_box = 5;
    dlg.UpdateData(FALSE);
    EXPECT_EQ(dlg.m_box, 0);
    EXPECT_EQ(box->GetCheck(), 0);
    box->SetCheck(1);
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_box, 1);
}

TEST_F(ExchangeTest, ControlMembersAreBoundByTheFirstExchange) {
    // The test makes no exchange itself; the one during Create has bound the member to the same
    // widget that the id finds.
    ASSERT_TRUE(dlg.m_start.HasWindow());
    EXPECT_EQ(WidgetOf(dlg.m_start), WidgetOf(dlg.GetDlgItem(IDP_START)));
    EXPECT_EQ(dlg.m_start.GetWindowText().str(), "START");
}

}  // namespace
