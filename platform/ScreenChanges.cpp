#include "ScreenChanges.h"

#include <QApplication>
#include <QBackingStore>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformwindow.h>

#include "Services.h"

namespace ScreenChanges {
namespace {

// The logical size the window keeps: a fixed one even where the toolkit has already divided
// the old native size by the new factor.
QSize LogicalSize(const QWidget* window) {
    return window->size().expandedTo(window->minimumSize()).boundedTo(window->maximumSize());
}

// Where the window may go: the frame's size bounds its place, the upper limit first, so on a
// screen smaller than the frame its start wins.
int KeepWithin(int position, int size, int start, int length) {
    if (position > start + length - size)
        position = start + length - size;
    return position < start ? start : position;
}

// Lays the window out again at its device pixel ratio as it would come up at that factor: the
// same logical size, so the native size, its hints and the backing store change.
void FitToScale(QWidget* window) {
    QWindow* handle = window->windowHandle();
    QPlatformWindow* native = handle ? handle->handle() : nullptr;
    if (!native)
        return;
    const QSize logical = LogicalSize(window);
    const QSize wanted = QHighDpi::toNativePixels(logical, handle);
    const QRect now = native->geometry();
    if (now.size() == wanted)
        return;
    // The native frame keeps its place; xcb sends the size hints with the new size.
    native->setGeometry(QRect(now.topLeft(), wanted));
    // Qt resizes the backing store only when the logical size changes.
    if (QBackingStore* store = window->backingStore())
        store->resize(logical);
    for (QWidget* child : window->findChildren<QWidget*>()) child->update();
}

// Where the program places its windows: a window that reaches beyond every screen goes wholly
// onto the primary one.
void KeepOnScreens(QWidget* window) {
    if (!Services::Screen().PlacesWindows())
        return;
    QRegion screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens += screen->geometry();
    const QRect frame = window->frameGeometry();
    if (screens.intersected(frame) == QRegion(frame))
        return;
    const CRect primary = Services::Screen().PrimaryRect();
    const QPoint to(KeepWithin(frame.left(), frame.width(), primary.left, primary.Width()),
                    KeepWithin(frame.top(), frame.height(), primary.top, primary.Height()));
    window->move(to);
}

// Hears every screen. A new factor comes with a new logical geometry of each screen it
// applies to; the look waits for the toolkit to have taken in the whole change.
class Watch : public QObject {
public:
    Watch() : QObject(qApp) {
        for (QScreen* screen : QGuiApplication::screens()) Hear(screen);
        connect(qApp, &QGuiApplication::screenAdded, this, &Watch::Hear);
        connect(qApp, &QGuiApplication::screenRemoved, this, &Watch::Queue);
    }

    void Queue() { QMetaObject::invokeMethod(this, &Watch::Look, Qt::QueuedConnection); }

private:
    void Hear(QScreen* screen) { connect(screen, &QScreen::geometryChanged, this, &Watch::Queue); }

    static void Look() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            FitToScale(window);
            KeepOnScreens(window);
        }
    }
};

Watch* g_watch = nullptr;

}  // namespace

void Follow() {
    if (!g_watch)
        g_watch = new Watch;
}

void Changed() {
    if (g_watch)
        g_watch->Queue();
}

}  // namespace ScreenChanges
