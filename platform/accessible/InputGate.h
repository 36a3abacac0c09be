#pragma once

// Whether the mouse or keyboard could act on a widget now. Private to platform/.

#include <functional>

class QWidget;

// Enabled and shown, and its window not held by a message box or modal dialog (which hold
// their owner's window).
bool AcceptsInput(const QWidget* widget);

// A reader's action, run after the reader's request is answered if the widget still takes
// input then: a box that opened meanwhile refuses it as it refuses the mouse. Refused at once
// where the widget takes no input now; never run once it is gone.
void ActLater(QWidget* widget, std::function<void()> act);
