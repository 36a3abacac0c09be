#pragma once

// Picks the font a dialog's template is shown in. Private to platform/.

#include <QByteArray>
#include <QRect>

class DialogFrame;
class QFont;
class QStyle;
struct DialogItemTemplate;
struct DialogTemplate;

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

// The font for the template's controls in `frame`, whose style measures them.
QFont TemplateFont(const DialogTemplate& t, DialogFrame* frame);

// The item's rectangle on the client area: where its control goes and what its text must fit.
QRect PixelRect(const DialogItemTemplate& item);
