/*
 * Decides whether a widget takes input, and runs a reader's action from the event loop after
 * asking twice: at the request and just before the action.
 */
#include "InputGate.h"

#include <QTimer>
#include <utility>

#include "platform/widgets/DialogFrame.h"

bool AcceptsInput(const QWidget* widget) {
    if (!widget || !widget->isEnabled() || !widget->isVisible())
        return false;
    const auto* frame = qobject_cast<const DialogFrame*>(widget->window());
    return !frame || !frame->IsInputBlocked();
}

void ActLater(QWidget* widget, std::function<void()> act) {
    if (!AcceptsInput(widget))
        return;
    QTimer::singleShot(0, widget, [widget, act = std::move(act)] {
        if (AcceptsInput(widget))
            act();
    });
}
