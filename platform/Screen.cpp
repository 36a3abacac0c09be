#include "Screen.h"

#include <QGuiApplication>
#include <QScreen>

CRect PrimaryScreen::PrimaryRect() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return CRect{};
    const QRect r = screen->geometry();
    return CRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

bool PrimaryScreen::PlacesWindows() const {
    // Wayland keeps a window's place from its client, whichever of Qt's plugins speaks it.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
