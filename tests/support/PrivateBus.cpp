/*
 * Runs a dbus-daemon as a child process and, on request, a fake notification server that finds it
 * through its environment. The constructor blocks until the daemon prints its address, which both
 * the server and the observer connection then use. NotificationCalls asks the server over that
 * connection, and StartNotificationServer polls the same query to learn when it is ready.
 */
#include "PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QThread>

namespace {
const QString kObserver = QStringLiteral("vantick-test-observer");
}

PrivateBus::PrivateBus(const QString& address) {
    QStringList arguments{QStringLiteral("--config-file=" VANTICK_SESSION_BUS_CONF),
                          QStringLiteral("--nofork"), QStringLiteral("--print-address")};
    if (!address.isEmpty())
        arguments << QStringLiteral("--address=") + address;
    m_daemon.start(QStringLiteral("dbus-daemon"), arguments);
    QDeadlineTimer deadline(30000);
    // Waits for a whole line, not just some bytes. A timeout or the daemon's exit makes
    // waitForReadyRead return false, and the address then stays empty.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(int(deadline.remainingTime()))) {
    }
    if (m_daemon.canReadLine())
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    QDBusConnection::disconnectFromBus(kObserver);
    // The server ends before the bus it talks on.
    for (QProcess* p : {&m_server, &m_daemon}) {
        p->kill();
        p->waitForFinished();
    }
}

bool PrivateBus::StartNotificationServer() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    m_server.setProcessEnvironment(env);
    m_server.start(QStringLiteral(VANTICK_FAKE_NOTIFICATION_SERVER), {});
    QDeadlineTimer deadline(30000);
    // Gives up early when the server process has ended, not only after 30 s.
    while (!deadline.hasExpired() && m_server.state() != QProcess::NotRunning) {
        // An empty list is an answer too: the server is up and nothing has called it yet.
        if (NotificationCalls() != QStringList{QStringLiteral("no answer")})
            return true;
        QThread::msleep(50);
    }
    return false;
}

QStringList PrivateBus::NotificationCalls() {
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, kObserver);
    const QDBusMessage reply =
        bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                                QStringLiteral("/org/freedesktop/Notifications"),
                                                QStringLiteral("io.github.vantick.Test"),
                                                QStringLiteral("Calls")),
                 QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return {QStringLiteral("no answer")};
    return reply.arguments().front().toStringList();
}
