/*
 * Stores a readout's text in a fixed array and, while assistive technology listens, reports the
 * tail from the first character that differs.
 */
#include "ReadoutLabel.h"

#include <QAccessible>
#include <QWidget>
#include <cstring>

#include "platform/accessible/AccessibleEvents.h"

ReadoutLabel::ReadoutLabel(QWidget* host, const QRect& area, const QString& name)
    : QObject(host), m_area(area), m_name(name) {}

QWidget* ReadoutLabel::Host() const {
    return static_cast<QWidget*>(parent());
}

void ReadoutLabel::SetText(const char* text) {
    // Most ticks the whole text is the same.
    int same = 0;
    while (same < m_length && text[same] == m_text[same]) ++same;
    // A shorter text ends the loop above at its NUL, which no stored character equals. Anything
    // past 31 characters is cut.
    int length = same;
    while (length < kCapacity - 1 && text[length] != '\0') ++length;
    if (same == m_length && length == m_length)
        return;
    // Only the characters that changed, as a reader would see them replaced.
    const bool tell = AccessibleEvents::Listening();
    // Must be taken before the copy overwrites it. From "00:00:00.9" to "00:00:01.0" seven
    // characters match, so "0.9" is removed and "1.0" inserted.
    const QString removed = tell ? QString::fromLatin1(m_text + same, m_length - same) : QString();
    std::memcpy(m_text + same, text + same, std::size_t(length - same));
    m_length = length;
    if (!tell)
        return;
    QAccessibleTextUpdateEvent event(this, same, removed,
                                     QString::fromLatin1(m_text + same, m_length - same));
    AccessibleEvents::Send(event);
}
