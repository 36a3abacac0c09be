#pragma once

// The top-level window of a dialog and its client area. Private to platform/.

#include <QImage>
#include <QMenuBar>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/AppEventFilter.h"
#include "platform/PixelCopy.h"
#include "platform/widgets/DotScaler.h"

class CDialog;

// Makes a window the owner's transient, so that the desktop keeps it above the owner.
void SetTransientOwner(QWidget* window, const QWidget* owner);

class ClientArea;

// An opaque window over part of the client area that shows the surface there, so that a
// copy into that part repaints it alone and not the group boxes around it.
class SurfaceView : public QWidget {
    Q_OBJECT
public:
    SurfaceView(ClientArea* area, const QRect& geometry);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ClientArea* m_area;
};

class ClientArea : public QWidget {
    Q_OBJECT
public:
    ClientArea(CDialog* owner, QWidget* parent);

    // Copies an image onto the surface; repaints only when pixels changed.
    void Blit(int x, int y, const QImage& source, int sx, int sy, int w, int h);
    // Paints the part of the surface in region; with a view, region is in its coordinates.
    void PaintSurface(QPainter& painter, const QRegion& region, const QWidget* view = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend struct TestAccess;

    bool IsDrawn(const QRect& r) const;
    bool FitsInsideGroups(const QRect& r) const;
    void Repaint(const QRect& target, const QRect& changed);

    CDialog* m_owner;
    QImage m_surface;
    QRegion m_drawn;  // parts of the surface that hold the program's pixels
    std::vector<SurfaceView*> m_views;
    DotScaler m_scaler;
};

class DialogFrame : public QWidget, public AppEventHook {
    Q_OBJECT
public:
    explicit DialogFrame(CDialog* owner);
    ~DialogFrame() override;

    ClientArea* Client() const { return m_client; }
    void SetMenuBar(QMenuBar* bar);
    void SetClientSize(int width, int height);
    // A disabled top-level window as on Windows: no user input reaches it or anything in
    // it, while its controls keep their own enabled state and look.
    void BlockInput(bool block);
    bool IsInputBlocked() const { return m_inputBlocked; }
    // Runs work once the window has been painted for the first time, after that paint: what
    // a start need not do before the window shows. Dropped if the window never shows.
    void AfterFirstPaint(std::function<void()> work);
    // Called by the client area when it has painted.
    void Painted();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Every event of the application: input to a blocked window, and the keys the dialog
    // translates.
    bool AppEvent(QObject* watched, QEvent* event) override;

private:
    friend struct TestAccess;

    bool Holds(const QObject* object) const;
    void EndButtonPresses();
    void LeaveMenuBar();

    CDialog* m_owner;
    QMenuBar* m_menuBar = nullptr;
    ClientArea* m_client;
    // The control that last had the focus: the menu bar gives the keys back to it.
    QPointer<QWidget> m_control;
    bool m_inputBlocked = false;
    bool m_painted = false;
    std::vector<std::function<void()>> m_afterFirstPaint;
};
