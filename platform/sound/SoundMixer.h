#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

// Private: the audio thread's side of the sound output. It copies the sound playing into
// SDL's buffers, looped or followed by silence; its state is shared under the device's lock.
class SoundMixer {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // SDL's callback; self is the mixer.
    static void Mix(void* self, std::uint8_t* out, int length);

    // Under the device's lock: the old sound leaves in sound, for the caller to free after it.
    void Replace(std::vector<std::uint8_t>& sound, bool loop, TimePoint called);
    // Only while no callback can run: the device is closed or not yet started.
    void Clear() { m_sound.clear(); }
    void SetSilence(std::uint8_t silence) { m_silence = silence; }
    // Until the next sound's first sample is taken.
    void ForgetStartLatency() { m_startLatencyNs.store(-1, std::memory_order_release); }

private:
    // The bench reads the start latency: two clock reads, no allocation.
    friend struct TestAccess;

    std::vector<std::uint8_t> m_sound;
    std::size_t m_position = 0;
    bool m_loop = false;
    std::uint8_t m_silence = 0;
    TimePoint m_playCalled;
    bool m_awaitingFirstSample = false;
    // From the accepted Play to the audio thread taking its sound's first sample; -1 before.
    std::atomic<std::int64_t> m_startLatencyNs{-1};
};
