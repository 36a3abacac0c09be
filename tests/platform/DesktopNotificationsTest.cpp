// The desktop notifications on a bus of the test's own: what goes over it, and that a missing,
// unserved or stuck bus neither holds up nor troubles the program.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

#include "platform/DesktopNotifications.h"
#include "tests/support/Fakes.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/StderrCapture.h"
#include "tests/support/TestAccess.h"

namespace {

const QString kNotified = QStringLiteral(
    R"(Notify(susssasa{sv}i) "Vantick" 0 "io.github.vantick.Vantick" "Time is up!" "" [] )"
    R"({desktop-entry="io.github.vantick.Vantick"} 0 -> 41)");
const QString kClosed = QStringLiteral("CloseNotification(u) 41");

TEST(DesktopNotificationsTest, ANoteIsShownAndItsNumberClosedWhenWithdrawn) {
    enum class Withdraw { OnceShown, AtOnce, Never };
    struct Case {
        Withdraw withdraw;
        QStringList calls;
    };
    const Case cases[] = {
        {Withdraw::OnceShown, {kNotified, kClosed}},
        // Before the server gave the note its number: closed once it does.
        {Withdraw::AtOnce, {kNotified, kClosed}},
        {Withdraw::Never, {kNotified}},
    };
    for (const Case& c : cases) {
        PrivateBus bus;
        ASSERT_TRUE(bus.StartNotificationServer());
        auto notes = std::make_unique<DesktopNotifications>(bus.Address());
        const int note = notes->Show("Time is up!", "");
        if (c.withdraw == Withdraw::OnceShown) {
            ASSERT_TRUE(PumpUntil([&] { return bus.NotificationCalls().size() == 1; }, 20000));
            notes->Withdraw(note);
            EXPECT_TRUE(PumpUntil([&] { return bus.NotificationCalls().size() == 2; }, 20000));
        } else if (c.withdraw == Withdraw::AtOnce) {
            notes->Withdraw(note);
        }
        notes.reset();  // what was sent has arrived
        EXPECT_EQ(bus.NotificationCalls(), c.calls) << int(c.withdraw);
    }
}

TEST(DesktopNotificationsTest, WithoutABusOrServerNothingHappensAndNothingIsPrinted) {
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty());
    const QString addresses[] = {bus.Address(), QStringLiteral("unix:path=/nonexistent/bus")};
    for (const QString& address : addresses) {
        StderrCapture err;
        {
            DesktopNotifications notes(address);
            notes.Withdraw(notes.Show("Time is up!", ""));
            notes.Show("Time is up!", "");
        }
        EXPECT_EQ(err.Text(), QString()) << address.toStdString();
    }
}

// A desktop whose session bus starts after the program's first note: the next note reaches it.
TEST(DesktopNotificationsTest, ASessionBusThatComesLaterTakesTheNextNote) {
    QTemporaryDir dir;
    const QString address = "unix:path=" + dir.filePath(QStringLiteral("bus"));
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toLocal8Bit());
    {
        DesktopNotifications notes;
        const int lost = notes.Show("Time is up!", "");
        EXPECT_NE(lost, 0) << "0 is no note to withdraw";
        TestAccess::WaitForNotificationThread(notes);  // it found no bus
        PrivateBus bus(address);
        ASSERT_TRUE(bus.StartNotificationServer());
        notes.Withdraw(lost);  // nothing to close
        notes.Withdraw(notes.Show("Time is up!", ""));
        PumpUntil([&] { return bus.NotificationCalls().size() >= 2; }, 20000);
        EXPECT_EQ(bus.NotificationCalls(), (QStringList{kNotified, kClosed}));
    }
    if (saved.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
}

// A bus that takes the connection and never answers: Show and Withdraw return all the same, so
// the program goes on (and its box opens) whatever the bus does.
TEST(DesktopNotificationsTest, AStuckBusHoldsUpNothing) {
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("bus")).toLocal8Bit();
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.constData());
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(server, 4), 0);

    std::atomic<bool> returned{false};
    bool connected = false, heldUp = false;
    std::thread bus([&] {
        pollfd waiting{server, POLLIN, 0};
        if (poll(&waiting, 1, 20000) != 1)
            return;
        const int client = accept(server, nullptr, nullptr);
        connected = client >= 0;
        // A Show that waits for the bus is let go after a while, and found out.
        for (int i = 0; i < 200 && !returned; ++i) usleep(100000);
        heldUp = !returned;
        close(client);
    });
    auto notes =
        std::make_unique<DesktopNotifications>("unix:path=" + QString::fromLocal8Bit(path));
    notes->Withdraw(notes->Show("Time is up!", ""));
    returned = true;
    bus.join();
    close(server);
    notes.reset();
    EXPECT_TRUE(connected) << "no connection to the bus";
    EXPECT_FALSE(heldUp) << "Show waited for the bus";
}

}  // namespace
