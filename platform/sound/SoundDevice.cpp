#include "SoundDevice.h"

#include <QCoreApplication>
#include <algorithm>
#include <climits>

#include "AlsaQuiet.h"
#include "SdlLibrary.h"

namespace {

// Near 10 ms at 48 kHz, so that a chime starts at once.
constexpr int kRate = 48000;
constexpr Uint16 kBufferFrames = 512;
// How often, in ms, the quiet timer looks again while a sound is decoded.
constexpr int kDecodeLook = 20;

}  // namespace

SoundDevice::~SoundDevice() {
    delete m_quiet.data();
    Close();
    if (m_audioReady)
        Sdl()->SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundDevice::Close() {
    const std::lock_guard lock(m_guard);
    CloseLocked();
}

void SoundDevice::CloseLocked(bool lost) {
    if (!IsOpen())
        return;
    m_restartAudio = m_restartAudio || lost;
    Sdl()->SDL_CloseAudioDevice(m_device);  // joins the audio thread
    m_device = 0;
    m_mixer.Clear();
    m_state.store(State::Closed, std::memory_order_release);
}

bool SoundDevice::Lost() const {
    // A device SDL gave up on reads as stopped; ours is never paused once started.
    return IsOpen() && Sdl()->SDL_GetAudioDeviceStatus(m_device) != SDL_AUDIO_PLAYING;
}

void SoundDevice::CheckQuietIn(int ms) {
    if (!m_quiet && QCoreApplication::instance()) {
        m_quiet = new QTimer(QCoreApplication::instance());
        m_quiet->setSingleShot(true);
        QObject::connect(m_quiet, &QTimer::timeout, m_quiet, [this] { QuietCheck(); });
    }
    if (m_quiet)
        m_quiet->start(std::max(ms, 0));
}

// How long a sound lasts is known only once decoded, so the timer looks again until then.
void SoundDevice::QuietCheck() {
    std::chrono::milliseconds left;
    {
        const std::lock_guard lock(m_guard);
        if (m_awaitingSound) {
            CheckQuietIn(std::max(m_quietMs, kDecodeLook));
            return;
        }
        if (m_quietFrom == TimePoint::max())
            return;  // a loop: the Stop that ends it looks again
        left = std::chrono::ceil<std::chrono::milliseconds>(
            m_quietFrom + std::chrono::milliseconds(m_quietMs) - std::chrono::steady_clock::now());
    }
    if (left.count() > 0)
        CheckQuietIn(int(std::min<long long>(left.count(), INT_MAX)));
    else
        Close();
}

bool SoundDevice::Open() {
    if (IsOpen())
        return true;
    // Only the decoder's thread opens: nothing else changes what is set up here meanwhile.
    if (!Sdl())
        return false;
    // A driver keeps its server connection between devices: after a loss, or where no device
    // opened, SDL's audio starts anew and chooses its driver again (the sound server may have
    // come since).
    if (m_audioReady && m_restartAudio) {
        Sdl()->SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_audioReady = false;
    }
    m_restartAudio = false;
    if (!m_audioReady) {
        // Otherwise SDL's event subsystem, which audio brings up, takes SIGINT and SIGTERM.
        Sdl()->SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
        QuietAlsa();
        if (Sdl()->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;  // not up: the next open tries again
        m_audioReady = true;
    }
    // Float is what SDL converts through, so integer sounds arrive exactly; any change the
    // device asks for is taken here, once per sound, instead of on the audio thread.
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    int changes = SDL_AUDIO_ALLOW_ANY_CHANGE;
    if (m_format.rate > 0) {
        want.freq = m_format.rate;
        want.format = m_sdlFormat;
        want.channels = Uint8(m_format.channels);
        changes = 0;
    }
    want.samples = kBufferFrames;
    want.callback = &SoundMixer::Mix;
    want.userdata = &m_mixer;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = Sdl()->SDL_OpenAudioDevice(nullptr, 0, &want, &have, changes);
    if (device == 0) {
        m_restartAudio = true;
        return false;
    }
    {
        const std::lock_guard lock(m_guard);
        m_device = device;
        m_sdlFormat = have.format;
        m_mixer.SetSilence(have.silence);
        m_format = {have.freq, have.channels, int(SDL_AUDIO_BITSIZE(have.format)),
                    SDL_AUDIO_ISFLOAT(have.format) != 0, have.samples};
        m_state.store(State::Open, std::memory_order_release);
    }
    Sdl()->SDL_PauseAudioDevice(device, 0);
    return true;
}

void SoundDevice::Swap(std::vector<std::uint8_t>& sound, bool loop, TimePoint called) {
    // Shut, the device has no audio thread to race with.
    const bool open = IsOpen();
    if (open)
        Sdl()->SDL_LockAudioDevice(m_device);
    m_mixer.Replace(sound, loop, called);
    if (open)
        Sdl()->SDL_UnlockAudioDevice(m_device);
}
