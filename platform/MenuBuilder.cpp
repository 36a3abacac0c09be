/*
 * Turns a menu template into a QMenuBar whose actions send their command numbers to the dialog.
 */
#include "MenuBuilder.h"

#include <QMenu>
#include <QMenuBar>

#include "DialogTemplate.h"
#include "QtAccess.h"
#include "RightEndMenuStyle.h"
#include "widgets/DialogFrame.h"

void BuildMenu(DialogFrame* frame, CDialog* dialog, int menuId) {
    const MenuTemplate* menu = FindMenuTemplate(menuId);
    if (!menu)
        return;
    auto* bar = new QMenuBar(frame);
    bool atRightEnd = false;
    for (const PopupMenuTemplate& popup : menu->popups) {
        // Only the first right-aligned popup adds the separator, which under this style pushes
        // what follows to the right end. Later popups land there too, whatever their own flag.
        if (popup.rightAligned && !atRightEnd) {
            bar->setStyle(RightEndStyle());
            bar->addSeparator();
            atRightEnd = true;
        }
        QMenu* qmenu = bar->addMenu(QString::fromUtf8(popup.text));
        for (const MenuItemTemplate& item : popup.items) {
            if (!item.text) {
                qmenu->addSeparator();
                continue;
            }
            QAction* action = qmenu->addAction(QString::fromUtf8(item.text));
            const UINT command = item.command;
            QObject::connect(action, &QAction::triggered, frame, [frame, dialog, command] {
                // Asked at each trigger, not when the menu is built. The dialog is a plain pointer
                // here, so it must outlive the frame's connections.
                if (!frame->IsInputBlocked())
                    QtAccess::Command(*dialog, command, 0, false);
            });
        }
    }
    frame->SetMenuBar(bar);
}
