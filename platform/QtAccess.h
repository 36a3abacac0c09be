#pragma once

// The Qt side of the layer's objects: for platform/ and the tests. The program never
// includes this, so it cannot reach a widget or an image.

#include <QObject>

#include "Types.h"

class CBitmap;
class CDialog;
class CWnd;
class QImage;
class QWidget;
class TickSource;

struct QtAccess {
    static QWidget* Widget(const CWnd& wnd);
    static void Attach(CWnd& wnd, QWidget* widget);
    static QImage* Image(const CBitmap& bitmap);
    // What a dialog's widgets report to it.
    static void Command(CDialog& dialog, UINT id, UINT code, bool fromControl);
    static void Close(CDialog& dialog);
    // True when the default painting of the client area should run.
    static bool Paint(CDialog& dialog);
    // A window's running timer, or null.
    static TickSource* Timer(const CWnd& wnd, UINT_PTR id);
};

// Null once the window is gone, or for no window.
inline QWidget* WidgetOf(const CWnd& wnd) {
    return QtAccess::Widget(wnd);
}
inline QWidget* WidgetOf(const CWnd* wnd) {
    return wnd ? QtAccess::Widget(*wnd) : nullptr;
}
// A control's widget as the widget class it is made of; null for no window or another class.
template <class W>
W* WidgetCast(const CWnd* wnd) {
    return qobject_cast<W*>(WidgetOf(wnd));
}
inline QImage* ImageOf(const CBitmap& bitmap) {
    return QtAccess::Image(bitmap);
}
