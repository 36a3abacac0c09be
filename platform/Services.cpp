/*
 * Hands out the process's outside services through replaceable pointers: a caller gets the object
 * last set, or the real one. The clock, message boxes and screen have static real objects, and
 * their pointers are never null because the setters turn null back into the real one. Sound and
 * notifications keep null to mean the real one, which is made only when first asked for. The two
 * paths work alike, with an empty override meaning the default, and the last functions pass
 * settings on to the tick sources.
 */
#include "Services.h"

#include <QCoreApplication>

#include "DesktopNotifications.h"
#include "MessageBox.h"
#include "Profile.h"
#include "Screen.h"
#include "SdlSoundOutput.h"
#include "SystemClock.h"
#include "TickSource.h"
#include "XdgPaths.h"

namespace {

SystemClock g_systemClock;
ISoundOutput* g_soundOutput = nullptr;
QtMessageBoxes g_qtMessageBoxes;
PrimaryScreen g_primaryScreen;
IClock* g_clock = &g_systemClock;
IMessageBoxPresenter* g_messageBoxes = &g_qtMessageBoxes;
INotifications* g_notifications = nullptr;
DesktopNotifications* g_desktopNotifications = nullptr;

// Made on first use, and ended with the application: its thread must not outlive Qt.
void EndDesktopNotifications() {
    // The pointer is cleared before the delete runs, so a later request finds null and not a dead
    // object.
    delete std::exchange(g_desktopNotifications, nullptr);
}
IScreen* g_screen = &g_primaryScreen;

}  // namespace

namespace Services {

IClock& Clock() {
    return *g_clock;
}
IMessageBoxPresenter& MessageBoxes() {
    return *g_messageBoxes;
}
INotifications& Notifications() {
    // A replacement is looked at first, so while one is set the desktop's object is never made.
    if (g_notifications)
        return *g_notifications;
    if (!g_desktopNotifications) {
        g_desktopNotifications = new DesktopNotifications;
        qAddPostRoutine(EndDesktopNotifications);
    }
    return *g_desktopNotifications;
}
IScreen& Screen() {
    return *g_screen;
}
ISoundOutput& SoundOutput() {
    return g_soundOutput ? *g_soundOutput : DefaultSoundOutput();
}

namespace {
QString& ProfileOverride() {
    static QString path;
    return path;
}

QString& CacheOverride() {
    static QString path;
    return path;
}
}  // namespace

QString ProfilePath() {
    // Setting an empty path therefore brings back the XDG one.
    return ProfileOverride().isEmpty() ? XdgConfigFile("/vantick/vantick.ini") : ProfileOverride();
}

void SetProfilePath(const QString& path) {
    AfxFlushProfile();  // what was written belongs to the file it was written for
    ProfileOverride() = path;
}

QString CachePath() {
    return CacheOverride().isEmpty() ? XdgCacheFile("/vantick/font-fit") : CacheOverride();
}

void SetCachePath(const QString& path) {
    CacheOverride() = path;
}

void SetClock(IClock* clock) {
    g_clock = clock ? clock : &g_systemClock;
}
void SetMessageBoxes(IMessageBoxPresenter* presenter) {
    g_messageBoxes = presenter ? presenter : &g_qtMessageBoxes;
}
void SetNotifications(INotifications* notifications) {
    g_notifications = notifications;
}
void SetScreen(IScreen* screen) {
    g_screen = screen ? screen : &g_primaryScreen;
}
void SetSoundOutput(ISoundOutput* output) {
    g_soundOutput = output;
}

void SetHandDrivenTicks(bool handDriven) {
    TickSource::SetHandDriven(handDriven);
}
void TickAllByHand() {
    TickSource::LatticeTickAll();
}
void SetTickSleepAllowed(bool allowed) {
    TickSource::SetSleepAllowed(allowed);
}
void ClockWasSetByHand() {
    TickSource::ClockWasSet();
}

}  // namespace Services
