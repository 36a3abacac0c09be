#include "Dialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include "Bitmap.h"
#include "Button.h"
#include "DialogTemplate.h"
#include "Edit.h"
#include "PixelCopy.h"
#include "ProgressCtrl.h"
#include "QtAccess.h"
#include "SpinButtonCtrl.h"
#include "WinApp.h"
#include "widgets/ControlWidgets.h"
#include "widgets/DialogFrame.h"

namespace {

// Not constexpr: pointers to virtual members are not constant expressions here.
const MsgMapEntry kDialogEntries[] = {
    OnCommand(IDOK, &CDialog::OnOK),
    OnCommand(IDCANCEL, &CDialog::OnCancel),
};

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

bool TextFits(const DialogItemTemplate& item, const QFontMetrics& fm, const QStyle* style) {
    if (item.cls != ControlClass::Button && item.cls != ControlClass::Static)
        return true;
    const QString text = WithoutMnemonic(item.text);
    if (text.isEmpty())
        return true;
    const QStringList lines = text.split('\n');
    const QRect r = PixelRect(item);
    for (const QString& line : lines)
        if (fm.horizontalAdvance(line) + TextAllowance(item, style) > r.width())
            return false;
    return fm.height() + (lines.size() - 1) * fm.lineSpacing() <= r.height();
}

// The desktop's sans serif at the largest size, up to the template's 8 points at 96 dpi,
// at which every text of the template fits its rectangle.
QFont TemplateFont(const DialogTemplate& t, const QStyle* style) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    const int largest = (t.fontPoints * 96 + 36) / 72;
    for (int px = largest; px >= 7; --px) {
        font.setPixelSize(px);
        const QFontMetrics fm(font);
        bool fits = true;
        for (const DialogItemTemplate& item : t.items) fits = fits && TextFits(item, fm, style);
        if (fits)
            break;
    }
    return font;
}

}  // namespace

const MessageMap CDialog::kMessageMap{nullptr, kDialogEntries};

// ---- the frame and its client area ----

ClientArea::ClientArea(CDialog* owner, QWidget* parent) : QWidget(parent), m_owner(owner) {}

void ClientArea::Blit(int x, int y, const QImage& source, int sx, int sy, int w, int h) {
    if (m_surface.size() != size()) {
        m_surface = QImage(size(), QImage::Format_RGB32);
        m_surface.fill(Qt::black);
        m_drawn = QRegion();
    }
    const PixelCopy copy = PixelCopy::Clip(m_surface, x, y, w, h, source, sx, sy);
    if (copy.IsEmpty())
        return;
    const QRect target(copy.x, copy.y, copy.w, copy.h);
    const bool reachesNew = !IsDrawn(target);
    if (!copy.Run(m_surface, source) && !reachesNew)
        return;
    if (reachesNew)
        m_drawn += target;
    update(target);
}

// A copy may overlap earlier ones and still reach parts never drawn. Most copies repeat an
// earlier one exactly: that case is answered without building a region.
bool ClientArea::IsDrawn(const QRect& r) const {
    for (const QRect& drawn : m_drawn)
        if (drawn.contains(r))
            return true;
    return QRegion(r).subtracted(m_drawn).isEmpty();
}

void ClientArea::PaintSurface(QPainter& painter, const QRegion& region) {
    const QRegion visible = m_drawn.intersected(region);
    if (visible.isEmpty())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setClipRegion(visible);
    painter.drawImage(0, 0, m_surface);
}

void ClientArea::paintEvent(QPaintEvent* event) {
    if (!QtAccess::Paint(*m_owner))
        return;
    QPainter painter(this);
    PaintSurface(painter, event->region());
}

DialogFrame::DialogFrame(CDialog* owner)
    : QWidget(nullptr), m_owner(owner), m_client(new ClientArea(owner, this)) {
    qApp->installEventFilter(this);
}

DialogFrame::~DialogFrame() {
    qApp->removeEventFilter(this);
}

void DialogFrame::SetMenuBar(QMenuBar* bar) {
    m_menuBar = bar;
    SetClientSize(m_client->width(), m_client->height());
}

void DialogFrame::SetClientSize(int width, int height) {
    const int menuHeight = m_menuBar ? m_menuBar->sizeHint().height() : 0;
    if (m_menuBar)
        m_menuBar->setGeometry(0, 0, width, menuHeight);
    m_client->setGeometry(0, menuHeight, width, height);
    setFixedSize(width, menuHeight + height);
}

void DialogFrame::BlockInput(bool block) {
    m_inputBlocked = block;
    // A menu left open would keep the pointer to itself.
    QWidget* popup = QApplication::activePopupWidget();
    while (block && popup && Holds(popup) && popup->close())
        popup = QApplication::activePopupWidget();
}

// This window, a widget in it, or a menu opened from it.
bool DialogFrame::Holds(const QObject* object) const {
    if (object == windowHandle())
        return true;
    if (!object->isWidgetType())
        return false;
    for (auto* w = static_cast<const QWidget*>(object); w; w = w->parentWidget())
        if (w == this)
            return true;
    return false;
}

void DialogFrame::closeEvent(QCloseEvent* event) {
    // The dialog decides; a disabled window, under a modal box, closes nothing.
    event->ignore();
    if (!m_inputBlocked)
        QtAccess::Close(*m_owner);
}

// A dialog keeps its size: a maximise or full-screen request from the desktop is undone.
void DialogFrame::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    const Qt::WindowStates grown = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (event->type() == QEvent::WindowStateChange && (windowState() & grown))
        setWindowState(windowState() & ~grown);
}

namespace {
UINT VirtualKey(int key) {
    switch (key) {
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_F1:
            return VK_F1;
        case Qt::Key_Tab:
            return VK_TAB;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Down:
            return VK_DOWN;
        default:
            return key >= 0x20 && key < 0x7F ? UINT(key) : 0;
    }
}

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::NativeGesture:
        case QEvent::Enter:
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            return true;
        default:
            return false;
    }
}

QList<QAction*> MenusOf(const QMenuBar* bar) {
    QList<QAction*> menus;
    for (QAction* a : bar->actions())
        if (a->menu() && a->isVisible() && a->isEnabled())
            menus.append(a);
    return menus;
}
}  // namespace

// An open menu forwards Left and Right to its bar. The bar in the corner and the main bar
// wrap into each other, as the menus of one bar do.
bool DialogFrame::MoveAcrossMenuBars(QObject* watched, const QKeyEvent* key) {
    QMenuBar* corner =
        m_menuBar ? qobject_cast<QMenuBar*>(m_menuBar->cornerWidget(Qt::TopRightCorner)) : nullptr;
    if (!corner || (watched != m_menuBar && watched != corner) ||
        (key->modifiers() & ~Qt::KeypadModifier))
        return false;
    const int step = key->key() == Qt::Key_Right ? 1 : key->key() == Qt::Key_Left ? -1 : 0;
    auto* bar = static_cast<QMenuBar*>(watched);
    QAction* current = bar->activeAction();
    if (!step || !current || !current->menu() || !current->menu()->isVisible())
        return false;
    const QList<QAction*> own = MenusOf(bar);
    const qsizetype next = own.indexOf(current) + step;
    if (next >= 0 && next < own.size())
        return false;
    QMenuBar* otherBar = bar == corner ? m_menuBar : corner;
    const QList<QAction*> other = MenusOf(otherBar);
    if (other.isEmpty())
        return false;
    current->menu()->hide();
    otherBar->setActiveAction(step > 0 ? other.front() : other.back());
    return true;
}

bool DialogFrame::eventFilter(QObject* watched, QEvent* event) {
    if (m_inputBlocked) {
        if (!IsUserInput(event->type()) || !Holds(watched))
            return false;
        // Accepted: no parent gets it and no shortcut is looked for.
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    if (MoveAcrossMenuBars(watched, static_cast<const QKeyEvent*>(event)))
        return true;
    // Once per key press: where it is first delivered.
    QWidget* focus = QApplication::focusWidget();
    if (!(watched == focus || (!focus && watched == this)))
        return false;
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != this)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
        return false;
    if (key->key() == Qt::Key_F1 && (key->modifiers() & Qt::ShiftModifier))
        return false;
    MSG msg{WM_KEYDOWN, VirtualKey(key->key())};
    return msg.wParam != 0 && m_owner->PreTranslateMessage(&msg);
}

void SetTransientOwner(QWidget* window, const QWidget* owner) {
    window->winId();
    if (QWindow* handle = window->windowHandle())
        handle->setTransientParent(owner->window()->windowHandle());
}

namespace {
// A modal dialog opens centred on its owner, within the owner's screen.
void PlaceOverOwner(QWidget* frame, const QWidget* owner) {
    SetTransientOwner(frame, owner);
    QRect r(QPoint(), frame->size());
    r.moveCenter(owner->window()->frameGeometry().center());
    if (const QScreen* screen = owner->screen()) {
        const QRect area = screen->availableGeometry();
        r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() + 1 - r.width())));
        r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() + 1 - r.height())));
    }
    frame->move(r.topLeft());
}
}  // namespace

// ---- CDialog ----

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
    Detach();
    m_items.clear();
}

namespace {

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
    AfxSetDlgCtrlId(w, item.id);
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

void BuildMenu(DialogFrame* frame, CDialog* dialog, int menuId) {
    const MenuTemplate* menu = FindMenuTemplate(menuId);
    if (!menu)
        return;
    auto* bar = new QMenuBar(frame);
    QMenuBar* rightBar = nullptr;
    for (const PopupMenuTemplate& popup : menu->popups) {
        QMenuBar* target = bar;
        if (popup.rightAligned) {
            // The rest of the bar's menus stand at its right end.
            if (!rightBar) {
                rightBar = new QMenuBar(bar);
                bar->setCornerWidget(rightBar, Qt::TopRightCorner);
            }
            target = rightBar;
        }
        QMenu* qmenu = target->addMenu(QString::fromUtf8(popup.text));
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

bool CDialog::CreateFromTemplate() {
    if (HasWindow())
        return false;
    m_template = FindDialogTemplate(int(m_templateId));
    if (!m_template)
        return false;
    m_ended = false;
    m_result = -1;
    m_items.clear();

    auto frame = std::make_unique<DialogFrame>(this);
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (m_template->style & FrameStyle::MinimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (m_template->style & FrameStyle::ModalFrame)
        flags |= Qt::Dialog;
    frame->setWindowFlags(flags);
    frame->setWindowTitle(QString::fromUtf8(m_template->caption));

    const CRect client = DialogRectToPixels(0, 0, m_template->cx, m_template->cy);
    frame->SetClientSize(client.Width(), client.Height());
    if (m_template->menu)
        BuildMenu(frame.get(), this, m_template->menu);

    const QFont font = TemplateFont(*m_template, frame->style());
    frame->Client()->setFont(font);

    std::vector<QWidget*> created;
    std::vector<RadioPushButton*> radios;
    auto closeRadioGroup = [&radios] {
        for (RadioPushButton* r : radios)
            r->SetGroup(QVector<RadioPushButton*>(radios.begin(), radios.end()));
        radios.clear();
    };
    LineEdit* previousEdit = nullptr;
    for (const DialogItemTemplate& item : m_template->items) {
        QWidget* w = CreateControl(item, frame->Client(), font);
        if (Has(item.style, Style::Group))
            closeRadioGroup();
        if (auto* radio = qobject_cast<RadioPushButton*>(w))
            radios.push_back(radio);
        const int id = item.id;
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            QObject::connect(button, &QAbstractButton::clicked, frame.get(),
                             [this, id] { HandleCommand(UINT(id), BN_CLICKED, true); });
        if (auto* edit = qobject_cast<LineEdit*>(w)) {
            QObject::connect(edit, &LineEdit::updated, frame.get(),
                             [this, id] { HandleCommand(UINT(id), EN_UPDATE, true); });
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
        if (id != -1 && !m_items.count(id)) {
            auto wrapper = WrapperFor(item);
            QtAccess::Attach(*wrapper, w);
            m_items[id] = std::move(wrapper);
        }
    }
    closeRadioGroup();
    // The first control of the template is on top.
    for (auto it = created.rbegin(); it != created.rend(); ++it) (*it)->raise();

    Attach(frame.get());
    m_frame = std::move(frame);
    return true;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_templateId = templateId;
    m_pParentWnd = parent;
    if (!CreateFromTemplate())
        return FALSE;
    // TRUE: the focus goes to the first enabled tab stop in template order.
    if (OnInitDialog() && HasWindow()) {
        for (const DialogItemTemplate& item : m_template->items) {
            CWnd* control = Has(item.style, Style::TabStop) ? GetDlgItem(item.id) : nullptr;
            if (control && control->IsWindowEnabled()) {
                control->SetFocus();
                break;
            }
        }
    }
    return TRUE;
}

int CDialog::DoModal() {
    if (!Create(m_templateId, m_pParentWnd))
        return -1;
    CWnd* owner = m_pParentWnd;
    if (!owner && AfxGetApp() && AfxGetApp()->m_pMainWnd != this)
        owner = AfxGetApp()->m_pMainWnd;
    const bool disableOwner = owner && owner->IsWindowEnabled();
    if (disableOwner)
        owner->EnableWindow(FALSE);
    if (!m_ended && HasWindow()) {
        if (owner && owner->HasWindow() && !GetWidget()->isVisible())
            PlaceOverOwner(GetWidget(), owner->GetWidget());
        if (!GetWidget()->isVisible())
            GetWidget()->show();
        QEventLoop loop;
        m_loop = &loop;
        loop.exec();
        m_loop = nullptr;
    }
    if (disableOwner)
        owner->EnableWindow(TRUE);
    if (HasWindow())
        GetWidget()->hide();
    DestroyWindow();
    m_frame.reset();
    return m_result;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result) {
    m_result = result;
    m_ended = true;
    if (m_loop)
        m_loop->quit();
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN)
        return FALSE;
    switch (msg->wParam) {
        case VK_ESCAPE:
            HandleCommand(IDCANCEL, 0, false);
            return TRUE;
        case VK_F1:
            HandleCommand(ID_HELP, 0, false);
            return TRUE;
        case VK_RETURN: {
            if (auto* text = qobject_cast<TextEdit*>(QApplication::focusWidget());
                text && text->KeepsEnter())
                return FALSE;
            auto* button = qobject_cast<PushButton*>(QApplication::focusWidget());
            if (button && button->window() == GetWidget())
                button->click();
            else
                HandleCommand(IDOK, 0, false);
            return TRUE;
        }
        default:
            return FALSE;
    }
}

// Destroying the window ends the dialog's modal loop; the main window's end ends the program.
// The widgets themselves go when no handler of theirs can still be running: at the end of
// DoModal, or with the dialog object.
void CDialog::OnWindowDestroyed() {
    m_items.clear();
    if (m_frame)
        qApp->removeEventFilter(m_frame.get());
    EndDialog(m_result);
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
}

CWnd* CDialog::GetDlgItem(int id) const {
    auto it = m_items.find(id);
    return it == m_items.end() || !it->second->HasWindow() ? nullptr : it->second.get();
}

void CDialog::HandleCommand(UINT id, UINT code, bool fromControl) {
    // Notifications raised by a data exchange itself are not for the handlers.
    if (fromControl && IsExchangingData())
        return;
    if (DispatchCommand(id, code))
        return;
    if (CWinApp* app = AfxGetApp(); app && code == 0)
        app->DispatchCommand(id, code);
}

void CDialog::HandleClose() {
    HandleCommand(IDCANCEL, 0, false);
}

bool CDialog::HandlePaint() {
    m_paintDefault = false;
    const UINT previous = std::exchange(m_currentMessage, WM_PAINT);
    if (!DispatchPaint())
        DefaultPaint();
    m_currentMessage = previous;
    return m_paintDefault;
}

void QtAccess::Command(CDialog& dialog, UINT id, UINT code, bool fromControl) {
    dialog.HandleCommand(id, code, fromControl);
}

void QtAccess::Close(CDialog& dialog) {
    dialog.HandleClose();
}

bool QtAccess::Paint(CDialog& dialog) {
    return dialog.HandlePaint();
}
