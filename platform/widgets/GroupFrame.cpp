/*
 * Draws an etched frame with the caption set into its top line, and reports the area left free
 * inside it. Painting and Inside both place the top line at half the font height and take the
 * caption from TitleRect, so a change to one must be matched in the other.
 */
#include "GroupFrame.h"

#include <QPainter>

GroupFrame::GroupFrame(const QString& title, QWidget* parent) : QWidget(parent), m_title(title) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRect GroupFrame::TitleRect() const {
    const QFontMetrics fm = fontMetrics();
    return m_title.isEmpty() ? QRect()
                             : QRect(8, 0, fm.horizontalAdvance(m_title) + 4, fm.height());
}

QRegion GroupFrame::Inside() const {
    const int top = fontMetrics().height() / 2;
    // Two etched lines on each side.
    return QRegion(rect().adjusted(2, top + 2, -2, -2)).subtracted(TitleRect());
}

void GroupFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm = fontMetrics();
    const int top = fm.height() / 2;
    const QRect frame(0, top, width() - 1, height() - top - 1);
    p.setPen(palette().color(QPalette::Light));
    // Light goes first, one pixel down and right, so the darker lines drawn next stay on top where
    // the two cross.
    p.drawRect(frame.translated(1, 1).adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    if (m_title.isEmpty())
        return;
    const QRect text = TitleRect();
    p.fillRect(text, palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(text, Qt::AlignCenter, m_title);
}
