#include "FontFit.h"

#include <QCryptographicHash>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStyle>
#include <optional>

#include "DialogTemplate.h"
#include "FontFitCache.h"
#include "Services.h"
#include "widgets/DialogFrame.h"

namespace {

QString WithoutMnemonic(const char* text) {
    return QString::fromUtf8(text).remove('&');
}

bool Has(DWORD style, DWORD bit) {
    return (style & bit) != 0;
}

// Room a control needs beside its text.
int TextAllowance(const DialogItemTemplate& item, const QStyle* style) {
    if (item.cls == ControlClass::Button) {
        if (Has(item.style, Style::AutoCheckBox))
            return style->pixelMetric(QStyle::PM_IndicatorWidth) +
                   style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
        if (Has(item.style, Style::GroupBox))
            return 12;
        return 8;
    }
    return 0;
}

}  // namespace

QRect PixelRect(const DialogItemTemplate& item) {
    const CRect r = DialogRectToPixels(item.x, item.y, item.cx, item.cy);
    return QRect(r.left, r.top, r.Width(), r.Height());
}

QByteArray FontFitKey(const DialogTemplate& t) {
    QCryptographicHash hash(QCryptographicHash::Md5);
    auto add = [&hash](int v) {
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&v), sizeof v));
    };
    add(t.fontPoints);
    for (const DialogItemTemplate& item : t.items) {
        for (int v :
             {int(item.cls), int(item.style), int(item.exStyle), item.x, item.y, item.cx, item.cy})
            add(v);
        hash.addData(QByteArrayView(item.text ? item.text : ""));
        add(0);
    }
    return hash.result().toHex();
}

FontFit MeasureFontFit(const DialogTemplate& t, const QFont& font, const QStyle* style) {
    const QFontMetrics fm(font);
    const QFontInfo info(font);
    QCryptographicHash digest(QCryptographicHash::Md5);
    auto add = [&digest](int v) {
        digest.addData(QByteArrayView(reinterpret_cast<const char*>(&v), sizeof v));
    };
    digest.addData((info.family() + QChar(0) + info.styleName()).toUtf8());
    add(fm.height());
    add(fm.lineSpacing());
    FontFit fit{font.pixelSize(), true, {}};
    for (const DialogItemTemplate& item : t.items) {
        if (item.cls != ControlClass::Button && item.cls != ControlClass::Static)
            continue;
        const QString text = WithoutMnemonic(item.text);
        if (text.isEmpty())
            continue;
        const QStringList lines = text.split('\n');
        const QRect r = PixelRect(item);
        for (const QString& line : lines) {
            const int width = fm.horizontalAdvance(line) + TextAllowance(item, style);
            add(width);
            fit.fits = fit.fits && width <= r.width();
        }
        fit.fits = fit.fits && fm.height() + (lines.size() - 1) * fm.lineSpacing() <= r.height();
    }
    add(fit.fits);
    fit.digest = digest.result().toHex();
    return fit;
}

// The desktop's sans serif at the largest size, up to the template's 8 points at 96 dpi,
// at which every text of the template fits its rectangle. A size fitted on an earlier start
// stands while the texts measure the same at it, so the larger sizes are not loaded again.
// A new fit is kept once the window shows: the file's sync is no part of a start.
QFont TemplateFont(const DialogTemplate& t, DialogFrame* frame) {
    const QStyle* style = frame->style();
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    const int largest = (t.fontPoints * 96 + 36) / 72;
    const QByteArray key = FontFitKey(t);
    if (const std::optional<FontFit> cached = CachedFontFit(key);
        cached && cached->px >= 7 && cached->px <= largest) {
        font.setPixelSize(cached->px);
        if (MeasureFontFit(t, font, style).digest == cached->digest)
            return font;
    }
    FontFit fit;
    for (int px = largest; px >= 7; --px) {
        font.setPixelSize(px);
        fit = MeasureFontFit(t, font, style);
        if (fit.fits)
            break;
    }
    frame->AfterFirstPaint(
        [path = Services::CachePath().toStdString(), key, fit] { KeepFontFit(path, key, fit); });
    return font;
}
