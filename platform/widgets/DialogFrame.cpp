#include "DialogFrame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

#include "DotScaler.h"
#include "GroupFrame.h"
#include "platform/Dialog.h"
#include "platform/PixelCopy.h"
#include "platform/QtAccess.h"
#include "platform/ScreenChanges.h"

namespace {
bool IsWholeScale(qreal scale) {
    return scale == std::floor(scale);
}
}  // namespace

ClientArea::ClientArea(CDialog* owner, QWidget* parent) : QWidget(parent), m_owner(owner) {}

void ClientArea::Blit(int x, int y, const QImage& source, int sx, int sy, int w, int h) {
    if (m_surface.size() != size()) {
        m_surface = QImage(size(), QImage::Format_RGB32);
        m_surface.fill(Qt::black);
        m_drawn = QRegion();
        qDeleteAll(m_views);
        m_views.clear();
    }
    const PixelCopy copy = PixelCopy::Clip(m_surface, x, y, w, h, source, sx, sy);
    if (copy.IsEmpty())
        return;
    const QRect target(copy.x, copy.y, copy.w, copy.h);
    const bool reachesNew = !IsDrawn(target);
    QRect changed = copy.RunChanged(m_surface, source);
    if (reachesNew) {
        m_drawn += target;
        changed = target;
    }
    if (!changed.isEmpty())
        Repaint(target, changed);
}

// A copy may overlap earlier ones and still reach parts never drawn. Most copies repeat an
// earlier one exactly: that case is answered without building a region.
bool ClientArea::IsDrawn(const QRect& r) const {
    for (const QRect& drawn : m_drawn)
        if (drawn.contains(r))
            return true;
    return QRegion(r).subtracted(m_drawn).isEmpty();
}

// Inside at least one group box's frame and caption, and touching no other control: a view
// there hides nothing.
bool ClientArea::FitsInsideGroups(const QRect& r) const {
    bool inGroup = false;
    for (const QObject* child : children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        if (!w || w->isHidden() || !w->geometry().intersects(r) ||
            qobject_cast<const SurfaceView*>(w))
            continue;
        const auto* group = qobject_cast<const GroupFrame*>(w);
        if (!group || !QRegion(r).subtracted(group->Inside().translated(group->pos())).isEmpty())
            return false;
        inGroup = true;
    }
    return inGroup;
}

// An opaque child is not repainted with its parent: each view repaints its own part. Only
// rectangles, no regions: a tick allocates nothing.
void ClientArea::Repaint(const QRect& target, const QRect& changed) {
    const auto holds = [](const SurfaceView* v, const QRect& r) {
        return v->geometry().contains(r);
    };
    if (std::none_of(m_views.begin(), m_views.end(),
                     [&](const SurfaceView* v) { return holds(v, target); }) &&
        FitsInsideGroups(target)) {
        auto* view = new SurfaceView(this, target);
        // Just above the group boxes it lies in, under every other control.
        const QObjectList& order = children();
        qsizetype above = -1;
        for (qsizetype i = 0; i < order.size(); ++i) {
            const auto* group = qobject_cast<const GroupFrame*>(order[i]);
            if (group && !group->isHidden() && group->geometry().intersects(target))
                above = i + 1;
        }
        for (qsizetype i = above; i >= 0 && i < order.size(); ++i) {
            auto* next = qobject_cast<QWidget*>(order[i]);
            if (next && next != view) {
                view->stackUnder(next);
                break;
            }
        }
        m_views.push_back(view);
    }
    // At a fractional scale a pixel's change can alter how the patch it borders is drawn.
    const int reach = IsWholeScale(devicePixelRatioF()) ? 0 : DotScaler::kMaxPatch + 1;
    const QRect r = changed.adjusted(-reach, -reach, reach, reach) & target;
    // A view repaints at once: a posted repaint would cost the tick a wake-up of the event loop.
    bool inView = false;
    for (SurfaceView* v : m_views) {
        const QRect part = r & v->geometry();
        if (part.isEmpty())
            continue;
        v->repaint(part.translated(-v->pos()));
        inView = inView || holds(v, r);
    }
    if (!inView)
        update(r);
}

void ClientArea::PaintSurface(QPainter& painter, const QRegion& region, const QWidget* view) {
    const QPoint offset = view ? view->pos() : QPoint();
    const QRegion visible = m_drawn.intersected(region.translated(offset));
    if (visible.isEmpty())
        return;
    painter.translate(-offset);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const qreal scale = painter.device()->devicePixelRatioF();
    if (IsWholeScale(scale)) {
        // Only the pixels asked for, and no clip: the paint engine's clipping of a whole
        // surface costs a tick more than the copy itself.
        for (const QRect& r : visible) painter.drawImage(r.topLeft(), m_surface, r);
        return;
    }
    painter.setClipRegion(visible);
    // Device pixels drawn as they are, from the one nearest to the surface's corner.
    const QTransform toDevice = painter.deviceTransform();
    const QPointF corner = toDevice.map(QPointF(0, 0));
    painter.setWorldTransform(
        QTransform::fromTranslate(std::round(corner.x()), std::round(corner.y())) *
        toDevice.inverted() * painter.worldTransform());
    // A source pixel more each way: the clip's device edges may round outwards.
    const QRect area = visible.boundingRect().adjusted(-1, -1, 1, 1) & m_surface.rect();
    painter.drawImage(DotScaler::DeviceRect(area, scale).topLeft(),
                      m_scaler.Render(m_surface, area, scale));
}

void ClientArea::paintEvent(QPaintEvent* event) {
    if (auto* frame = qobject_cast<DialogFrame*>(parentWidget()))
        frame->Painted();
    if (!QtAccess::Paint(*m_owner))
        return;
    QPainter painter(this);
    PaintSurface(painter, event->region());
}

SurfaceView::SurfaceView(ClientArea* area, const QRect& geometry) : QWidget(area), m_area(area) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(geometry);
    show();
}

void SurfaceView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    m_area->PaintSurface(painter, event->region(), this);
}

DialogFrame::DialogFrame(CDialog* owner)
    : QWidget(nullptr), m_owner(owner), m_client(new ClientArea(owner, this)) {
    AppEvents::Hook(this);
}

DialogFrame::~DialogFrame() {
    AppEvents::Unhook(this);
}

void DialogFrame::AfterFirstPaint(std::function<void()> work) {
    if (m_painted)
        work();
    else
        m_afterFirstPaint.push_back(std::move(work));
}

// Queued: the paint's flush to the display comes first.
void DialogFrame::Painted() {
    if (std::exchange(m_painted, true) || m_afterFirstPaint.empty())
        return;
    QMetaObject::invokeMethod(
        qApp,
        [work = std::exchange(m_afterFirstPaint, {})] {
            for (const auto& w : work) w();
        },
        Qt::QueuedConnection);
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
    if (block)
        EndButtonPresses();
    m_inputBlocked = block;
    // A menu left open would keep the pointer to itself.
    QWidget* popup = QApplication::activePopupWidget();
    while (block && popup && Holds(popup) && popup->close())
        popup = QApplication::activePopupWidget();
    // Nor does the bar keep the keys: when the box or dialog closes, they are the control's.
    if (block && m_menuBar && focusWidget() == m_menuBar)
        LeaveMenuBar();
}

// Qt's bar keeps the focus once it has taken the keys (Alt, or a menu closed with Escape);
// on Windows and GTK leaving the bar gives them back to the window's control. Only keys give
// the bar the focus, so the control shows it, as Windows shows focus once Alt is pressed.
void DialogFrame::LeaveMenuBar() {
    setAttribute(Qt::WA_KeyboardFocusChange);
    if (m_control)
        m_control->setFocus(Qt::MenuBarFocusReason);
}

// A box that opens takes the pointer: a held button lets go without a click, and an arrow's
// auto-repeat stops instead of firing on inside the box's loop. A release outside each button
// also ends a press dragged off it; it comes before input is blocked.
void DialogFrame::EndButtonPresses() {
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        const QPointF outside(-1, -1);
        QMouseEvent release(QEvent::MouseButtonRelease, outside, button->mapToGlobal(outside),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &release);
    }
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

// Moved to a screen of another scale: Qt 6.4 leaves the window's native size as it was.
bool DialogFrame::event(QEvent* event) {
    if (event->type() == QEvent::ScreenChangeInternal)
        ScreenChanges::Changed();
    return QWidget::event(event);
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

}  // namespace

bool DialogFrame::AppEvent(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched->isWidgetType() &&
        m_client->isAncestorOf(static_cast<QWidget*>(watched)))
        m_control = static_cast<QWidget*>(watched);
    if (m_inputBlocked) {
        if (!IsUserInput(event->type()) || !Holds(watched))
            return false;
        // Accepted: no parent gets it and no shortcut is looked for.
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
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
    // In the menu bar the keys are the bar's, but Escape leaves it and F1 is help there too.
    if (m_menuBar && watched == m_menuBar) {
        if (key->key() == Qt::Key_Escape) {
            LeaveMenuBar();
            return true;
        }
        if (key->key() != Qt::Key_F1)
            return false;
    }
    MSG msg{WM_KEYDOWN, VirtualKey(key->key())};
    return msg.wParam != 0 && m_owner->PreTranslateMessage(&msg);
}

void SetTransientOwner(QWidget* window, const QWidget* owner) {
    window->winId();
    if (QWindow* handle = window->windowHandle())
        handle->setTransientParent(owner->window()->windowHandle());
}
