#pragma once

// Builds a dialog's window from its template. Private to platform/.

#include <map>
#include <memory>

#include "widgets/DialogFrame.h"

class CDialog;
class CWnd;
struct DialogTemplate;

// The frame with its menu and controls, converted from dialog units; a wrapper for each
// control with an id goes into `items`. Controls report to `dialog`.
std::unique_ptr<DialogFrame> BuildDialogWindow(CDialog* dialog, const DialogTemplate& t,
                                               std::map<int, std::unique_ptr<CWnd>>& items);
