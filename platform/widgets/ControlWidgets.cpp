/*
 * Implements small Qt controls: buttons, a group frame, text edits, a framed picture, up-down
 * arrows, a progress bar and a status bar. The arrows and their buddy edit work as a pair: Step
 * reads the buddy's text back before moving, then writes the new position through SetTextNotify,
 * so listeners to updated hear of it as they do of typing. In the progress bar SetPos and StepIt
 * both end in MoveTo, which repaints only when the number of lit segments changes. The status bar
 * keeps edges and texts in parallel lists that SetParts sizes together.
 */
#include "ControlWidgets.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <algorithm>

RadioPushButton::RadioPushButton(QWidget* parent) : QPushButton(parent) {
    setCheckable(true);
}

void RadioPushButton::nextCheckState() {
    // setChecked emits toggled but not clicked, so releasing the others reports no click on them.
    for (RadioPushButton* other : m_group)
        if (other != this)
            other->setChecked(false);
    setChecked(true);
}

AutoCheckBox::AutoCheckBox(QWidget* parent) : QCheckBox(parent) {}

int AutoCheckBox::State() const {
    switch (checkState()) {
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
        default:
            return 0;
    }
}

void AutoCheckBox::SetState(int state) {
    // The third state is allowed only while it is the one set.
    setTristate(state == 2);
    setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

void AutoCheckBox::nextCheckState() {
    SetState(State() == 1 ? 0 : 1);
}

GroupFrame::GroupFrame(const QString& title, QWidget* parent) : QWidget(parent), m_title(title) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The title starts 8 pixels in, with 4 spare pixels of width that centring splits between its
// sides. Without a title the rectangle is empty, so Inside loses nothing by subtracting it.
QRect GroupFrame::TitleRect() const {
    const QFontMetrics fm = fontMetrics();
    return m_title.isEmpty() ? QRect()
                             : QRect(8, 0, fm.horizontalAdvance(m_title) + 4, fm.height());
}

QRegion GroupFrame::Inside() const {
    // The frame's top line runs through the middle of the title's height: with a font 16 high it
    // is at y 8, and the inside begins at y 10.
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
    // The light rectangle, one pixel right and down, goes first and the dark one over it, which
    // looks etched. drawRect covers one pixel more than the rectangle's size, hence the -1: at
    // width 100 the right lines fall at x 98 and 99.
    p.drawRect(frame.translated(1, 1).adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    if (m_title.isEmpty())
        return;
    const QRect text = TitleRect();
    // Wipes out the frame's line behind the title, so this must follow the frame and precede the
    // text.
    p.fillRect(text, palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(text, Qt::AlignCenter, m_title);
}

TextEdit::TextEdit(QWidget* parent, bool keepsEnter)
    : QPlainTextEdit(parent), m_keepsEnter(keepsEnter) {
    // Tab leaves the edit instead of inserting a tab character.
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Callers use CRLF line ends, the document LF; Text converts back. A lone LF passed in therefore
// comes back as CRLF.
void TextEdit::SetText(const QString& crlfText) {
    setPlainText(QString(crlfText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

QString TextEdit::Text() const {
    return toPlainText().replace(QChar('\n'), QStringLiteral("\r\n"));
}

BitmapStatic::BitmapStatic(const QImage& picture, QWidget* parent)
    : QWidget(parent), m_picture(picture) {
    // Clicks on the picture go to the widget beneath it.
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

LineEdit::LineEdit(QWidget* parent) : QLineEdit(parent) {
    // Qt emits textEdited for the user's edits but not for setText, which is why SetTextNotify
    // emits updated itself.
    connect(this, &QLineEdit::textEdited, this, &LineEdit::updated);
}

void LineEdit::SetTextNotify(const QString& text) {
    setText(text);
    emit updated();
}

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
    for (QToolButton* b : {m_up, m_down}) {
        // An arrow held down emits clicked repeatedly, and each one is a Step.
        b->setAutoRepeat(true);
        // Clicking an arrow leaves the keyboard focus where it was, such as in the buddy.
        b->setFocusPolicy(Qt::NoFocus);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void SpinButton::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    // With an odd height the lower arrow gets the extra row: 21 splits into 10 and 11.
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

void SpinButton::SetBuddy(LineEdit* buddy, bool arrowKeys) {
    m_buddy = buddy;
    if (buddy && arrowKeys)
        buddy->installEventFilter(this);
}

int SpinButton::Clamp(int v) const {
    // std::clamp needs its bounds in order, and the range may be given with lower above upper.
    return std::clamp(v, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
}

void SpinButton::SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
}

// Writes the buddy, and so emits its updated, even when the position stays the same. Returns the
// position before the call.
int SpinButton::SetPos(int pos) {
    const int old = m_pos;
    m_pos = Clamp(pos);
    WriteBuddy();
    return old;
}

void SpinButton::Step(int delta) {
    // A user may have typed into the buddy: a whole number in range is the position, an
    // empty buddy is 0, anything else leaves the position as it was.
    if (m_buddy) {
        const QString text = m_buddy->text().trimmed();
        bool ok = text.isEmpty();
        const int typed = ok ? 0 : text.toInt(&ok);
        // With a range of 0 to 59 and position 12, a typed 75 clamps to 59, differs and is
        // ignored, so an up step gives 13; a typed 30 gives 31.
        if (ok && Clamp(typed) == typed)
            m_pos = typed;
    }
    m_pos = Clamp(m_pos + delta);
    // At a limit the text is often right already; returning here spares listeners an updated
    // without a change.
    if (m_buddy && m_buddy->text() == QString::number(m_pos))
        return;
    WriteBuddy();
}

void SpinButton::WriteBuddy() {
    if (m_buddy)
        m_buddy->SetTextNotify(QString::number(m_pos));
}

bool SpinButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? +1 : -1);
            // The key is consumed, so the edit itself does not act on it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

SegmentedProgress::SegmentedProgress(QWidget* parent) : QWidget(parent) {}

void SegmentedProgress::SetRange(int lower, int upper) {
    // An upper bound below the lower one counts as equal to it, which keeps std::clamp's bounds in
    // order and pins the position to lower.
    const int pos = std::clamp(m_pos, lower, std::max(lower, upper));
    if (lower == m_lower && upper == m_upper && pos == m_pos)
        return;
    m_lower = lower;
    m_upper = upper;
    m_pos = pos;
    update();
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
        update();
    return old;
}

int SegmentedProgress::SetStep(int step) {
    return std::exchange(m_step, step);
}

int SegmentedProgress::StepIt() {
    // In long long, the sum cannot overflow int before it is brought back into range.
    long long next = (long long)m_pos + m_step;
    // With 0 to 100, position 95 and step 10, next is 105 and wraps to 5. Landing exactly on 100
    // stays there, showing a full bar until the next step. An empty range goes to lower, avoiding
    // a division by zero.
    const long long span = (long long)m_upper - m_lower;
    // Past the end the bar starts over from the beginning.
    if (next > m_upper)
        next = span > 0 ? m_lower + (next - m_lower) % span : m_lower;
    // A negative step stops at the lower end and does not wrap.
    if (next < m_lower)
        next = m_lower;
    return MoveTo(int(next));
}

int SegmentedProgress::SegmentWidth() const {
    // Two thirds of the height inside the frame, and at least 1 so that a tiny widget still has a
    // usable pitch.
    return std::max(1, (height() - 2) * 2 / 3);
}

int SegmentedProgress::LitSegments() const {
    const long long span = (long long)m_upper - m_lower;
    if (span <= 0)
        return 0;
    const int inner = width() - 2;
    const long long filled = ((long long)m_pos - m_lower) * inner / span;
    const int pitch = SegmentWidth() + 2;
    // Counts segments filled to their full width; the + 2 is there because the last one needs no
    // gap after it. With height 20, width 152 and position 50 of 0 to 100, filled is 75 and the
    // pitch 12 + 2, so (75 + 2) / 14 lights 5.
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

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {}

void StatusBar::SetParts(QVector<int> rightEdges) {
    m_edges = std::move(rightEdges);
    // Parts that remain keep their texts; both lists must match m_edges in size, as SetText and
    // paintEvent index them by part.
    m_texts.resize(m_edges.size());
    m_utf8.resize(std::size_t(m_edges.size()));
    update();
}

void StatusBar::SetText(int part, const char* text) {
    // Comparing with the bytes last set makes a repeated text cost neither a decode nor a repaint.
    if (part < 0 || part >= m_texts.size() || m_utf8[std::size_t(part)] == text)
        return;
    m_utf8[std::size_t(part)] = text;
    m_texts[part] = QString::fromUtf8(text);
    update();
}

QString StatusBar::Text(int part) const {
    return part >= 0 && part < m_texts.size() ? m_texts[part] : QString();
}

// Needs a parent, and another call whenever the parent's size or the font changes, as the geometry
// is computed from their present values.
void StatusBar::PlaceAtBottom() {
    QWidget* p = parentWidget();
    const int h = fontMetrics().height() + 6;
    setGeometry(0, p->height() - h, p->width(), h);
}

void StatusBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    int left = 0;
    for (int i = 0; i < m_edges.size(); ++i) {
        // Edges are measured from the bar's left and must ascend. Edges 100 and 180 give parts 98
        // and 78 wide, each followed by a 2-pixel gap.
        const QRect part(left, 2, m_edges[i] - left - 2, height() - 2);
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = part;
        frame.lineWidth = 1;
        frame.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &p, this);
        p.drawText(part.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, m_texts[i]);
        left = m_edges[i];
    }
}
