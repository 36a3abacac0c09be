#include "Wnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <chrono>
#include <climits>
#include <optional>

#include "DataExchange.h"
#include "DisplayEnd.h"
#include "IconLoader.h"
#include "QtAccess.h"
#include "Services.h"
#include "TickSource.h"
#include "WinApp.h"
#include "widgets/DialogFrame.h"
#include "widgets/LineEdit.h"
#include "widgets/TextEdit.h"

struct CWnd::Link {
    QPointer<QWidget> widget;
    std::string title;             // what was last set, to skip unchanged titles without converting
    bool askingAttention = false;  // by FlashWindowEx, until the next message box
    std::optional<QPoint> placed;  // the window's last position set, where nothing reports it
};

namespace {
// Outer frame of a captioned dialog with a menu bar at 96 dpi: the program sizes its window
// in these outer pixels, while here the window manager draws the frame.
constexpr CSize kFrameAllowance{6, 44};
}  // namespace

CWnd::CWnd() = default;

CWnd::~CWnd() {
    for (auto& [id, source] : m_timers) source->Stop();
}

QWidget* CWnd::GetWidget() const {
    return m_link ? m_link->widget.data() : nullptr;
}

void CWnd::Attach(QWidget* widget) {
    if (!m_link)
        m_link = std::make_unique<Link>();
    m_link->widget = widget;
    m_link->placed.reset();
    m_link->title = widget ? widget->windowTitle().toStdString() : std::string();
}

void CWnd::Detach() {
    m_link.reset();
}

void CWnd::SetAccessibleName(const char* name) {
    if (QWidget* w = GetWidget())
        w->setAccessibleName(QString::fromUtf8(name ? name : ""));
}

void CWnd::SetWindowText(const char* text) {
    QWidget* w = GetWidget();
    if (!w)
        return;
    if (!text)
        text = "";
    if (w->isWindow()) {
        if (m_link->title == text)
            return;
        m_link->title = text;
        w->setWindowTitle(QString::fromUtf8(text));
        return;
    }
    const QString t = QString::fromUtf8(text);
    if (auto* edit = qobject_cast<LineEdit*>(w)) {
        edit->SetTextNotify(t);
    } else if (auto* text = qobject_cast<TextEdit*>(w)) {
        text->SetText(t);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(t);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(t);
    } else {
        w->setWindowTitle(t);
    }
}

CString CWnd::GetWindowText() const {
    QWidget* w = GetWidget();
    QString t;
    if (!w)
        return CString();
    if (w->isWindow())
        t = w->windowTitle();
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        t = edit->text();
    else if (auto* text = qobject_cast<TextEdit*>(w))
        t = text->Text();
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        t = button->text();
    else if (auto* label = qobject_cast<QLabel*>(w))
        t = label->text();
    else
        t = w->windowTitle();
    return CString(t.toStdString());
}

namespace {
// A window's own state: a dialog's window blocks its input without greying its controls,
// and a control keeps its state while its dialog is disabled.
bool OwnEnabled(const QWidget* w) {
    if (auto* frame = qobject_cast<const DialogFrame*>(w))
        return !frame->IsInputBlocked();
    return w->isWindow() ? w->isEnabled() : !w->testAttribute(Qt::WA_ForceDisabled);
}

void SetOwnEnabled(QWidget* w, bool enable) {
    if (auto* frame = qobject_cast<DialogFrame*>(w))
        frame->BlockInput(!enable);
    else
        w->setEnabled(enable);
}
}  // namespace

BOOL CWnd::EnableWindow(BOOL enable) {
    QWidget* w = GetWidget();
    if (!w)
        return FALSE;
    const BOOL wasDisabled = !OwnEnabled(w);
    SetOwnEnabled(w, enable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    QWidget* w = GetWidget();
    return w && OwnEnabled(w);
}

BOOL CWnd::IsWindowVisible() const {
    QWidget* w = GetWidget();
    return w && w->isVisible();
}

void CWnd::SetFocus() {
    if (QWidget* w = GetWidget())
        w->setFocus(Qt::OtherFocusReason);
}

void CWnd::GetWindowRect(CRect* rect) const {
    QWidget* w = GetWidget();
    if (!w)
        return;
    if (w->isWindow()) {
        QRect r = w->frameGeometry();
        // Where the desktop places windows alone, the window stays, for the program, where it
        // was put: a position read back then is the one that was set.
        if (m_link->placed && !Services::Screen().PlacesWindows())
            r.moveTopLeft(*m_link->placed);
        *rect = CRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    } else {
        const QPoint p = w->mapToGlobal(QPoint(0, 0));
        *rect = CRect{p.x(), p.y(), p.x() + w->width(), p.y() + w->height()};
    }
}

void CWnd::GetClientRect(CRect* rect) const {
    QWidget* w = GetWidget();
    if (!w)
        return;
    if (auto* frame = qobject_cast<DialogFrame*>(w))
        w = frame->Client();
    *rect = CRect{0, 0, w->width(), w->height()};
}

BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT flags) {
    QWidget* w = GetWidget();
    if (!w)
        return FALSE;
    if (!(flags & SWP_NOMOVE) && w->isWindow())
        m_link->placed = QPoint(x, y);
    if (auto* frame = qobject_cast<DialogFrame*>(w)) {
        if (!(flags & SWP_NOSIZE))
            frame->SetClientSize(cx - kFrameAllowance.cx, cy - kFrameAllowance.cy);
        if (!(flags & SWP_NOMOVE))
            frame->move(x, y);
    } else {
        if (!(flags & SWP_NOSIZE))
            w->resize(cx, cy);
        if (!(flags & SWP_NOMOVE))
            w->move(x, y);
    }
    if (flags & SWP_SHOWWINDOW)
        w->show();
    if (!(flags & SWP_NOZORDER))
        w->raise();
    return TRUE;
}

HICON CWnd::SetIcon(HICON icon, BOOL) {
    QWidget* w = GetWidget();
    if (!w || !icon)
        return nullptr;
    w->setWindowIcon(IconFor(icon));
    return icon;
}

BOOL CWnd::FlashWindowEx(DWORD flags, UINT count, UINT timeoutMs) {
    QWidget* w = GetWidget();
    if (!w || !(flags & FLASHW_ALL))
        return FALSE;
    const bool wasActive = w->window()->isActiveWindow();
    // Until the window comes to the front, or for count flashes of timeoutMs each.
    const int duration =
        (flags & FLASHW_TIMERNOFG) == FLASHW_TIMERNOFG ? 0 : int(count * timeoutMs);
    QApplication::alert(w->window(), duration);
    if (!wasActive)
        m_link->askingAttention = true;
    return wasActive ? TRUE : FALSE;
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
    MessageBoxRequest request{this, text, caption ? caption : "Error", type};
    // The owner is disabled while the box is open and gets its focus back afterwards; either
    // may be gone by then.
    QPointer<QWidget> window = GetWidget() ? GetWidget()->window() : nullptr;
    QPointer<QWidget> focus = window ? window->focusWidget() : nullptr;
    const bool disable = window && OwnEnabled(window);
    // A window asks for attention to show the box that follows: behind other windows, on
    // another workspace or under Wayland the urgency hint may reach nobody, a note does.
    const bool announce = m_link && std::exchange(m_link->askingAttention, false) && window &&
                          !window->isActiveWindow();
    const int note = announce ? Services::Notifications().Show(request.text, CString()) : 0;
    if (disable) {
        SetOwnEnabled(window, false);
        // A dialog's window keeps its focus while blocked, and the block has taken the keys
        // back from its menu bar; a plain window's disabled children have let it go.
        if (qobject_cast<DialogFrame*>(window))
            focus = window->focusWidget();
    }
    TickSource::EnterModalLoop();
    const int answer = Services::MessageBoxes().Show(request);
    TickSource::LeaveModalLoop();
    if (note)
        Services::Notifications().Withdraw(note);
    if (disable && window) {
        SetOwnEnabled(window, true);
        if (focus && focus->isEnabled())
            focus->setFocus(Qt::OtherFocusReason);
    }
    return answer;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void*) {
    KillTimer(id);
    m_timers[id] = std::make_unique<TickSource>(this, id, int(elapseMs));
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return FALSE;
    // A tick may be running right now: stop the source, free it once back in the event loop.
    it->second->Stop();
    it->second.release()->deleteLater();
    m_timers.erase(it);
    return TRUE;
}

BOOL CWnd::SleepTimerUntilNextSecond(UINT_PTR id) {
    auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->SleepUntil(std::nullopt) ? TRUE : FALSE;
}

BOOL CWnd::SleepTimerUntil(UINT_PTR id, ULONGLONG tickCount) {
    auto it = m_timers.find(id);
    const auto deadline =
        std::chrono::milliseconds(std::min<ULONGLONG>(tickCount, LLONG_MAX / 1'000'000));
    return it != m_timers.end() && it->second->SleepUntil(deadline) ? TRUE : FALSE;
}

void CWnd::DeliverTimer(UINT_PTR id) {
    const UINT previous = std::exchange(m_currentMessage, WM_TIMER);
    DispatchTimer(id);
    m_currentMessage = previous;
}

void CWnd::Default() {
    if (m_currentMessage == WM_PAINT)
        DefaultPaint();
}

BOOL CWnd::DestroyWindow() {
    QWidget* w = GetWidget();
    if (!w)
        return FALSE;
    for (auto& [id, source] : m_timers) source->Stop();
    if (!DisplayEnd::Lost())
        w->hide();
    Detach();
    OnWindowDestroyed();
    return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    ++m_updateDataDepth;
    DoDataExchange(&dx);
    --m_updateDataDepth;
    return dx.m_bFailed ? FALSE : TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

QWidget* QtAccess::Widget(const CWnd& wnd) {
    return wnd.GetWidget();
}

TickSource* QtAccess::Timer(const CWnd& wnd, UINT_PTR id) {
    auto it = wnd.m_timers.find(id);
    return it == wnd.m_timers.end() ? nullptr : it->second.get();
}

void QtAccess::Attach(CWnd& wnd, QWidget* widget) {
    wnd.Attach(widget);
}
