#pragma once

// Turns a Qt timer into the program's tick. The Qt timer's own handler only posts the
// tick, so a tick that opens a modal box does not hold up the next one; at most one
// tick is pending at any time. Private to platform/.

#include <QObject>

#include "platform/Types.h"

class CWnd;

class TickSource : public QObject {
    Q_OBJECT
public:
    TickSource(CWnd* target, UINT_PTR id, int intervalMs);
    ~TickSource() override;
    bool IsPending() const { return m_pending; }
    // Stops for good; safe from inside a tick.
    void Stop();

protected:
    void timerEvent(QTimerEvent* event) override;
    bool event(QEvent* event) override;

private:
    CWnd* m_target;
    UINT_PTR m_id;
    int m_timerId;
    bool m_pending = false;
};
