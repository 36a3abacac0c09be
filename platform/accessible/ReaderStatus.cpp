#include "ReaderStatus.h"

#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtCore/private/qobject_p.h>
#include <QtCore/private/qobject_p_p.h>
#include <QtGui/private/qspiaccessiblebridge_p.h>

#include "BusEvents.h"

namespace ReaderStatus {
namespace {

// The session bus's signal for a change of the status.
class StatusWatch : public QObject {
    Q_OBJECT
public:
    explicit StatusWatch(QObject* parent);

private Q_SLOTS:
    void Changed(const QString& interface, const QVariantMap& changed, const QStringList& lost);
};

// Qt's bridge hears the status from a connection object of its own, which it keeps no
// reference to that we could reach but its signal's connection to the bridge.
QObject* StatusReader(QSpiAccessibleBridge* bridge) {
    QObjectPrivate::ConnectionData* data = QObjectPrivate::get(bridge)->connections.loadRelaxed();
    for (QObjectPrivate::Connection* c = data ? data->senders : nullptr; c; c = c->next)
        if (c->sender && qstrcmp(c->sender->metaObject()->className(), "DBusConnection") == 0)
            return c->sender;
    return nullptr;
}

// The accessibility bus or a screen reader switched on.
bool StatusOn() {
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    get << QStringLiteral("org.a11y.Status");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, 2000);
    if (reply.arguments().isEmpty())
        return false;
    const QVariantMap status = qdbus_cast<QVariantMap>(reply.arguments().first());
    return status.value(QStringLiteral("IsEnabled")).toBool() ||
           status.value(QStringLiteral("ScreenReaderEnabled")).toBool();
}

StatusWatch::StatusWatch(QObject* parent) : QObject(parent) {
    QDBusConnection::sessionBus().connect(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
        this, SLOT(Changed(QString, QVariantMap, QStringList)));
}

void StatusWatch::Changed(const QString& interface, const QVariantMap&, const QStringList&) {
    QSpiAccessibleBridge* bridge = BusEvents::SpiBridge();
    if (interface != QLatin1String("org.a11y.Status") || !bridge)
        return;
    // The bridge's own look connects to the accessibility bus where it has not yet, and turns
    // the bridge off with the status. Where it has connected, it may already think the status
    // on (the bus's address on X11's root window is taken as such before the bridge listens)
    // and then does not turn it on.
    if (QObject* reader = StatusReader(bridge))
        QMetaObject::invokeMethod(reader, "serviceRegistered");
    if (StatusOn() && bridge->dBusConnection().isConnected() && !bridge->isActive())
        bridge->enabledChanged(true);
}

}  // namespace

void Follow() {
    static StatusWatch* watch = nullptr;
    if (!watch && BusEvents::SpiBridge() && QDBusConnection::sessionBus().isConnected())
        watch = new StatusWatch(qApp);
}

}  // namespace ReaderStatus

#include "ReaderStatus.moc"
