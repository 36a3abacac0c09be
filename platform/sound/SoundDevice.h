#pragma once

#include <QPointer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

#include "SoundMixer.h"

// The device's frames: interleaved samples, all channels alike.
struct SoundDeviceFormat {
    int rate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    bool isFloat = false;
    int bufferFrames = 0;
};

// Private: the sound device's lifetime. It opens for a play on the decoder's thread, so that a
// sound server that does not answer never holds the caller, and closes once it has been quiet
// for a while, as an open device wakes the process every buffer. Each play that finds it shut
// tries once to open it: a server that starts after the program, or comes back after a
// restart, is heard from the next sound on. Its state changes under the output's lock (guard,
// taken before the device's own), which the decoder holds to read it; opening runs without it.
class SoundDevice {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    SoundDevice(std::mutex& guard, SoundMixer& mixer) : m_guard(guard), m_mixer(mixer) {}
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // On the decoder's thread, not under the guard: true when the device is open. After the
    // first open the device keeps that format (SDL converts to whatever comes later), so that
    // what was decoded for it plays on a device opened again.
    bool Open();
    // Not under the guard, which it takes.
    void Close();
    // Under the guard; lost: SDL gave the device up, and its audio is started anew to open again.
    void CloseLocked(bool lost = false);
    bool IsOpen() const { return m_state.load(std::memory_order_acquire) == State::Open; }
    // Under the guard: SDL stopped the open device, as when its sound server went away.
    bool Lost() const;
    // Zero until the device is first open.
    const SoundDeviceFormat& Format() const { return m_format; }
    std::uint16_t SdlFormat() const { return m_sdlFormat; }
    SoundMixer& Mixer() { return m_mixer; }

    // Under the guard: the mixer takes sound, and the old one is left in it; under the device's
    // lock while it is open.
    void Swap(std::vector<std::uint8_t>& sound, bool loop, TimePoint called = {});

    // Under the guard: a sound is being decoded, so how long it lasts is not known yet.
    void AwaitSound() { m_awaitingSound = true; }
    // Under the guard: the sound ends then; max for a loop, which the Stop ending it follows.
    void QuietFrom(TimePoint end) {
        m_awaitingSound = false;
        m_quietFrom = end;
    }
    // Arms the check that closes the device once the sound and the quiet time after it are
    // over.
    void CloseWhenQuiet() { CheckQuietIn(m_quietMs); }

private:
    // Tests and the bench shorten the quiet time.
    friend struct TestAccess;

    enum class State { Closed, Open };

    void CheckQuietIn(int ms);
    void QuietCheck();

    std::mutex& m_guard;
    SoundMixer& m_mixer;
    std::atomic<State> m_state{State::Closed};
    bool m_audioReady = false;    // SDL's audio subsystem is up
    bool m_restartAudio = false;  // the decoder's thread only: start it anew before an open
    std::uint32_t m_device = 0;
    std::uint16_t m_sdlFormat = 0;
    SoundDeviceFormat m_format;
    bool m_awaitingSound = false;
    TimePoint m_quietFrom = TimePoint::max();  // max: looped or never
    QPointer<QTimer> m_quiet;                  // the application's child: gone with the event loop
    int m_quietMs = 2000;
};
