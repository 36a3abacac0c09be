#include "DisplayEnd.h"

#include <unistd.h>
#include <wayland-client-core.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QVersionNumber>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <qpa/qplatformnativeinterface.h>

#include "Profile.h"
#include "WinApp.h"
#include "Wnd.h"

namespace DisplayEnd {
namespace {

enum class Phase { Starting, Open, Saving, Closing };

constexpr std::chrono::seconds kLongestTeardown{5};

// Guards the phase: the application object is alive while the phase is Open or Saving.
std::mutex g_mutex;
std::condition_variable g_phaseChanged;
Phase g_phase = Phase::Starting;
std::thread::id g_guiThread;
xcb_connection_t* g_x11 = nullptr;
wl_display* g_wayland = nullptr;

[[noreturn]] void EndLost(const std::string& detail) {
    std::fprintf(stderr, "vantick: lost the connection to the display (%s).\n", detail.c_str());
    _exit(1);  // the toolkit's state is the dead connection's: nothing of it is torn down
}

bool g_savingOnGuiThread = false;

// The main window goes as at any other end, so its settings are written; windows are not
// hidden on the dead display (see Lost). Runs on the GUI thread.
[[noreturn]] void SaveAndEnd(const std::string& detail) {
    if (std::exchange(g_savingOnGuiThread, true)) {
        // Qt heard of the loss again inside the save, and ends the program when we return.
        AfxFlushProfile();
        EndLost(detail);
    }
    CWinApp* app = AfxGetApp();
    if (CWnd* main = app ? app->m_pMainWnd : nullptr; main && main->HasWindow())
        main->DestroyWindow();
    EndLost(detail);
}

// X11: xcb ends the program with exit(1) on the GUI thread once the connection is in error,
// whatever it printed or was allowed to print.
void OnExit() {
    std::unique_lock lock(g_mutex);
    if (g_phase != Phase::Open || std::this_thread::get_id() != g_guiThread)
        return;
    const int error = Connection::Error();
    if (!error)
        return;
    g_phase = Phase::Saving;
    lock.unlock();
    SaveAndEnd("the display's connection broke, error " + std::to_string(error));
}

}  // namespace

std::atomic<int> Connection::s_testError{0};

int Connection::Error() {
    if (g_x11)
        return xcb_connection_has_error(g_x11);
    if (g_wayland)
        return wl_display_get_error(g_wayland);
    return s_testError;
}

void EndWithout(const char* detail) {
    {
        std::lock_guard lock(g_mutex);
        if (g_phase != Phase::Starting)
            EndLost(detail);
    }
    std::fprintf(stderr, "vantick: cannot open a display (%s); Vantick needs a graphical desktop.\n",
                 detail);
    _exit(1);  // no core dump, no half-built toolkit to tear down
}

// Wayland: Qt warns, then calls _exit() on the thread that found the connection in error, the
// event thread or the GUI thread. The warning is the last moment to save; the connection's
// error state says whether it is one.
void HearWarning(const QString& message) {
    std::unique_lock lock(g_mutex);
    const int error = Connection::Error();
    if (!error)
        return;
    const std::string detail = message.section('\n', 0, 0).toStdString();
    const bool onGuiThread = std::this_thread::get_id() == g_guiThread;
    switch (g_phase) {
        case Phase::Starting:
        case Phase::Closing:
            return;
        case Phase::Open:
            if (g_wayland && QtReconnects(qVersion(), std::getenv("QT_WAYLAND_RECONNECT"), error))
                return;
            g_phase = Phase::Saving;
            if (onGuiThread) {
                lock.unlock();
                SaveAndEnd(detail);
            }
            QMetaObject::invokeMethod(
                qApp, [detail] { SaveAndEnd(detail); }, Qt::QueuedConnection);
            break;
        case Phase::Saving:
            // Qt ends the program on this thread when we return: the GUI thread saves now,
            // not when the posted call would.
            if (onGuiThread) {
                lock.unlock();
                SaveAndEnd(detail);
            }
            break;
    }
    // The GUI thread saves and ends the program; it may be stuck in the dead connection itself.
    g_phaseChanged.wait_for(lock, std::chrono::seconds(5),
                            [] { return g_phase == Phase::Closing; });
    EndLost(detail);
}

void Opened() {
    std::lock_guard lock(g_mutex);
    g_guiThread = std::this_thread::get_id();
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        g_x11 = x11->connection();
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        g_wayland = static_cast<wl_display*>(
            QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
    g_phase = Phase::Open;
    [[maybe_unused]] static const int once = std::atexit(OnExit);
}

bool Lost() {
    std::lock_guard lock(g_mutex);
    return g_phase == Phase::Saving;
}

void Closing() {
    // Qt 6.4's Wayland teardown can wait for ever on a compositor that goes meanwhile (its
    // event thread blocked in a read); the settings are written, so the end never waits long.
    std::thread([] {
        std::this_thread::sleep_for(kLongestTeardown);
        std::fprintf(stderr, "vantick: the toolkit did not end in time; ending without it.\n");
        _exit(0);
    }).detach();
    std::lock_guard lock(g_mutex);
    // The connections go with the application object; a loss heard from now on is Qt's to end.
    g_phase = Phase::Closing;
    g_x11 = nullptr;
    g_wayland = nullptr;
    g_phaseChanged.notify_all();
}

bool QtReconnects(const char* qtVersion, const char* reconnect, int error) {
    return reconnect && (error == EPIPE || error == ECONNRESET) &&
           QVersionNumber::fromString(QLatin1String(qtVersion)) >= QVersionNumber(6, 6);
}

}  // namespace DisplayEnd
