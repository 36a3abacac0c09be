#pragma once

#include <QPointer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "Services.h"

// The sound output on SDL's audio subsystem; SDL's environment variables choose the driver
// (SDL_AUDIODRIVER, and SDL_DISKAUDIOFILE for the disk driver the tests read). The device
// opens on a play and closes once it has been quiet for a while, as an open device wakes the
// process every buffer; when it cannot open, every play fails quietly. A play checks the
// image's header at once and decodes it on a thread of the output's own, so that a long sound
// does not hold the caller; the sound before it stops at once.
// Only its implementation, SdlSoundOutput.cpp, speaks to SDL.
class SdlSoundOutput : public ISoundOutput {
public:
    // The device's frames: interleaved samples, all channels alike.
    struct DeviceFormat {
        int rate = 0;
        int channels = 0;
        int bitsPerSample = 0;
        bool isFloat = false;
        int bufferFrames = 0;
    };

    SdlSoundOutput() = default;
    ~SdlSoundOutput() override;
    SdlSoundOutput(const SdlSoundOutput&) = delete;
    SdlSoundOutput& operator=(const SdlSoundOutput&) = delete;

    bool Play(const void* image, bool loop) override;
    void Stop() override;

    // Zero until the device is first open.
    const DeviceFormat& Device() const { return m_format; }

private:
    // Tests and the bench watch the device and steer its timing; the program never does.
    friend struct TestAccess;

    enum class State { Closed, Open, Unavailable };

    bool IsDeviceOpen() const { return m_state == State::Open; }
    // While held, a decoded sound waits before it replaces the silence: tests use it to see
    // what happens while a decode is under way.
    void HoldDecodedSounds(bool hold);
    bool HoldsADecodedSound();
    // From the last Play that was accepted to the audio thread taking the first sample of its
    // decoded sound; none before that sample is taken, or when the decode failed. For the bench:
    // two clock reads, no allocation.
    std::optional<std::chrono::nanoseconds> LastStartLatency() const {
        const std::int64_t ns = m_startLatencyNs.load(std::memory_order_acquire);
        if (ns < 0)
            return std::nullopt;
        return std::chrono::nanoseconds(ns);
    }

    using TimePoint = std::chrono::steady_clock::time_point;
    struct Job {
        const void* image = nullptr;
        std::size_t length = 0;
        bool loop = false;
        TimePoint called;
        std::uint64_t generation = 0;
        std::uint16_t sdlFormat = 0;
        DeviceFormat format;
    };

    bool Open();
    void Close();
    // Arms the check that closes the device once the sound and the quiet time after it are over.
    void CloseWhenQuiet(int ms);
    void QuietCheck();
    void Decoder();
    bool Decode(const Job& job, std::vector<std::uint8_t>& out);
    void Swap(std::vector<std::uint8_t>& sound, bool loop, TimePoint called = {});
    void Discard();
    static void Mix(void* self, std::uint8_t* out, int length);

    // Under m_mutex (taken before the device's lock), between the caller and the decoder.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_decoder;
    std::optional<Job> m_job;                            // waiting for the decoder
    std::vector<std::vector<std::uint8_t>> m_discarded;  // for the decoder to free
    std::uint64_t m_generation = 0;  // of the latest Play or Stop: older decodes never play
    bool m_decoding = false;         // the latest Play has not sounded or failed yet
    bool m_readingImage = false;     // the decoder reads a caller's image
    bool m_hold = false;
    bool m_waiting = false;  // a decoded sound is held
    bool m_exit = false;
    TimePoint m_quietFrom = TimePoint::max();  // when the sound ends; max: looped or never
    State m_state = State::Closed;
    bool m_audioReady = false;  // SDL's audio subsystem is up
    std::uint32_t m_device = 0;
    QPointer<QTimer> m_quiet;  // the application's child: gone with the event loop
    int m_quietMs = 2000;
    std::uint16_t m_sdlFormat = 0;
    std::uint8_t m_silence = 0;
    DeviceFormat m_format;

    // Shared with the audio thread, under the device's lock.
    std::vector<std::uint8_t> m_sound;
    std::size_t m_position = 0;
    bool m_loop = false;
    std::chrono::steady_clock::time_point m_playCalled;
    bool m_awaitingFirstSample = false;
    std::atomic<std::int64_t> m_startLatencyNs{-1};
};

// The process's real output, made on first use and closed at exit.
ISoundOutput& DefaultSoundOutput();
