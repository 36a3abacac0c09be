// The desktop's notification server as tests need it: on the session bus it owns
// org.freedesktop.Notifications, answers Notify with numbers from 41 on and CloseNotification,
// and gives the calls it took, one line each, to io.github.vantick.Test.Calls.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QVariantMap>

namespace {

// Renders one argument as text: strings in quotes, string lists in brackets, maps in braces. A map
// comes out sorted by key, whatever order the sender used, so the text is stable.
QString Describe(const QVariant& v) {
    // Qt hands over containers it has not unpacked as a QDBusArgument. Other signatures than a{sv}
    // are shown as "?" and the signature.
    if (v.userType() == qMetaTypeId<QDBusArgument>()) {
        const auto arg = v.value<QDBusArgument>();
        if (arg.currentSignature() == QLatin1String("a{sv}")) {
            QStringList entries;
            const auto map = qdbus_cast<QVariantMap>(arg);
            for (auto it = map.begin(); it != map.end(); ++it)
                entries << it.key() + "=" + Describe(it.value());
            return "{" + entries.join(' ') + "}";
        }
        return "?" + arg.currentSignature();
    }
    if (v.userType() == QMetaType::QStringList) {
        QStringList items;
        for (const QString& s : v.toStringList()) items << Describe(s);
        return "[" + items.join(' ') + "]";
    }
    if (v.userType() == QMetaType::QString)
        return '"' + v.toString() + '"';
    return v.toString();
}

// Takes the raw messages for its path, so it needs no declared interface; introspection returns
// nothing.
class Server : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& call, const QDBusConnection& bus) override {
        // Answered before the logging below, so asking for the log does not add to it.
        if (call.member() == QLatin1String("Calls"))
            return bus.send(call.createReply(m_calls));
        QStringList args;
        for (const QVariant& a : call.arguments()) args << Describe(a);
        // A first Notify gives a line that starts with the member and its signature and ends in "
        // -> 41".
        QString line = call.member() + "(" + call.signature() + ") " + args.join(' ');
        if (call.member() == QLatin1String("Notify")) {
            const uint id = m_nextId++;
            m_calls << line + " -> " + QString::number(id);
            return bus.send(call.createReply(QVariant::fromValue(id)));
        }
        // Members other than Notify are logged and get an empty reply, so no caller waits for a
        // timeout.
        m_calls << line;
        return bus.send(call.createReply());
    }

private:
    QStringList m_calls;
    uint m_nextId = 41;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Server server;
    // The object is registered before the name: whoever sees the name appear can call it at once.
    // Without either, the process ends with 1.
    if (!bus.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &server) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications")))
        return 1;
    return app.exec();
}
