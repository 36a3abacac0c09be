#pragma once

// Builds a dialog's window from its template. Private to platform/.

#include <QByteArray>
#include <map>
#include <memory>

#include "widgets/DialogFrame.h"

class CDialog;
class CWnd;
class QFont;
class QStyle;
struct DialogTemplate;

// The frame with its menu and controls, converted from dialog units; a wrapper for each
// control with an id goes into `items`. Controls report to `dialog`.
std::unique_ptr<DialogFrame> BuildDialogWindow(CDialog* dialog, const DialogTemplate& t,
                                               std::map<int, std::unique_ptr<CWnd>>& items);

// A template's texts measured in one font: whether every text fits its rectangle, and a
// digest of the font and of every measurement. The fitted size is kept between starts
// (Services::CachePath) under the template's key, and stands while the digest stays the same.
struct FontFit {
    int px = 0;
    bool fits = false;
    QByteArray digest;
};
QByteArray FontFitKey(const DialogTemplate& t);
FontFit MeasureFontFit(const DialogTemplate& t, const QFont& font, const QStyle* style);
