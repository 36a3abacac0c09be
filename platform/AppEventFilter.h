#pragma once

// The program's one application-wide event filter. Qt hands every event of the application to
// each such filter, so there is only this one: what has to see them all hooks into it. Hooks
// see an event the newest first, as filters of their own would, and one that takes the event
// keeps it from the older ones. Private to platform/.

class QEvent;
class QObject;

class AppEventHook {
public:
    // True takes the event, as from QObject::eventFilter.
    virtual bool AppEvent(QObject* watched, QEvent* event) = 0;

protected:
    ~AppEventHook() = default;
};

namespace AppEvents {
// Needs the application object.
void Hook(AppEventHook* hook);
void Unhook(AppEventHook* hook);
}  // namespace AppEvents
