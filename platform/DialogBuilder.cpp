#include "DialogBuilder.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFontInfo>
#include <QMenu>
#include <QProxyStyle>
#include <QStyle>
#include <optional>

#include "Bitmap.h"
#include "Button.h"
#include "DialogTemplate.h"
#include "Edit.h"
#include "ProgressCtrl.h"
#include "QtAccess.h"
#include "Services.h"
#include "SpinButtonCtrl.h"
#include "WholeFile.h"
#include "widgets/ControlWidgets.h"

namespace {

QString WithoutMnemonic(const char* text) {
    return QString::fromUtf8(text).remove('&');
}

QRect PixelRect(const DialogItemTemplate& item) {
    const CRect r = DialogRectToPixels(item.x, item.y, item.cx, item.cy);
    return QRect(r.left, r.top, r.Width(), r.Height());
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

namespace {

// Small enough to read at every start; far more than the three templates' lines.
constexpr std::size_t kLargestCache = 64 * 1024;

// One line a template: its key, the fitted size and what was measured at that size.
std::optional<FontFit> CachedFontFit(const QByteArray& key) {
    const FileBytes cache = ReadSmallFile(Services::CachePath().toStdString(), kLargestCache);
    for (const QByteArray& line : QByteArray::fromStdString(cache.bytes).split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 3 && fields[0] == key)
            return FontFit{fields[1].toInt(), true, fields[2]};
    }
    return std::nullopt;
}

void KeepFontFit(const std::string& path, const QByteArray& key, const FontFit& fit) {
    const FileBytes old = ReadSmallFile(path, kLargestCache);
    if (old.status == FileBytes::Refused)
        return;  // not ours to replace
    QByteArray kept;
    for (const QByteArray& line : QByteArray::fromStdString(old.bytes).split('\n'))
        if (!line.isEmpty() && !line.startsWith(key + ' '))
            kept += line + '\n';
    kept += key + ' ' + QByteArray::number(fit.px) + ' ' + fit.digest + '\n';
    ReplaceFile(path, kept.toStdString());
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

QWidget* CreateControl(const DialogItemTemplate& item, ClientArea* client, const QFont& font) {
    const QString text = QString::fromUtf8(item.text);
    QWidget* w = nullptr;
    switch (item.cls) {
        case ControlClass::Button:
            if (Has(item.style, Style::GroupBox)) {
                w = new GroupFrame(text, client);
            } else if (Has(item.style, Style::AutoCheckBox)) {
                w = new AutoCheckBox(client);
                static_cast<AutoCheckBox*>(w)->setText(text);
            } else if (Has(item.style, Style::AutoRadioButton)) {
                w = new RadioPushButton(client);
                static_cast<RadioPushButton*>(w)->setText(text);
            } else {
                auto* button = new PushButton(text, client);
                button->setAutoDefault(false);
                button->setDefault(Has(item.style, Style::DefPushButton));
                w = button;
            }
            break;
        case ControlClass::Edit: {
            if (Has(item.style, Style::Multiline)) {
                auto* edit = new TextEdit(client, Has(item.style, Style::WantReturn));
                edit->SetText(text);
                edit->setReadOnly(Has(item.style, Style::ReadOnly));
                if (!Has(item.style, Style::Border))
                    edit->setFrameShape(QFrame::NoFrame);
                edit->setVerticalScrollBarPolicy(Has(item.style, Style::VScroll)
                                                     ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
                w = edit;
                break;
            }
            auto* edit = new LineEdit(client);
            edit->setText(text);
            edit->setFrame(Has(item.style, Style::Border));
            edit->setReadOnly(Has(item.style, Style::ReadOnly));
            edit->setAlignment(Has(item.exStyle, ExStyle::Right)
                                   ? Qt::AlignRight | Qt::AlignVCenter
                                   : Qt::AlignLeft | Qt::AlignVCenter);
            edit->setTextMargins(0, 0, 0, 0);
            w = edit;
            break;
        }
        case ControlClass::Static: {
            if (Has(item.style, Style::StaticBitmap)) {
                CBitmap picture;
                picture.LoadBitmap(UINT(item.resource));
                w = new BitmapStatic(picture.IsEmpty() ? QImage() : *ImageOf(picture), client);
                break;
            }
            auto* label = new QLabel(text, client);
            label->setAlignment(
                (Has(item.style, Style::StaticCenter) ? Qt::AlignHCenter : Qt::AlignLeft) |
                Qt::AlignTop);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            w = label;
            break;
        }
        case ControlClass::UpDown:
            w = new SpinButton(client);
            break;
        case ControlClass::Progress:
            w = new SegmentedProgress(client);
            break;
    }
    w->setFont(font);
    w->setGeometry(PixelRect(item));
    w->setVisible(Has(item.style, Style::Visible));
    const bool focusable = item.cls == ControlClass::Edit ||
                           (item.cls == ControlClass::Button && !Has(item.style, Style::GroupBox));
    w->setFocusPolicy(Has(item.style, Style::TabStop) ? Qt::StrongFocus
                      : focusable                     ? Qt::ClickFocus
                                                      : Qt::NoFocus);
    return w;
}

std::unique_ptr<CWnd> WrapperFor(const DialogItemTemplate& item) {
    switch (item.cls) {
        case ControlClass::Button:
            return std::make_unique<CButton>();
        case ControlClass::Edit:
            return std::make_unique<CEdit>();
        case ControlClass::UpDown:
            return std::make_unique<CSpinButtonCtrl>();
        case ControlClass::Progress:
            return std::make_unique<CProgressCtrl>();
        case ControlClass::Static:
            break;
    }
    return std::make_unique<CWnd>();
}

// Fusion's bar with the rest after a separator at its right end, as Motif's was: one bar
// keeps Alt mnemonics and Left and Right across every menu, wrapping, as Qt does them.
class RightEndMenuStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DrawMenuBarSeparator)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle* RightEndStyle() {
    // Built once and kept: widgets do not own the style they are given.
    static QStyle* const style = new RightEndMenuStyle(QApplication::style()->name());
    return style;
}

void BuildMenu(DialogFrame* frame, CDialog* dialog, int menuId) {
    const MenuTemplate* menu = FindMenuTemplate(menuId);
    if (!menu)
        return;
    auto* bar = new QMenuBar(frame);
    bool atRightEnd = false;
    for (const PopupMenuTemplate& popup : menu->popups) {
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
                if (!frame->IsInputBlocked())
                    QtAccess::Command(*dialog, command, 0, false);
            });
        }
    }
    frame->SetMenuBar(bar);
}

}  // namespace

std::unique_ptr<DialogFrame> BuildDialogWindow(CDialog* dialog, const DialogTemplate& t,
                                               std::map<int, std::unique_ptr<CWnd>>& items) {
    auto frame = std::make_unique<DialogFrame>(dialog);
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (t.style & FrameStyle::MinimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (t.style & FrameStyle::ModalFrame)
        flags |= Qt::Dialog;
    frame->setWindowFlags(flags);
    frame->setWindowTitle(QString::fromUtf8(t.caption));

    const CRect client = DialogRectToPixels(0, 0, t.cx, t.cy);
    frame->SetClientSize(client.Width(), client.Height());
    if (t.menu)
        BuildMenu(frame.get(), dialog, t.menu);

    const QFont font = TemplateFont(t, frame.get());
    frame->Client()->setFont(font);

    std::vector<QWidget*> created;
    std::vector<RadioPushButton*> radios;
    auto closeRadioGroup = [&radios] {
        for (RadioPushButton* r : radios)
            r->SetGroup(QVector<RadioPushButton*>(radios.begin(), radios.end()));
        radios.clear();
    };
    LineEdit* previousEdit = nullptr;
    for (const DialogItemTemplate& item : t.items) {
        QWidget* w = CreateControl(item, frame->Client(), font);
        if (Has(item.style, Style::Group))
            closeRadioGroup();
        if (auto* radio = qobject_cast<RadioPushButton*>(w))
            radios.push_back(radio);
        const int id = item.id;
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            QObject::connect(button, &QAbstractButton::clicked, frame.get(), [dialog, id] {
                QtAccess::Command(*dialog, UINT(id), BN_CLICKED, true);
            });
        if (auto* edit = qobject_cast<LineEdit*>(w)) {
            QObject::connect(edit, &LineEdit::updated, frame.get(), [dialog, id] {
                QtAccess::Command(*dialog, UINT(id), EN_UPDATE, true);
            });
        }
        if (auto* spin = qobject_cast<SpinButton*>(w);
            spin && previousEdit && Has(item.style, Style::UpDownAutoBuddy)) {
            spin->SetBuddy(previousEdit, Has(item.style, Style::UpDownArrowKeys));
            if (Has(item.style, Style::UpDownAlignRight)) {
                // Sits at the buddy's right edge; the buddy narrows to make room.
                const QRect b = previousEdit->geometry();
                const int width = spin->width();
                previousEdit->setGeometry(b.x(), b.y(), b.width() - width, b.height());
                spin->setGeometry(b.x() + b.width() - width, b.y(), width, b.height());
            }
        }
        previousEdit = qobject_cast<LineEdit*>(w) ? static_cast<LineEdit*>(w) : previousEdit;
        created.push_back(w);
        if (id != -1 && !items.count(id)) {
            auto wrapper = WrapperFor(item);
            QtAccess::Attach(*wrapper, w);
            items[id] = std::move(wrapper);
        }
    }
    closeRadioGroup();
    // The first control of the template is on top.
    for (auto it = created.rbegin(); it != created.rend(); ++it) (*it)->raise();

    return frame;
}
