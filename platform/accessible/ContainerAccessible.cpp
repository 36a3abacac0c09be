/*
 * Presents a widget that holds others, with a filtered list of its children. childCount, child and
 * indexOfChild each build that list anew through Children, so their numbering agrees as long as
 * the widget's children stay the same between calls.
 */
#include "ContainerAccessible.h"

#include "platform/widgets/DialogFrame.h"
#include "platform/widgets/GroupFrame.h"
#include "platform/widgets/ReadoutLabel.h"
#include "platform/widgets/SpinButton.h"

ContainerAccessible::ContainerAccessible(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role) {}

QString ContainerAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        if (const auto* group = qobject_cast<const GroupFrame*>(widget()))
            return group->Title();
    return QAccessibleWidget::text(t);
}

QObjectList ContainerAccessible::Children() const {
    // Hidden widgets stay in, since visibility is not tested. The order is that of the QObject
    // children, which raising a widget changes.
    QObjectList shown;
    for (QObject* child : widget()->children()) {
        if (qobject_cast<ReadoutLabel*>(child)) {
            shown.push_back(child);
            continue;
        }
        const auto* w = qobject_cast<const QWidget*>(child);
        if (!w || w->isWindow() || qobject_cast<const SurfaceView*>(w))
            continue;
        // Only the title counts: an accessible name set on an untitled group does not bring it
        // back.
        if (const auto* group = qobject_cast<const GroupFrame*>(w);
            group && group->Title().isEmpty())
            continue;
        // Its buddy is the spin button; the arrows are the mouse's way to its actions.
        if (const auto* spin = qobject_cast<const SpinButton*>(w); spin && spin->Buddy())
            continue;
        shown.push_back(child);
    }
    return shown;
}

int ContainerAccessible::childCount() const {
    return int(Children().size());
}

QAccessibleInterface* ContainerAccessible::child(int index) const {
    const QObjectList children = Children();
    return index >= 0 && index < children.size()
               ? QAccessible::queryAccessibleInterface(children[index])
               : nullptr;
}

// Gives -1 also for a child the filter drops: with an edit, its buddied spin button and a push
// button, in that order, the push button is 1 and the spin button -1.
int ContainerAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child ? int(Children().indexOf(child->object())) : -1;
}
