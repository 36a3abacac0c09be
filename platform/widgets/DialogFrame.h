#pragma once

// The top-level window of a dialog and its client area. Private to platform/.

#include <QImage>
#include <QMenuBar>
#include <QRegion>
#include <QWidget>

class CDialog;

// Makes a window the owner's transient, so that the desktop keeps it above the owner.
void SetTransientOwner(QWidget* window, const QWidget* owner);

class ClientArea : public QWidget {
    Q_OBJECT
public:
    ClientArea(CDialog* owner, QWidget* parent);

    // What the program drew with its client device contexts.
    QImage& Surface() { return m_surface; }
    const QImage& Surface() const { return m_surface; }
    // Copies an image onto the surface; repaints only when pixels changed.
    void Blit(int x, int y, const QImage& source, int sx, int sy, int w, int h);
    void PaintSurface(QPainter& painter, const QRegion& region);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool IsDrawn(const QRect& r) const;

    CDialog* m_owner;
    QImage m_surface;
    QRegion m_drawn;  // parts of the surface that hold the program's pixels
};

class DialogFrame : public QWidget {
    Q_OBJECT
public:
    explicit DialogFrame(CDialog* owner);
    ~DialogFrame() override;

    ClientArea* Client() const { return m_client; }
    QMenuBar* MenuBar() const { return m_menuBar; }
    void SetMenuBar(QMenuBar* bar);
    void SetClientSize(int width, int height);
    // A disabled top-level window as on Windows: no user input reaches it or anything in
    // it, while its controls keep their own enabled state and look.
    void BlockInput(bool block);
    bool IsInputBlocked() const { return m_inputBlocked; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Holds(const QObject* object) const;

    CDialog* m_owner;
    QMenuBar* m_menuBar = nullptr;
    ClientArea* m_client;
    bool m_inputBlocked = false;
};
