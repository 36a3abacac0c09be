/*
 * Tells Qt which accessible interface to build for the layer's widgets, chosen by class name. Qt
 * calls Create when an object's interface is first asked for and then keeps the result, so the
 * choice, and with it the role, is made once per object.
 */
#include "AccessibleFactory.h"

#include <QAccessible>

#include "AccessibleEvents.h"
#include "ButtonAccessible.h"
#include "ContainerAccessible.h"
#include "EditAccessible.h"
#include "ProgressAccessible.h"
#include "ReadoutAccessible.h"
#include "SpinAccessible.h"
#include "StatusBarAccessible.h"
#include "platform/widgets/Buttons.h"
#include "platform/widgets/DialogFrame.h"
#include "platform/widgets/GroupFrame.h"
#include "platform/widgets/LineEdit.h"
#include "platform/widgets/ReadoutLabel.h"
#include "platform/widgets/SegmentedProgress.h"
#include "platform/widgets/SpinButton.h"
#include "platform/widgets/StatusBar.h"
#include "platform/widgets/TextEdit.h"

namespace {

// Asked once for each class of an object's class chain, most derived first; null leaves the
// object to Qt's own interfaces.
QAccessibleInterface* Create(const QString& className, QObject* object) {
    // Stands ahead of the widget check, so a ReadoutLabel gets its interface whether or not it is
    // a widget.
    if (className == QLatin1String("ReadoutLabel"))
        return new ReadoutAccessible(static_cast<ReadoutLabel*>(object));
    // The interfaces below are built on a QWidget and the cast that follows is unchecked, so other
    // objects have to leave here.
    if (!object->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (className == QLatin1String("DialogFrame"))
        return new ContainerAccessible(
            w, w->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window);
    if (className == QLatin1String("ClientArea"))
        return new ContainerAccessible(w, QAccessible::Client);
    if (className == QLatin1String("GroupFrame"))
        return new ContainerAccessible(w, QAccessible::Grouping);
    if (className == QLatin1String("PushButton"))
        return new ButtonAccessible(static_cast<PushButton*>(w), QAccessible::PushButton);
    if (className == QLatin1String("RadioPushButton"))
        return new ButtonAccessible(static_cast<RadioPushButton*>(w), QAccessible::RadioButton);
    if (className == QLatin1String("AutoCheckBox"))
        return new ButtonAccessible(static_cast<AutoCheckBox*>(w), QAccessible::CheckBox);
    if (className == QLatin1String("LineEdit") || className == QLatin1String("TextEdit"))
        return new EditAccessible(w);
    if (className == QLatin1String("SpinButton"))
        return new SpinAccessible(static_cast<SpinButton*>(w));
    if (className == QLatin1String("SegmentedProgress"))
        return new ProgressAccessible(static_cast<SegmentedProgress*>(w));
    if (className == QLatin1String("StatusBar"))
        return new StatusBarAccessible(static_cast<StatusBar*>(w));
    // A subclass's own name ends here too: a class derived from StatusBar gets null first, then Qt
    // asks again with the name StatusBar and the test above answers.
    return nullptr;
}

}  // namespace

void InstallAccessibleFactory() {
    // An object whose interface was asked for before this would keep the one it got.
    QAccessible::installFactory(Create);
    AccessibleEvents::Install();
}
