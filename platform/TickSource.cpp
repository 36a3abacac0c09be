#include "TickSource.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include "Wnd.h"

namespace {
const QEvent::Type kTickEvent = QEvent::Type(QEvent::registerEventType());
}

TickSource::TickSource(CWnd* target, UINT_PTR id, int intervalMs)
    : m_target(target), m_id(id), m_timerId(startTimer(intervalMs, Qt::PreciseTimer)) {}

TickSource::~TickSource() {
    Stop();
}

void TickSource::Stop() {
    if (m_timerId)
        killTimer(m_timerId);
    m_timerId = 0;
    m_target = nullptr;
    m_pending = false;
    QCoreApplication::removePostedEvents(this, kTickEvent);
}

void TickSource::timerEvent(QTimerEvent*) {
    if (m_pending || !m_target)
        return;
    m_pending = true;
    // Low priority: input and other work go first, as with a window timer.
    QCoreApplication::postEvent(this, new QEvent(kTickEvent), Qt::LowEventPriority);
}

bool TickSource::event(QEvent* event) {
    if (event->type() != kTickEvent)
        return QObject::event(event);
    m_pending = false;
    if (m_target)
        m_target->DeliverTimer(m_id);
    return true;
}
