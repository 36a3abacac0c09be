/*
 * Turns a constant dialog template into a window of Qt widgets. BuildDialogWindow makes the frame,
 * picks the font, then walks the template's items once in order: each becomes a widget through
 * CreateControl, has its clicks or text updates connected to the dialog, and gets a wrapper in the
 * caller's map if its id is new. Radio groups and spin buttons depend on their neighbours in that
 * order, so the loop carries the open group and the latest single-line edit along. Label ties and
 * stacking need the full set of widgets and come after the loop.
 */
#include "DialogBuilder.h"

#include <QLabel>

#include "Bitmap.h"
#include "Button.h"
#include "DialogTemplate.h"
#include "Edit.h"
#include "FontFit.h"
#include "MenuBuilder.h"
#include "ProgressCtrl.h"
#include "QtAccess.h"
#include "SpinButtonCtrl.h"
#include "widgets/BitmapStatic.h"
#include "widgets/Buttons.h"
#include "widgets/GroupFrame.h"
#include "widgets/LineEdit.h"
#include "widgets/SegmentedProgress.h"
#include "widgets/SpinButton.h"
#include "widgets/TextEdit.h"

namespace {

bool Has(DWORD style, DWORD bit) {
    return (style & bit) != 0;
}

QWidget* CreateControl(const DialogItemTemplate& item, ClientArea* client, const QFont& font) {
    const QString text = QString::fromUtf8(item.text);
    QWidget* w = nullptr;
    switch (item.cls) {
        case ControlClass::Button:
            // The first bit that matches wins, in this order; a button with none of the three
            // becomes a push button.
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
                // An auto-default button takes over the default role while it has the focus; with
                // that off, the template's DefPushButton bit alone decides.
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
                // Always on or always off, never as needed, so the width left for the text does
                // not change as it grows.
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
                // An empty picture gives a null image, so the control still exists and keeps its
                // place. The QImage passed on shares its pixels by reference count and does not
                // depend on the local bitmap, which ends with this block.
                w = new BitmapStatic(picture.IsEmpty() ? QImage() : *ImageOf(picture), client);
                break;
            }
            auto* label = new QLabel(text, client);
            label->setAlignment(
                (Has(item.style, Style::StaticCenter) ? Qt::AlignHCenter : Qt::AlignLeft) |
                Qt::AlignTop);
            // Mouse events go to whatever lies under the label, as if it were not there.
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
    // Every ControlClass value must have set w by now; a new one needs its own case above, or this
    // dereferences null.
    w->setFont(font);
    w->setGeometry(PixelRect(item));
    // An explicit false keeps the control hidden when its parent is shown later.
    w->setVisible(Has(item.style, Style::Visible));
    const bool focusable = item.cls == ControlClass::Edit ||
                           (item.cls == ControlClass::Button && !Has(item.style, Style::GroupBox));
    // Tab stops take the focus by Tab and by click. Edits and real buttons without the bit still
    // take it by click, while group boxes, statics, spin buttons and progress bars take none.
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

// A label names the edit on its row that ends nearest before it, as a reader names an edit
// by the text beside it.
void TieLabelsToEdits(const std::vector<QWidget*>& created) {
    for (QWidget* w : created) {
        auto* label = qobject_cast<QLabel*>(w);
        if (!label || label->text().isEmpty())
            continue;
        const QRect l = label->geometry();
        LineEdit* nearest = nullptr;
        for (QWidget* other : created) {
            auto* edit = qobject_cast<LineEdit*>(other);
            if (!edit)
                continue;
            const QRect e = edit->geometry();
            // The edit must end left of the label, and the label's vertical centre must lie within
            // the edit's height.
            if (e.right() >= l.left() || l.center().y() < e.top() || l.center().y() > e.bottom())
                continue;
            // With edits ending at 40 and 90 before a label at 100, the one ending at 90 wins; on
            // a tie the earlier in the template stays.
            if (!nearest || e.right() > nearest->geometry().right())
                nearest = edit;
        }
        if (nearest)
            label->setBuddy(nearest);
    }
}

}  // namespace

// The caller owns the frame, and the controls are created under its client area. The connections
// have the frame as context and end with it, but they hold `dialog` as a bare pointer, so it must
// outlive the frame.
std::unique_ptr<DialogFrame> BuildDialogWindow(CDialog* dialog, const DialogTemplate& t,
                                               std::map<int, std::unique_ptr<CWnd>>& items) {
    auto frame = std::make_unique<DialogFrame>(dialog);
    // CustomizeWindowHint drops Qt's default title bar buttons, so just the hints named here and
    // below apply.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (t.style & FrameStyle::MinimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (t.style & FrameStyle::ModalFrame)
        flags |= Qt::Dialog;
    frame->setWindowFlags(flags);
    frame->setWindowTitle(QString::fromUtf8(t.caption));

    // Only the template's size is used, not its position: 200 x 100 units give 300 x 163 pixels,
    // 162.5 being rounded up.
    const CRect client = DialogRectToPixels(0, 0, t.cx, t.cy);
    frame->SetClientSize(client.Width(), client.Height());
    if (t.menu)
        BuildMenu(frame.get(), dialog, t.menu);

    // The size is chosen by measuring the template's texts against their rectangles, so it needs
    // no controls and can be settled before the first is made.
    const QFont font = TemplateFont(t, frame.get());
    frame->Client()->setFont(font);

    std::vector<QWidget*> created;
    std::vector<RadioPushButton*> radios;
    // Gives each radio button collected so far the whole group, itself included, and starts an
    // empty one.
    auto closeRadioGroup = [&radios] {
        for (RadioPushButton* r : radios)
            r->SetGroup(QVector<RadioPushButton*>(radios.begin(), radios.end()));
        radios.clear();
    };
    LineEdit* previousEdit = nullptr;
    for (const DialogItemTemplate& item : t.items) {
        QWidget* w = CreateControl(item, frame->Client(), font);
        // The Group bit starts a new group at this control, so the old one closes before the
        // control is added. Radios A (Group), B, C (Group), D become {A, B} and {C, D}.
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
        // A spin button pairs with the latest single-line edit before it in the template; without
        // one it stays unpaired.
        if (auto* spin = qobject_cast<SpinButton*>(w);
            spin && previousEdit && Has(item.style, Style::UpDownAutoBuddy)) {
            spin->SetBuddy(previousEdit, Has(item.style, Style::UpDownArrowKeys));
            if (Has(item.style, Style::UpDownAlignRight)) {
                // Sits at the buddy's right edge; the buddy narrows to make room.
                const QRect b = previousEdit->geometry();
                // b is a copy, so both placements start from the buddy's full width: for a buddy
                // at x 60, 50 wide, and a spin 12 wide, the edit shrinks to 38 and the spin goes
                // to x 98.
                const int width = spin->width();
                previousEdit->setGeometry(b.x(), b.y(), b.width() - width, b.height());
                spin->setGeometry(b.x() + b.width() - width, b.y(), width, b.height());
            }
        }
        // Other controls, multi-line edits among them, leave the remembered edit as it is, so a
        // label may stand between an edit and its spin button.
        previousEdit = qobject_cast<LineEdit*>(w) ? static_cast<LineEdit*>(w) : previousEdit;
        created.push_back(w);
        // Controls with id -1 get no wrapper. For a repeated id the first control keeps the entry;
        // later ones still get a widget and connections.
        if (id != -1 && !items.count(id)) {
            auto wrapper = WrapperFor(item);
            QtAccess::Attach(*wrapper, w);
            items[id] = std::move(wrapper);
        }
    }
    // No Group bit follows the last group, so it is closed here.
    closeRadioGroup();
    // Waits for the loop's end because an edit may come after its label, and spin buttons may have
    // narrowed edits.
    TieLabelsToEdits(created);
    // The first control of the template is on top.
    for (auto it = created.rbegin(); it != created.rend(); ++it) (*it)->raise();

    return frame;
}
