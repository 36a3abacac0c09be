// "Time is up!" while the user is in another window also goes to the desktop's notification
// server (here one on a bus of the test's own), and is withdrawn when the box is closed.
#include <QWidget>
#include <memory>

#include "platform/DesktopNotifications.h"
#include "tests/support/PrivateBus.h"
#include "tests/timer/TimerFixture.h"

namespace {

// Each test runs against a real DesktopNotifications connected to the test's own bus, in place of
// the fake that TimerFixture uses.
class TimeUpNotificationTest : public TimerFixture {
protected:
    void SetUp() override {
        TimerFixture::SetUp();
        ASSERT_TRUE(bus.StartNotificationServer());
        notes = std::make_unique<DesktopNotifications>(bus.Address());
        Services::SetNotifications(notes.get());
    }
    // The fake goes back in first, so Services never points at a destroyed object.
    void TearDown() override {
        Services::SetNotifications(&fakes.notifications);
        notes.reset();
    }
    // Window activation arrives as an event, so this pumps until it has taken effect; false means
    // it did not.
    static bool Activate(QWidget* window) {
        window->activateWindow();
        return PumpUntil([&] { return window->isActiveWindow(); });
    }
    PrivateBus bus;
    std::unique_ptr<DesktopNotifications> notes;
    QWidget elsewhere;
};

TEST_F(TimeUpNotificationTest, OnlyBehindAnotherWindowAndWithdrawnWithTheBox) {
    // The final 0 is the timeout and 41 the id the server returns, which the later
    // CloseNotification must name.
    const QString notified = QStringLiteral(
        R"(Notify(susssasa{sv}i) "Vantick" 0 "io.github.vantick.Vantick" "Time is up!" "" [] )"
        R"({desktop-entry="io.github.vantick.Vantick"} 0 -> 41)");
    struct Case {
        bool activeAtTheEnd;
        QStringList whileOpen, afterwards;
    };
    // The active case leaves no calls behind, so the second starts from an empty list.
    const Case cases[] = {
        {true, {}, {}},
        {false, {notified}, {notified, QStringLiteral("CloseNotification(u) 41")}},
    };
    elsewhere.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activeAtTheEnd ? "active" : "behind another window");
        ASSERT_TRUE(Activate(WidgetOf(dlg)));
        SetCountdown("0", "0", "1");
        Click(IDC_START);
        ASSERT_TRUE(Activate(c.activeAtTheEnd ? WidgetOf(dlg) : &elsewhere));
        QStringList whileOpen;
        // The callback takes its snapshot while the box is still open, before any withdrawal.
        fakes.boxes.Answer(IDOK, [&] {
            // Only this case waits: with the dialog active no call is expected, and the wait would
            // run to its 20 s limit.
            if (!c.activeAtTheEnd)
                PumpUntil([&] { return !bus.NotificationCalls().isEmpty(); }, 20000);
            whileOpen = bus.NotificationCalls();
        });
        // The one-second countdown plus 50 ms of margin.
        Run(1050ms);
        ASSERT_EQ(ShownBoxes(), std::vector<std::string>{"Time is up!"});
        fakes.boxes.shown.clear();
        notes.reset();  // what was sent has arrived
        EXPECT_EQ(whileOpen, c.whileOpen);
        EXPECT_EQ(bus.NotificationCalls(), c.afterwards);
        // The next case needs a live object, since Services still holds the pointer to the one
        // just destroyed.
        notes = std::make_unique<DesktopNotifications>(bus.Address());
        Services::SetNotifications(notes.get());
    }
}

}  // namespace
