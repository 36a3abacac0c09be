/*
 * Steps a number within a range and keeps a buddy edit showing it. Arrow clicks, and the Up and
 * Down keys if asked for, go through Step, which starts from what the buddy holds, and MoveTo,
 * which writes the result back. Typing, stepping and setting all reach ValueMayHaveMoved, which
 * stays silent unless the value differs from the one last told.
 */
#include "SpinButton.h"

#include <QAccessible>
#include <QKeyEvent>
#include <algorithm>

#include "platform/accessible/AccessibleEvents.h"

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void SpinButton::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

void SpinButton::SetBuddy(LineEdit* buddy, bool arrowKeys) {
    m_buddy = buddy;
    if (!buddy)
        return;
    buddy->SetSpin(this);
    // Taken before connecting, so attaching a buddy announces nothing by itself.
    m_told = StepStart();
    // Typing moves the value a reader reads.
    connect(buddy, &QLineEdit::textChanged, this, &SpinButton::ValueMayHaveMoved);
    if (arrowKeys)
        buddy->installEventFilter(this);
}

int SpinButton::Clamp(int v) const {
    // std::clamp needs ordered bounds, and the range may run backwards: with lower 59 and upper 0,
    // 70 still gives 59.
    return std::clamp(v, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
}

void SpinButton::SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    ValueMayHaveMoved();
}

int SpinButton::SetPos(int pos) {
    const int old = m_pos;
    m_pos = Clamp(pos);
    WriteBuddy();
    ValueMayHaveMoved();
    return old;
}

// A user may have typed into the buddy: a whole number in range is the position, an empty
// buddy is 0, anything else leaves the position as it was.
int SpinButton::StepStart() const {
    if (!m_buddy)
        return m_pos;
    const QString text = m_buddy->text().trimmed();
    bool ok = text.isEmpty();
    const int typed = ok ? 0 : text.toInt(&ok);
    // With a range of 0 to 59, "75" clamps to 59, differs from what was typed and so yields m_pos;
    // "12" yields 12.
    return ok && Clamp(typed) == typed ? typed : m_pos;
}

void SpinButton::ValueMayHaveMoved() {
    const int now = StepStart();
    if (now == m_told)
        return;
    m_told = now;
    if (!AccessibleEvents::Listening())
        return;
    // The buddy is the spin button a reader knows.
    QAccessibleValueChangeEvent event(m_buddy ? static_cast<QWidget*>(m_buddy) : this, now);
    AccessibleEvents::Send(event);
}

void SpinButton::Step(int delta) {
    MoveTo(Clamp(StepStart() + delta));
}

void SpinButton::StepTo(int pos) {
    MoveTo(Clamp(pos));
}

void SpinButton::MoveTo(int pos) {
    m_pos = pos;
    // A step that leaves the text as it was, such as +1 at the upper limit, emits no updated();
    // "07" at 7 is still rewritten to "7". SetPos writes every time.
    if (!m_buddy || m_buddy->text() != QString::number(m_pos))
        WriteBuddy();
    ValueMayHaveMoved();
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
            // Consumed, so the edit itself never sees these two keys.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
