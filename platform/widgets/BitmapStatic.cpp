/*
 * Shows a picture at its own size inside a three-pixel sunken border, painted ring by ring from
 * the palette.
 */
#include "BitmapStatic.h"

#include <QPainter>

BitmapStatic::BitmapStatic(const QImage& picture, QWidget* parent)
    : QWidget(parent), m_picture(picture) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(picture.width() + 2 * kEdge, picture.height() + 2 * kEdge);
}

void BitmapStatic::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    // Outside in: the client edge's two rings, then the static edge's one.
    const QColor rings[3][2] = {
        {pal.color(QPalette::Mid), pal.color(QPalette::Light)},
        {pal.color(QPalette::Shadow), pal.color(QPalette::Midlight)},
        {pal.color(QPalette::Mid), pal.color(QPalette::Light)},
    };
    // The second colour owns the top-right and bottom-left corners, so the first colour's lines
    // stop a pixel short. A picture 100 wide makes the widget 106 wide; the last ring's right line
    // is at x 103, just past the picture's 3 to 102.
    for (int i = 0; i < kEdge; ++i) {
        const int right = width() - 1 - i, bottom = height() - 1 - i;
        p.setPen(rings[i][0]);
        p.drawLine(i, i, right - 1, i);
        p.drawLine(i, i, i, bottom - 1);
        p.setPen(rings[i][1]);
        p.drawLine(i, bottom, right, bottom);
        p.drawLine(right, i, right, bottom);
    }
    p.drawImage(kEdge, kEdge, m_picture);
}
