#pragma once

// Whether the mouse or keyboard could act on a widget now. Private to platform/.

class QWidget;

// Enabled and shown, and its window not held by a message box or modal dialog (which hold
// their owner's window).
bool AcceptsInput(const QWidget* widget);
