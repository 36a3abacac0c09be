#pragma once

#include <QString>

#include "Services.h"

class QThread;
class NotificationLink;

// org.freedesktop.Notifications on the session bus, or on the bus at an address given. Every
// bus call runs on a thread of its own: a bus that is slow, stuck or absent never holds up the
// program, and then its notes are simply not shown; each note tries a bus that was absent
// again.
class DesktopNotifications : public INotifications {
public:
    explicit DesktopNotifications(QString busAddress = {});
    ~DesktopNotifications() override;
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    int Show(const CString& summary, const CString& body) override;
    void Withdraw(int note) override;

private:
    friend struct TestAccess;
    // Returns once the thread has done what was asked of it so far.
    void WaitForTheThread();

    QString m_busAddress;
    QThread* m_thread = nullptr;
    NotificationLink* m_link = nullptr;
    int m_lastNote = 0;
};
