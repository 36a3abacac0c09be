#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "SoundDevice.h"

// Private: the sound output's decode worker. A play's image is decoded on a thread of its own,
// so that a long sound does not hold the caller, and then replaces the device's sound unless a
// later play or stop came first. The same thread frees the sounds taken off the device: that
// takes milliseconds for a long one.
class SoundDecoder {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // guard: the output's lock, which the device's state changes under.
    SoundDecoder(std::mutex& guard, SoundDevice& device) : m_guard(guard), m_device(device) {}
    ~SoundDecoder();  // a decode under way ends first: it never plays
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    // With the header checked; the device opens on the decoder's thread. The caller's image is
    // read until Stop or the decode is done with it.
    void Start(const void* image, std::size_t length, bool loop, TimePoint called);
    // The sound stops at once and no decode under way plays.
    void Stop();
    // On the caller's thread: whether a play ever started the decoder.
    bool Started() const { return m_thread.joinable(); }

private:
    // Tests hold a decoded sound before it replaces the silence, to see what happens while a
    // decode is under way.
    friend struct TestAccess;

    struct Job {
        const void* image = nullptr;
        std::size_t length = 0;
        bool loop = false;
        TimePoint called;
        std::uint64_t generation = 0;
        std::uint16_t sdlFormat = 0;
        SoundDeviceFormat format;
    };

    void Run();
    void Revive(std::unique_lock<std::mutex>& lock);
    bool Decode(const Job& job, std::vector<std::uint8_t>& out);
    void Discard();

    // Under m_guard (taken before the device's lock), between the caller and the decoder.
    std::mutex& m_guard;
    SoundDevice& m_device;
    std::condition_variable m_changed;
    std::thread m_thread;
    std::optional<Job> m_job;                            // waiting for the decoder
    std::vector<std::vector<std::uint8_t>> m_discarded;  // for the decoder to free
    std::uint64_t m_generation = 0;      // of the latest Play or Stop: older decodes never play
    std::uint64_t m_loopGeneration = 0;  // of the loop playing, watched for a lost device
    std::vector<std::uint8_t> m_orphan;  // a loop whose device was lost, until one opens again
    bool m_readingImage = false;         // the decoder reads a caller's image
    bool m_exit = false;
    bool m_hold = false;
    bool m_waiting = false;  // a decoded sound is held
};
