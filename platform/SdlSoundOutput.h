#pragma once

#include <mutex>

#include "Services.h"
#include "sound/SoundDecoder.h"
#include "sound/SoundDevice.h"
#include "sound/SoundMixer.h"

// The sound output on SDL's audio subsystem; SDL's environment variables choose the driver
// (SDL_AUDIODRIVER, and SDL_DISKAUDIOFILE for the disk driver the tests read). The device
// opens on a play and closes once it has been quiet for a while; when it cannot open, every
// play fails quietly. A play checks the image's header at once and decodes it on a thread of
// the output's own; the sound before it stops at once.
// Only the files of platform/sound speak to SDL.
class SdlSoundOutput : public ISoundOutput {
public:
    using DeviceFormat = SoundDeviceFormat;

    SdlSoundOutput() = default;
    ~SdlSoundOutput() override;
    SdlSoundOutput(const SdlSoundOutput&) = delete;
    SdlSoundOutput& operator=(const SdlSoundOutput&) = delete;

    bool Play(const void* image, bool loop) override;
    void Stop() override;

    // Zero until the device is first open.
    const DeviceFormat& Device() const { return m_device.Format(); }

private:
    // Tests and the bench watch the device and steer its timing; the program never does.
    friend struct TestAccess;

    // In this order, so that the decoder ends before the device closes, and the lock outlives
    // both.
    std::mutex m_mutex;
    SoundMixer m_mixer;
    SoundDevice m_device{m_mutex, m_mixer};
    SoundDecoder m_decoder{m_mutex, m_device};
};

// The process's real output, made on first use and closed at exit.
ISoundOutput& DefaultSoundOutput();
