/*
 * Feeds the audio callback: Replace puts a sound in place and rewinds, and Mix copies it out piece
 * by piece, keeping its place in m_position between calls.
 */
#include "SoundMixer.h"

#include <algorithm>
#include <cstring>

void SoundMixer::Replace(std::vector<std::uint8_t>& sound, bool loop, TimePoint called) {
    // Swapping neither allocates nor frees, so the device's lock is held only briefly.
    m_sound.swap(sound);
    m_position = 0;
    m_loop = loop;
    m_playCalled = called;
    m_awaitingFirstSample = !m_sound.empty();
    if (m_awaitingFirstSample)
        ForgetStartLatency();
}

void SoundMixer::Mix(void* self, std::uint8_t* out, int length) {
    auto& mixer = *static_cast<SoundMixer*>(self);
    const std::vector<std::uint8_t>& sound = mixer.m_sound;
    std::size_t done = 0;
    const auto wanted = std::size_t(length);
    if (mixer.m_awaitingFirstSample && wanted > 0) {
        mixer.m_awaitingFirstSample = false;
        const auto latency = std::chrono::steady_clock::now() - mixer.m_playCalled;
        mixer.m_startLatencyNs.store(
            std::chrono::duration_cast<std::chrono::nanoseconds>(latency).count(),
            std::memory_order_release);
    }
    // A 300-byte loop fills a 1000-byte buffer with 300, 300, 300 and 100 bytes and goes on from
    // position 100. An empty sound never enters, even when looped.
    while (done < wanted && mixer.m_position < sound.size()) {
        const std::size_t n = std::min(wanted - done, sound.size() - mixer.m_position);
        std::memcpy(out + done, sound.data() + mixer.m_position, n);
        done += n;
        mixer.m_position += n;
        if (mixer.m_position == sound.size() && mixer.m_loop)
            mixer.m_position = 0;
    }
    std::memset(out + done, mixer.m_silence, wanted - done);
}
