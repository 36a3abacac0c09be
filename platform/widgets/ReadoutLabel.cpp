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

namespace {

int Common(const char* a, int aLength, const char* b, int bLength) {
    int same = 0;
    while (same < aLength && same < bLength && a[same] == b[same]) ++same;
    return same;
}

// Of "12:34:56" or "00:12:34.5", the characters from `from` on lie in its last field.
bool InLastField(const char* text, int length, int from) {
    int separator = -1;
    for (int i = 0; i < length; ++i)
        if (text[i] == ':' || text[i] == '.')
            separator = i;
    return separator >= 0 && from > separator;
}

}  // namespace

void ReadoutLabel::SetText(const char* text, bool running) {
    int length = 0;
    while (length < kCapacity - 1 && text[length] != '\0') ++length;
    // Most ticks the whole text is the same.
    const int same = Common(m_text, m_length, text, length);
    std::memcpy(m_text + same, text + same, std::size_t(length - same));
    m_length = length;
    if (!AccessibleEvents::Listening()) {
        // Nobody to tell: what a reader that comes later hears replaced starts from here.
        std::memcpy(m_told + same, text + same, std::size_t(length - same));
        m_toldLength = length;
        return;
    }
    const int from = Common(m_told, m_toldLength, m_text, m_length);
    if (from == m_toldLength && from == m_length)
        return;
    // A reader reads the text when it wants it; an event for each new tenth or second, each
    // read back, costs more than the ticking itself. The last field waits for the one before.
    if (running && InLastField(m_text, m_length, from))
        return;
    // Only the characters that changed since last told, as a reader would see them replaced.
    QAccessibleTextUpdateEvent event(this, from, QString::fromLatin1(m_told + from, m_toldLength - from),
                                     QString::fromLatin1(m_text + from, m_length - from));
    std::memcpy(m_told + from, m_text + from, std::size_t(m_length - from));
    m_toldLength = m_length;
    AccessibleEvents::Send(event);
}
