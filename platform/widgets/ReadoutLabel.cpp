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
    const std::size_t length = strnlen(text, kCapacity - 1);
    if (int(length) == m_length && std::memcmp(m_text, text, length) == 0)
        return;
    if (!AccessibleEvents::Listening()) {
        std::memcpy(m_text, text, length);
        m_length = int(length);
        return;
    }
    // Only the characters that changed, as a reader would see them replaced.
    int same = 0;
    while (same < m_length && same < int(length) && m_text[same] == text[same]) ++same;
    const QString removed = QString::fromLatin1(m_text + same, m_length - same);
    std::memcpy(m_text, text, length);
    m_length = int(length);
    QAccessibleTextUpdateEvent event(this, same, removed,
                                     QString::fromLatin1(m_text + same, m_length - same));
    AccessibleEvents::Send(event);
}
