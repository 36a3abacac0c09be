#pragma once

// Events on their way to the desktop's accessibility bus. Qt 6.4 sends a changed name with the
// object where the new name belongs, so Orca drops it ("bad content sent to speak()") and a
// button whose caption changes, START to STOP, says nothing. Here a name change goes out
// with the name; every other event goes to Qt's bridge as before. Private to platform/.

class QAccessibleEvent;
class QPlatformAccessibility;
class QSpiAccessibleBridge;

namespace BusEvents {

// The platform's accessibility, and it as Qt's AT-SPI bridge where it is one.
QPlatformAccessibility* PlatformBridge();
QSpiAccessibleBridge* SpiBridge();

// Hands the event to the bridge.
void Deliver(QAccessibleEvent* event);

}  // namespace BusEvents
