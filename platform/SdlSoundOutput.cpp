/*
 * Checks a WAVE image's header on the caller's thread, then hands the image to the decoder and
 * asks the device to close once quiet.
 */
#include "SdlSoundOutput.h"

#include "sound/WaveHeader.h"

SdlSoundOutput::~SdlSoundOutput() = default;

bool SdlSoundOutput::Play(const void* image, bool loop) {
    const auto called = std::chrono::steady_clock::now();
    const auto* bytes = static_cast<const unsigned char*>(image);
    const std::size_t length = WaveImageLength(bytes);
    if (length == 0 || !WavePlayable(bytes, length)) {
        // A refused image still ends the sound before it.
        Stop();
        return false;
    }
    m_decoder.Start(image, length, loop, called);
    m_device.CloseWhenQuiet();
    return true;
}

void SdlSoundOutput::Stop() {
    // With no decoder started, the device is left alone.
    if (!m_decoder.Started())
        return;
    m_decoder.Stop();
    m_device.CloseWhenQuiet();
}

ISoundOutput& DefaultSoundOutput() {
    static SdlSoundOutput output;
    return output;
}
