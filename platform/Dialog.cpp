#include "Dialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <vector>

#include "DialogBuilder.h"
#include "DialogTemplate.h"
#include "Profile.h"
#include "QtAccess.h"
#include "Signals.h"
#include "TickSource.h"
#include "WinApp.h"
#include "widgets/Buttons.h"
#include "widgets/TextEdit.h"

namespace {

// The dialogs whose modal loop runs, innermost last.
std::vector<CDialog*> g_modalDialogs;

// Not constexpr: pointers to virtual members are not constant expressions here.
const MsgMapEntry kDialogEntries[] = {
    OnCommand(IDOK, &CDialog::OnOK),
    OnCommand(IDCANCEL, &CDialog::OnCancel),
};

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

const MessageMap CDialog::kMessageMap{nullptr, kDialogEntries};

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
    Detach();
    m_items.clear();
}

bool CDialog::CreateFromTemplate() {
    if (HasWindow())
        return false;
    m_template = FindDialogTemplate(int(m_templateId));
    if (!m_template)
        return false;
    m_ended = false;
    m_result = -1;
    m_items.clear();

    auto frame = BuildDialogWindow(this, *m_template, m_items);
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
            CWnd* control = (item.style & Style::TabStop) ? GetDlgItem(item.id) : nullptr;
            if (control && control->IsWindowEnabled()) {
                control->SetFocus();
                break;
            }
        }
    }
    return TRUE;
}

int CDialog::DoModal() {
    if (AfxEnding())
        return IDCANCEL;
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
        g_modalDialogs.push_back(this);
        // The main window's own loop is the program's event loop, not one nested in it.
        const bool nested = !AfxGetApp() || AfxGetApp()->m_pMainWnd != this;
        if (nested)
            TickSource::EnterModalLoop();
        loop.exec();
        if (nested)
            TickSource::LeaveModalLoop();
        std::erase(g_modalDialogs, this);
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

void AfxEndModalDialogs(int result) {
    for (CDialog* dialog : g_modalDialogs)
        if (!AfxGetApp() || AfxGetApp()->m_pMainWnd != dialog)
            dialog->EndDialog(result);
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
    if (auto* frame = qobject_cast<DialogFrame*>(m_frame.get()))
        AppEvents::Unhook(frame);
    EndDialog(m_result);
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        // The program is ending: what it wrote to its profile reaches the file now, at once.
        AfxFlushProfile();
    }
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
    // A command may change what the next tick draws (a spin button's auto-repeat is one
    // without input events).
    TickSource::WakeAll();
    dialog.HandleCommand(id, code, fromControl);
}

void QtAccess::Close(CDialog& dialog) {
    dialog.HandleClose();
}

bool QtAccess::Paint(CDialog& dialog) {
    return dialog.HandlePaint();
}
