#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Services.h"

// The sound output on SDL's audio subsystem; SDL's environment variables choose the driver
// (SDL_AUDIODRIVER, and SDL_DISKAUDIOFILE for the disk driver the tests read). The device
// opens on the first play and stays open; when it cannot open, every play fails quietly.
// Only this file's implementation speaks to SDL.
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

    // Zero until the device is open.
    const DeviceFormat& Device() const { return m_format; }

private:
    enum class State { Closed, Open, Unavailable };

    bool Open();
    bool Decode(const void* image, std::vector<std::uint8_t>& out) const;
    void Swap(std::vector<std::uint8_t>& sound, bool loop);
    static void Mix(void* self, std::uint8_t* out, int length);

    State m_state = State::Closed;
    std::uint32_t m_device = 0;
    std::uint16_t m_sdlFormat = 0;
    std::uint8_t m_silence = 0;
    DeviceFormat m_format;

    // Shared with the audio thread, under the device's lock.
    std::vector<std::uint8_t> m_sound;
    std::size_t m_position = 0;
    bool m_loop = false;
};

// The process's real output, made on first use and closed at exit.
ISoundOutput& DefaultSoundOutput();
