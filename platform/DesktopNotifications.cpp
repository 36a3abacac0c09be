#include "DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QThread>
#include <QVariantMap>
#include <map>
#include <optional>
#include <set>

#include "WinApp.h"

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
// A server that has not answered by then is not going to show the note in time.
constexpr int kCallTimeoutMs = 2000;
// At the end, what was sent gets this long to reach the server.
constexpr int kFinishTimeoutMs = 3000;

QDBusMessage Call(const char* method) {
    return QDBusMessage::createMethodCall(kService, kPath, kService, QLatin1String(method));
}
}  // namespace

// Lives on the notifications' thread; the program's thread only posts to it.
class NotificationLink : public QObject {
public:
    explicit NotificationLink(QString busAddress) : m_busAddress(std::move(busAddress)) {}

    void Show(int note, const QString& summary, const QString& body) {
        if (!Connected())
            return;
        QDBusMessage notify = Call("Notify");
        const QString appId = QLatin1String(kApplicationId);  // its icon and desktop entry
        // Never expires by itself: it is withdrawn when it has served.
        notify << QStringLiteral("Vantick") << 0u << appId << summary << body << QStringList()
               << QVariantMap{{QStringLiteral("desktop-entry"), appId}} << 0;
        const QDBusPendingCall call = m_bus->asyncCall(notify, kCallTimeoutMs);
        m_pending.emplace(note, call);
        auto* watcher = new QDBusPendingCallWatcher(call, this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, note, watcher] {
            watcher->deleteLater();
            Answered(note);
        });
    }

    void Withdraw(int note) {
        if (auto it = m_ids.find(note); it != m_ids.end()) {
            Close(it->second);
            m_ids.erase(it);
        } else if (m_pending.count(note)) {
            m_withdrawn.insert(note);
        }
    }

    // The notes still waiting for their number are closed once it comes, then the closes get
    // their time to be delivered.
    void Finish() {
        while (!m_pending.empty()) {
            const int note = m_pending.begin()->first;
            QDBusPendingCall(m_pending.begin()->second).waitForFinished();
            Answered(note);
        }
        for (QDBusPendingCall& close : m_closes) close.waitForFinished();
        m_closes.clear();
        if (m_bus)
            QDBusConnection::disconnectFromBus(m_bus->name());
        m_bus.reset();
    }

private:
    // A session bus that starts after the program, or comes back, takes the next note: a
    // connection that failed or was lost is made anew then. (A server that was missing needs
    // no new connection: the bus finds it by name once it runs.)
    bool Connected() {
        if (m_bus && !m_bus->isConnected()) {
            QDBusConnection::disconnectFromBus(m_bus->name());
            m_bus.reset();
        }
        if (!m_bus) {
            const QString name = QStringLiteral("vantick-notifications-%1").arg(quintptr(this));
            m_bus = m_busAddress.isEmpty()
                        ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)
                        : QDBusConnection::connectToBus(m_busAddress, name);
        }
        return m_bus->isConnected();
    }

    void Answered(int note) {
        auto it = m_pending.find(note);
        if (it == m_pending.end())
            return;
        const QDBusPendingReply<uint> reply = it->second;
        m_pending.erase(it);
        const bool withdrawn = m_withdrawn.erase(note) > 0;
        if (reply.isError())
            return;
        if (withdrawn)
            Close(reply.value());
        else
            m_ids[note] = reply.value();
    }

    void Close(uint id) {
        QDBusMessage close = Call("CloseNotification");
        close << id;
        std::erase_if(m_closes, [](const QDBusPendingCall& c) { return c.isFinished(); });
        m_closes.push_back(m_bus->asyncCall(close, kCallTimeoutMs));
    }

    QString m_busAddress;
    std::optional<QDBusConnection> m_bus;
    std::map<int, QDBusPendingCall> m_pending;  // Notify not answered yet
    std::map<int, uint> m_ids;                  // the server's numbers of the notes shown
    std::set<int> m_withdrawn;                  // withdrawn before the server gave a number
    std::vector<QDBusPendingCall> m_closes;
};

DesktopNotifications::DesktopNotifications(QString busAddress)
    : m_busAddress(std::move(busAddress)) {}

DesktopNotifications::~DesktopNotifications() {
    if (!m_thread)
        return;
    QMetaObject::invokeMethod(
        m_link,
        [link = m_link] {
            link->Finish();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    // A thread stuck on the bus is left to the end of the process rather than waited for.
    if (m_thread->wait(QDeadlineTimer(kFinishTimeoutMs))) {
        delete m_link;
        delete m_thread;
    }
}

int DesktopNotifications::Show(const CString& summary, const CString& body) {
    if (!m_thread) {
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("notifications"));
        m_link = new NotificationLink(m_busAddress);
        m_link->moveToThread(m_thread);
        m_thread->start();
    }
    const int note = ++m_lastNote;
    QMetaObject::invokeMethod(
        m_link,
        [link = m_link, note, s = QString::fromUtf8(summary.c_str()),
         b = QString::fromUtf8(body.c_str())] { link->Show(note, s, b); },
        Qt::QueuedConnection);
    return note;
}

void DesktopNotifications::WaitForTheThread() {
    if (m_link)
        QMetaObject::invokeMethod(m_link, [] {}, Qt::BlockingQueuedConnection);
}

void DesktopNotifications::Withdraw(int note) {
    if (m_link && note > 0)
        QMetaObject::invokeMethod(
            m_link, [link = m_link, note] { link->Withdraw(note); }, Qt::QueuedConnection);
}
