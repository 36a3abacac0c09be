#include "InputGate.h"

#include <QApplication>

#include "platform/widgets/DialogFrame.h"

bool AcceptsInput(const QWidget* widget) {
    if (!widget || !widget->isEnabled() || !widget->isVisible())
        return false;
    if (const auto* frame = qobject_cast<const DialogFrame*>(widget->window());
        frame && frame->IsInputBlocked())
        return false;
    // A modal window elsewhere holds everything outside it, as it holds the mouse.
    const QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal == widget->window();
}
