#include "Sound.h"

#include <SDL.h>
#include <dlfcn.h>

#include <QCoreApplication>
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "SdlSoundOutput.h"

namespace {

// Near 10 ms at 48 kHz, so that a chime starts at once.
constexpr int kRate = 48000;
constexpr Uint16 kBufferFrames = 512;
// No file the program loads is larger (see CWave::Load); a larger claim is a broken header.
constexpr std::size_t kMaxImage = 0x7FFFFFFF;
// Under any rate sounds are made at. Decoding costs time and memory in proportion to the
// sound's length, on the caller's thread, and a few bytes at a few hertz last for minutes.
constexpr int kMinRate = 1000;

std::uint32_t Le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// The whole image's length as its RIFF header claims it, or 0. Only the claimed bytes are
// the caller's; the magic is compared a byte at a time, so a buffer shorter than it is read
// no further than its first byte that differs.
std::size_t ImageLength(const unsigned char* p) {
    static constexpr char kRiff[4] = {'R', 'I', 'F', 'F'};
    for (char c : kRiff) {
        if (*p++ != static_cast<unsigned char>(c))
            return 0;
    }
    const std::size_t length = std::size_t(Le32(p)) + 8;
    return length <= kMaxImage ? length : 0;
}

// Every chunk lies within the image (a last odd chunk may lack its pad byte), so no chunk
// size makes the decoder reach past the end or allocate for data that is not there.
bool ChunksFit(const unsigned char* p, std::size_t length) {
    if (length < 12 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return false;
    std::size_t at = 12;
    while (length - at >= 8) {
        const std::size_t size = Le32(p + at + 4);
        if (size > length - at - 8)
            return false;
        at += 8 + size;
        if (size % 2 == 1 && at < length)
            ++at;
    }
    return true;
}

// alsa-lib, which SDL tries when there is no sound server, reports a machine without a sound
// card on stderr; for us that is no error. The library stays loaded with its handler.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa)
        return;
    using Handler = decltype(&IgnoreAlsaError);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&IgnoreAlsaError);
}

// SDL and the sound servers' client libraries it brings are loaded on the first play: they are
// a good part of the start-up time and of the memory of a clock that may never sound.
#define VANTICK_SDL_FUNCTIONS(X)                                                                \
    X(SDL_SetHintWithPriority)                                                                  \
    X(SDL_InitSubSystem)                                                                        \
    X(SDL_QuitSubSystem) X(SDL_OpenAudioDevice) X(SDL_CloseAudioDevice) X(SDL_PauseAudioDevice) \
        X(SDL_LockAudioDevice) X(SDL_UnlockAudioDevice) X(SDL_RWFromConstMem) X(SDL_LoadWAV_RW) \
            X(SDL_FreeWAV) X(SDL_BuildAudioCVT) X(SDL_ConvertAudio)

struct SdlLibrary {
#define VANTICK_SDL_POINTER(f) decltype(&::f) f = nullptr;
    VANTICK_SDL_FUNCTIONS(VANTICK_SDL_POINTER)
#undef VANTICK_SDL_POINTER
};

// Null when the library or one of its functions is missing: then nothing sounds.
const SdlLibrary* Sdl() {
    static const SdlLibrary* const library = []() -> const SdlLibrary* {
        void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return nullptr;
        static SdlLibrary functions;
        bool complete = true;
#define VANTICK_SDL_RESOLVE(f) \
    complete = complete && (functions.f = reinterpret_cast<decltype(&::f)>(dlsym(handle, #f)));
        VANTICK_SDL_FUNCTIONS(VANTICK_SDL_RESOLVE)
#undef VANTICK_SDL_RESOLVE
        return complete ? &functions : nullptr;
    }();
    return library;
}

}  // namespace

SdlSoundOutput::~SdlSoundOutput() {
    delete m_quiet.data();
    Close();
    if (m_audioReady)
        Sdl()->SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSoundOutput::Close() {
    if (m_state != State::Open)
        return;
    Sdl()->SDL_CloseAudioDevice(m_device);  // joins the audio thread
    m_device = 0;
    m_sound.clear();
    m_state = State::Closed;
}

void SdlSoundOutput::CloseWhenQuiet(std::size_t soundBytes) {
    if (!m_quiet && QCoreApplication::instance()) {
        m_quiet = new QTimer(QCoreApplication::instance());
        m_quiet->setSingleShot(true);
        QObject::connect(m_quiet, &QTimer::timeout, m_quiet, [this] { Close(); });
    }
    if (!m_quiet)
        return;
    const int frameBytes = m_format.channels * m_format.bitsPerSample / 8;
    const long long soundMs =
        frameBytes > 0 ? (long long)(soundBytes / std::size_t(frameBytes)) * 1000 / m_format.rate
                       : 0;
    m_quiet->start(int(std::min<long long>(soundMs + m_quietMs, INT_MAX)));
}

bool SdlSoundOutput::Open() {
    if (m_state != State::Closed)
        return m_state == State::Open;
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
    want.callback = &SdlSoundOutput::Mix;
    want.userdata = this;
    SDL_AudioSpec have{};
    m_device = Sdl()->SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (m_device == 0)
        return false;
    m_sdlFormat = have.format;
    m_silence = have.silence;
    m_format = {have.freq, have.channels, int(SDL_AUDIO_BITSIZE(have.format)),
                SDL_AUDIO_ISFLOAT(have.format) != 0, have.samples};
    m_state = State::Open;
    Sdl()->SDL_PauseAudioDevice(m_device, 0);
    return true;
}

bool SdlSoundOutput::Decode(const void* image, std::vector<std::uint8_t>& out) const {
    const auto* bytes = static_cast<const unsigned char*>(image);
    const std::size_t length = ImageLength(bytes);
    if (length == 0 || !ChunksFit(bytes, length))
        return false;
    SDL_RWops* source = Sdl()->SDL_RWFromConstMem(image, int(length));
    if (!source)
        return false;
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 size = 0;
    if (!Sdl()->SDL_LoadWAV_RW(source, 1, &spec, &samples, &size))
        return false;
    SDL_AudioCVT cvt{};
    const int conversion =
        Sdl()->SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, m_sdlFormat,
                                 Uint8(m_format.channels), m_format.rate);
    bool ok = spec.freq >= kMinRate && conversion >= 0 &&
              std::uint64_t(size) * unsigned(cvt.len_mult) <= INT_MAX;
    if (ok) {
        try {
            out.assign(samples, samples + size);
            out.resize(std::size_t(size) * unsigned(cvt.len_mult));
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    Sdl()->SDL_FreeWAV(samples);
    if (!ok)
        return false;
    if (conversion > 0 && size > 0) {
        cvt.buf = out.data();
        cvt.len = int(size);
        if (Sdl()->SDL_ConvertAudio(&cvt) != 0)
            return false;
        size = Uint32(cvt.len_cvt);
    }
    out.resize(size);
    return true;
}

// The old sound leaves the audio thread under the lock and is freed after it.
void SdlSoundOutput::Swap(std::vector<std::uint8_t>& sound, bool loop,
                          std::chrono::steady_clock::time_point called) {
    Sdl()->SDL_LockAudioDevice(m_device);
    m_sound.swap(sound);
    m_position = 0;
    m_loop = loop;
    m_playCalled = called;
    m_awaitingFirstSample = !m_sound.empty();
    if (m_awaitingFirstSample)
        m_startLatencyNs.store(-1, std::memory_order_release);
    Sdl()->SDL_UnlockAudioDevice(m_device);
}

bool SdlSoundOutput::Play(const void* image, bool loop) {
    const auto called = std::chrono::steady_clock::now();
    if (!Open())
        return false;
    std::vector<std::uint8_t> sound;
    if (!Decode(image, sound)) {
        Stop();
        return false;
    }
    const std::size_t bytes = sound.size();
    Swap(sound, loop, called);
    if (loop && m_quiet)
        m_quiet->stop();
    else if (!loop)
        CloseWhenQuiet(bytes);
    return true;
}

void SdlSoundOutput::Stop() {
    if (m_state != State::Open)
        return;
    std::vector<std::uint8_t> none;
    Swap(none, false);
    CloseWhenQuiet(0);
}

void SdlSoundOutput::Mix(void* self, std::uint8_t* out, int length) {
    auto& output = *static_cast<SdlSoundOutput*>(self);
    const std::vector<std::uint8_t>& sound = output.m_sound;
    std::size_t done = 0;
    const auto wanted = std::size_t(length);
    if (output.m_awaitingFirstSample && wanted > 0) {
        output.m_awaitingFirstSample = false;
        const auto latency = std::chrono::steady_clock::now() - output.m_playCalled;
        output.m_startLatencyNs.store(
            std::chrono::duration_cast<std::chrono::nanoseconds>(latency).count(),
            std::memory_order_release);
    }
    while (done < wanted && output.m_position < sound.size()) {
        const std::size_t n = std::min(wanted - done, sound.size() - output.m_position);
        std::memcpy(out + done, sound.data() + output.m_position, n);
        done += n;
        output.m_position += n;
        if (output.m_position == sound.size() && output.m_loop)
            output.m_position = 0;
    }
    std::memset(out + done, output.m_silence, wanted - done);
}

ISoundOutput& DefaultSoundOutput() {
    static SdlSoundOutput output;
    return output;
}

BOOL PlaySoundA(const void* sound, void*, DWORD flags) {
    if (!sound) {
        Services::SoundOutput().Stop();
        return TRUE;
    }
    if (!(flags & SND_MEMORY))
        return FALSE;  // the program plays only images it holds
    return Services::SoundOutput().Play(sound, (flags & SND_LOOP) != 0) ? TRUE : FALSE;
}
