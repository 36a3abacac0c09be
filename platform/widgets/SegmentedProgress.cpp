/*
 * Maps a position in a range to a number of whole lit segments and paints those. SetPos and StepIt
 * bring the new position into range and hand it to MoveTo, which compares LitSegments before and
 * after; SetRange makes the same comparison itself. A changed count goes through LitChanged, which
 * repaints and tells a listener.
 */
#include "SegmentedProgress.h"

#include <QAccessible>
#include <QPainter>
#include <QStyleOptionFrame>
#include <algorithm>
#include <utility>

#include "platform/accessible/AccessibleEvents.h"

SegmentedProgress::SegmentedProgress(QWidget* parent) : QWidget(parent) {}

void SegmentedProgress::SetRange(int lower, int upper) {
    // std::clamp needs its low bound no higher than its high one, so an upper below lower is
    // raised to lower.
    const int pos = std::clamp(m_pos, lower, std::max(lower, upper));
    if (lower == m_lower && upper == m_upper && pos == m_pos)
        return;
    const int lit = LitSegments();
    m_lower = lower;
    m_upper = upper;
    m_pos = pos;
    if (LitSegments() != lit)
        LitChanged();
    else
        update();
}

void SegmentedProgress::LitChanged() {
    update();
    if (!AccessibleEvents::Listening())
        return;
    QAccessibleValueChangeEvent event(this, LitSegments());
    AccessibleEvents::Send(event);
}

int SegmentedProgress::SetPos(int pos) {
    return MoveTo(std::clamp(pos, m_lower, std::max(m_lower, m_upper)));
}

// A countdown steps the bar every tenth; a segment lights every few seconds. Only that is
// worth a repaint.
int SegmentedProgress::MoveTo(int pos) {
    const int old = m_pos;
    const int lit = LitSegments();
    m_pos = pos;
    if (LitSegments() != lit)
        LitChanged();
    return old;
}

int SegmentedProgress::SetStep(int step) {
    return std::exchange(m_step, step);
}

int SegmentedProgress::StepIt() {
    // Widened because position plus step can leave the int range. With 0 to 100, 95 plus 10 gives
    // 105 and wraps to 5, while exactly 100 stays. A negative step stops at the lower end instead
    // of wrapping.
    long long next = (long long)m_pos + m_step;
    const long long span = (long long)m_upper - m_lower;
    // Past the end the bar starts over from the beginning.
    if (next > m_upper)
        next = span > 0 ? m_lower + (next - m_lower) % span : m_lower;
    if (next < m_lower)
        next = m_lower;
    return MoveTo(int(next));
}

int SegmentedProgress::SegmentWidth() const {
    return std::max(1, (height() - 2) * 2 / 3);
}

int SegmentedProgress::SegmentCount() const {
    // What LitSegments gives when the inside (width - 2) is filled.
    return width() / (SegmentWidth() + 2);
}

int SegmentedProgress::LitSegments() const {
    const long long span = (long long)m_upper - m_lower;
    if (span <= 0)
        return 0;
    const int inner = width() - 2;
    const long long filled = ((long long)m_pos - m_lower) * inner / span;
    const int pitch = SegmentWidth() + 2;
    // The last segment needs no gap after it, hence the 2. At height 20 and width 202 a segment is
    // 12 wide and the pitch 14; halfway, 100 of 200 pixels are filled and 102 / 14 lights 7 of 14.
    return int((filled + 2) / pitch);
}

void SegmentedProgress::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.lineWidth = 1;
    frame.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &p, this);
    const int seg = SegmentWidth();
    const int n = LitSegments();
    const QColor fill = palette().color(QPalette::Highlight);
    for (int i = 0; i < n; ++i) {
        const int x = 1 + i * (seg + 2);
        p.fillRect(QRect(x, 1, std::min(seg, width() - 1 - x), height() - 2), fill);
    }
}
