#pragma once

// What only the tests (and the bench) read or set of the layer's objects, kept out of the
// headers the program sees.

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>

#include "platform/DesktopNotifications.h"
#include "platform/Dialog.h"
#include "platform/DisplayEnd.h"
#include "platform/ProgressCtrl.h"
#include "platform/SdlSoundOutput.h"
#include "platform/StatusBarCtrl.h"
#include "platform/TickSource.h"
#include "platform/WholeFile.h"
#include "platform/accessible/AccessibleEvents.h"
#include "platform/widgets/DialogFrame.h"
#include "platform/widgets/SpinButton.h"

struct TestAccess {
    // The display's connection as if in this error state (0: working).
    static void SetDisplayConnectionError(int error) {
        DisplayEnd::Connection::s_testError = error;
    }
    // True while a modal loop runs that nothing has asked to end.
    static bool IsInModalLoop(const CDialog& dialog) { return dialog.m_loop && !dialog.m_ended; }
    // Lattice ticks delivered by this source.
    static long long Delivered(const TickSource& source) { return source.m_delivered; }
    static TickSource* TickOf(const CWnd& target, UINT_PTR id) { return TickSource::Of(target, id); }
    static bool IsAsleep(const TickSource& source) { return source.m_asleep; }
    // The sleeping tick's timerfd, as /proc/self/fdinfo shows its arming; -1 before a sleep.
    static int AlarmFd(const TickSource& source) { return source.m_alarmFd; }
    // The alarm hears that the wall clock was set, through the path the kernel's word takes
    // (the event loop finds the timerfd readable, its read fails with ECANCELED), without
    // setting the machine's clock. False when no alarm was ever armed.
    static bool HearClockSet(TickSource& source) {
        if (!source.m_alarm)
            return false;
        auto* const read = TickSource::s_readAlarm;
        TickSource::s_readAlarm = [](int, void*, size_t) -> ssize_t {
            errno = ECANCELED;
            return -1;
        };
        QEvent readable(QEvent::SockAct);
        QCoreApplication::sendEvent(source.m_alarm.get(), &readable);
        TickSource::s_readAlarm = read;
        return true;
    }

    // How long the device stays open with nothing to play (the program's: 2 s).
    static void SetQuietTime(SdlSoundOutput& output, int ms) { output.m_device.m_quietMs = ms; }
    static bool IsDeviceOpen(const SdlSoundOutput& output) { return output.m_device.IsOpen(); }
    // While held, a decoded sound waits before it replaces the silence.
    static void HoldDecodedSounds(SdlSoundOutput& output, bool hold) {
        SoundDecoder& decoder = output.m_decoder;
        {
            const std::lock_guard lock(decoder.m_guard);
            decoder.m_hold = hold;
        }
        decoder.m_changed.notify_all();
    }
    static bool HoldsADecodedSound(SdlSoundOutput& output) {
        SoundDecoder& decoder = output.m_decoder;
        const std::lock_guard lock(decoder.m_guard);
        return decoder.m_waiting;
    }
    // From the last Play that was accepted to the audio thread taking the first sample of its
    // decoded sound; none before that sample is taken, or when the decode failed.
    static std::optional<std::chrono::nanoseconds> LastStartLatency(const SdlSoundOutput& output) {
        const std::int64_t ns = output.m_mixer.m_startLatencyNs.load(std::memory_order_acquire);
        if (ns < 0)
            return std::nullopt;
        return std::chrono::nanoseconds(ns);
    }

    static void GetRange(const CProgressCtrl& bar, int& lower, int& upper) {
        bar.GetRange(lower, upper);
    }
    static int GetParts(const CStatusBarCtrl& bar, int count, int* rightEdges) {
        return bar.GetParts(count, rightEdges);
    }
    static CString GetText(const CStatusBarCtrl& bar, int part) { return bar.GetText(part); }

    // The fsyncs of whole-file replaces so far, all threads together.
    static int FileSyncs() { return WholeFileProbe::s_syncs; }
    static void UseNamedTemporariesOnly(bool named) { WholeFileProbe::s_namedOnly = named; }

    static void WaitForNotificationThread(DesktopNotifications& notes) {
        notes.WaitForTheThread();
    }

    static QToolButton* UpButton(const SpinButton& spin) { return spin.m_up; }
    static QToolButton* DownButton(const SpinButton& spin) { return spin.m_down; }

    static QMenuBar* MenuBar(const DialogFrame& frame) { return frame.m_menuBar; }
    // What the program drew with its client device contexts.
    // Events for assistive technology, Qt's own too, are sent as if a reader listened, and
    // recorded as they would reach the bridge; null stops that. Qt sends them only while its
    // bridge is active, and the headless platform's does nothing with them.
    static void RecordAccessibleEvents(void (*recorder)(QAccessibleEvent*)) {
        AccessibleEvents::Record(recorder);
    }
    static const QImage& Surface(const ClientArea& area) { return area.m_surface; }
};
