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
    if (m_state != State::Open)
        return;
    Sdl()->SDL_CloseAudioDevice(m_device);  // joins the audio thread
    m_device = 0;
    m_mixer.Clear();
    m_state = State::Closed;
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
    if (m_state != State::Closed)
        return m_state == State::Open;
    const std::lock_guard lock(m_guard);
    m_state = State::Unavailable;
    if (!Sdl())
        return false;
    if (!m_audioReady) {
        // Otherwise SDL's event subsystem, which audio brings up, takes SIGINT and SIGTERM.
        Sdl()->SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
        QuietAlsa();
        if (Sdl()->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        m_audioReady = true;
    }
    // Float is what SDL converts through, so integer sounds arrive exactly; any change the
    // device asks for is taken here, once per sound, instead of on the audio thread.
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SoundMixer::Mix;
    want.userdata = &m_mixer;
    SDL_AudioSpec have{};
    m_device = Sdl()->SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (m_device == 0)
        return false;
    m_sdlFormat = have.format;
    m_mixer.SetSilence(have.silence);
    m_format = {have.freq, have.channels, int(SDL_AUDIO_BITSIZE(have.format)),
                SDL_AUDIO_ISFLOAT(have.format) != 0, have.samples};
    m_state = State::Open;
    Sdl()->SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SoundDevice::Swap(std::vector<std::uint8_t>& sound, bool loop, TimePoint called) {
    Sdl()->SDL_LockAudioDevice(m_device);
    m_mixer.Replace(sound, loop, called);
    Sdl()->SDL_UnlockAudioDevice(m_device);
}
