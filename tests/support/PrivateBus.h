#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A session bus of the test's own, on which nothing is started on demand; on request the fake
// notification server runs on it. Both end with the object.
class PrivateBus {
public:
    // At the address given, or at one of its own.
    explicit PrivateBus(const QString& address = {});
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when the bus did not start.
    const QString& Address() const { return m_address; }
    // True once the server owns its name and answers.
    bool StartNotificationServer();
    // What the server was called for, one line a call; "no answer" when it does not answer.
    QStringList NotificationCalls();

private:
    QProcess m_daemon;
    QProcess m_server;
    QString m_address;
};
