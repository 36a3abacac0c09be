/*
 * Passes accessibility events on to the platform, but sends name changes as D-Bus signals of its
 * own. Deliver tries SendName for those; when it reports false, for want of an AT-SPI bridge, a
 * connection or a valid interface, the event goes to the platform's bridge like the others. The
 * bridge is looked up on each call, not kept.
 */
#include "BusEvents.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qspiaccessiblebridge_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace BusEvents {
namespace {

// The object's path as Qt's bridge names it.
QString PathOf(QAccessibleInterface* iface) {
    return QStringLiteral("/org/a11y/atspi/accessible/") +
           QString::number(QAccessible::uniqueId(iface));
}

// As Qt's bridge sends an object's property change, but with the new name as its data.
bool SendName(QAccessibleEvent* event) {
    QAccessibleInterface* iface = event->accessibleInterface();
    QSpiAccessibleBridge* bridge = SpiBridge();
    if (!iface || !iface->isValid() || !bridge)
        return false;
    const QDBusConnection bus = bridge->dBusConnection();
    if (!bus.isConnected())
        return false;
    QDBusMessage signal = QDBusMessage::createSignal(
        PathOf(iface), QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    QDBusArgument root;
    root.beginStructure();
    root << bus.baseService() << QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"));
    root.endStructure();
    // The order makes up the signature siiv(so): what changed, two zero details, the new name as a
    // variant, then the root reference built above. The name is read at this moment, so it is the
    // current one.
    signal << QStringLiteral("accessible-name") << 0 << 0
           << QVariant::fromValue(QDBusVariant(iface->text(QAccessible::Name)))
           << QVariant::fromValue(root);
    // True means the message was queued, not that a reader got it.
    return bus.send(signal);
}

}  // namespace

QPlatformAccessibility* PlatformBridge() {
    QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
    return platform ? platform->accessibility() : nullptr;
}

QSpiAccessibleBridge* SpiBridge() {
    return dynamic_cast<QSpiAccessibleBridge*>(PlatformBridge());
}

void Deliver(QAccessibleEvent* event) {
    // Returning after a successful send keeps the same change from being told twice.
    if (event->type() == QAccessible::NameChanged && SendName(event))
        return;
    if (QPlatformAccessibility* bridge = PlatformBridge())
        bridge->notifyAccessibilityUpdate(event);
}

}  // namespace BusEvents
