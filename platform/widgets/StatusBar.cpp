/*
 * Shows one text per part and tells assistive technology about changes after the fact. SetText
 * stores and repaints at once, but queues TellChange for the event loop at most once at a time;
 * TellChange then compares the joined text with the one last told. The edges and both text lists
 * are kept the same length, which painting relies on.
 */
#include "StatusBar.h"

#include <QAccessible>
#include <QPainter>
#include <QStyleOptionFrame>
#include <utility>

#include "platform/accessible/AccessibleEvents.h"

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {}

void StatusBar::SetParts(QVector<int> rightEdges) {
    m_edges = std::move(rightEdges);
    // Parts that remain keep their texts; added ones start empty.
    m_texts.resize(m_edges.size());
    m_utf8.resize(std::size_t(m_edges.size()));
    update();
}

void StatusBar::SetText(int part, const char* text) {
    if (part < 0 || part >= m_texts.size() || m_utf8[std::size_t(part)] == text)
        return;
    m_utf8[std::size_t(part)] = text;
    m_texts[part] = QString::fromUtf8(text);
    update();
    if (!AccessibleEvents::Listening()) {
        // With nobody listening the told text simply keeps up, so a listener that arrives later
        // hears changes from the current text and not from an old one.
        m_told = ReadText();
        return;
    }
    // The program may write a part twice in one go ("stopped", then "paused"): a reader hears
    // only where it ended.
    if (!std::exchange(m_tellPending, true))
        QMetaObject::invokeMethod(this, &StatusBar::TellChange, Qt::QueuedConnection);
}

void StatusBar::TellChange() {
    // Cleared before anything is sent, so a SetText made during the sending can queue another
    // round.
    m_tellPending = false;
    const QString now = ReadText();
    // A text that changed and changed back before this ran has nothing to tell.
    if (now == m_told)
        return;
    QAccessibleEvent named(this, QAccessible::NameChanged);
    AccessibleEvents::Send(named);
    QAccessibleTextUpdateEvent changed(this, 0, std::exchange(m_told, now), now);
    AccessibleEvents::Send(changed);
}

QString StatusBar::ReadText() const {
    QStringList shown;
    for (const QString& t : m_texts)
        if (!t.isEmpty())
            shown.push_back(t);
    return shown.join(QStringLiteral(", "));
}

QString StatusBar::Text(int part) const {
    return part >= 0 && part < m_texts.size() ? m_texts[part] : QString();
}

void StatusBar::PlaceAtBottom() {
    QWidget* p = parentWidget();
    const int h = fontMetrics().height() + 6;
    setGeometry(0, p->height() - h, p->width(), h);
}

void StatusBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    int left = 0;
    for (int i = 0; i < m_edges.size(); ++i) {
        // The 2 pixels taken off the width leave a gap before the next part, which starts at this
        // part's edge.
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
