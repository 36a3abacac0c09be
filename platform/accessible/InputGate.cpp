/*
 * Combines Qt's enabled and visible flags, which already reflect the widget's parents, with the
 * block a DialogFrame may have on its window.
 */
#include "InputGate.h"

#include "platform/widgets/DialogFrame.h"

bool AcceptsInput(const QWidget* widget) {
    if (!widget || !widget->isEnabled() || !widget->isVisible())
        return false;
    const auto* frame = qobject_cast<const DialogFrame*>(widget->window());
    return !frame || !frame->IsInputBlocked();
}
