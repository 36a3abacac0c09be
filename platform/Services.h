#pragma once

#include <chrono>
#include <ctime>

#include "String.h"
#include "Types.h"

class CWnd;
class QString;

// The outside world, in one place, so that tests can put fakes in.

class IClock {
public:
    virtual ~IClock() = default;
    // The wall clock (UTC); it can be set back or forward at any time.
    virtual std::chrono::system_clock::time_point Now() const = 0;
    // A calendar time in the local time zone.
    virtual std::tm LocalTime(std::time_t t) const = 0;
    // Time since boot: never jumps and keeps counting through a suspend.
    virtual std::chrono::nanoseconds SinceBoot() const = 0;
    // Time the machine was awake: stands still in a suspend. Without one, SinceBoot.
    virtual std::chrono::nanoseconds Awake() const { return SinceBoot(); }
};

struct MessageBoxRequest {
    CWnd* owner = nullptr;
    CString text;
    CString caption;
    UINT type = MB_OK;
};

class IMessageBoxPresenter {
public:
    virtual ~IMessageBoxPresenter() = default;
    // Modal: returns the answer (IDOK, IDYES, ...) once the box is closed.
    virtual int Show(const MessageBoxRequest& request) = 0;
};

// The process's one sound output.
class ISoundOutput {
public:
    virtual ~ISoundOutput() = default;
    // A complete WAVE file image; replaces what is playing. False: nothing sounds.
    virtual bool Play(const void* image, bool loop) = 0;
    // Returns once nothing reads the current image any more.
    virtual void Stop() = 0;
};

// The desktop's notifications: a short note shown outside the program's windows, also to a
// user on another workspace. Both calls return at once, whatever the desktop does.
class INotifications {
public:
    virtual ~INotifications() = default;
    // The note's number for Withdraw, never 0. Whether the desktop shows it is known only
    // later: a number is given all the same, and withdrawing a note not shown does nothing.
    virtual int Show(const CString& summary, const CString& body) = 0;
    virtual void Withdraw(int note) = 0;
};

class IScreen {
public:
    virtual ~IScreen() = default;
    // In the coordinates of window positions.
    virtual CRect PrimaryRect() const = 0;
    // False where the desktop alone places windows: a window can neither be put anywhere nor
    // learn where it is.
    virtual bool PlacesWindows() const = 0;
};

namespace Services {

IClock& Clock();
// The profile file; tests put it in a folder of their own. A new path flushes the writes
// made for the old one.
QString ProfilePath();
void SetProfilePath(const QString& path);
// What the program keeps between runs to start faster; losing it costs only time.
QString CachePath();
void SetCachePath(const QString& path);
IMessageBoxPresenter& MessageBoxes();
INotifications& Notifications();
IScreen& Screen();
ISoundOutput& SoundOutput();

// Null restores the real implementation. The caller keeps ownership.
void SetClock(IClock* clock);
void SetMessageBoxes(IMessageBoxPresenter* presenter);
void SetNotifications(INotifications* notifications);
void SetScreen(IScreen* screen);
void SetSoundOutput(ISoundOutput* output);

// Tests: tick sources made from now on run by hand, with no Qt timer and no timerfd;
// TickAllByHand is a tick of every such source's lattice falling due, with the clock already
// moved on to it.
void SetHandDrivenTicks(bool handDriven);
void TickAllByHand();
// Tests: a tick source made from now on never sleeps.
void SetTickSleepAllowed(bool allowed);
// Tests: a fake clock was set. What the kernel tells sleeping tick sources of the real one.
void ClockWasSetByHand();

}  // namespace Services
