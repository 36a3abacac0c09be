#include "SdlSoundOutput.h"

#include <SDL.h>
#include <dlfcn.h>

#include <QCoreApplication>
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

// Near 10 ms at 48 kHz, so that a chime starts at once.
constexpr int kRate = 48000;
constexpr Uint16 kBufferFrames = 512;
// No file the program loads is larger (see CWave::Load); a larger claim is a broken header.
constexpr std::size_t kMaxImage = 0x7FFFFFFF;
// Under any rate sounds are made at. Decoding costs time and memory in proportion to the
// sound's length, and a few bytes at a few hertz last for minutes.
constexpr int kMinRate = 1000;
// How often, in ms, the quiet timer looks again while a sound is decoded.
constexpr int kDecodeLook = 20;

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

std::uint16_t Le16(const unsigned char* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

// What a header alone tells of an image, so that a play can report at once whether it sounds:
// every chunk lies within the image (a last odd chunk may lack its pad byte), so no chunk
// size makes the decoder reach past the end or allocate for data that is not there; a format
// chunk before the data names an encoding SDL decodes, at a rate sounds are made at. What
// only the decoder finds (a broken ADPCM block layout) plays nothing later.
bool Playable(const unsigned char* p, std::size_t length) {
    if (length < 12 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return false;
    const unsigned char* format = nullptr;
    std::size_t formatSize = 0;
    bool data = false;
    std::size_t at = 12;
    while (length - at >= 8) {
        const std::size_t size = Le32(p + at + 4);
        if (size > length - at - 8)
            return false;
        if (std::memcmp(p + at, "fmt ", 4) == 0 && !format) {
            format = p + at + 8;
            formatSize = size;
        } else if (std::memcmp(p + at, "data", 4) == 0 && format) {
            data = true;
        }
        at += 8 + size;
        if (size % 2 == 1 && at < length)
            ++at;
    }
    if (!data || formatSize < 16)
        return false;
    std::uint16_t tag = Le16(format);
    if (tag == 0xFFFE && formatSize >= 26)  // extensible: the sub-format's tag
        tag = Le16(format + 24);
    const unsigned channels = Le16(format + 2);
    const std::uint32_t rate = Le32(format + 4);
    const unsigned bits = Le16(format + 14);
    bool encoding = false;
    switch (tag) {
        case 0x0001:
            encoding = bits == 8 || bits == 16 || bits == 24 || bits == 32;
            break;
        case 0x0003:
            encoding = bits == 32;
            break;
        case 0x0006:
        case 0x0007:
            encoding = bits == 8;
            break;
        case 0x0002:
        case 0x0011:
            encoding = true;
            break;  // the decoder checks the block layout
        default:
            break;
    }
    return encoding && channels >= 1 && channels <= 255 && rate >= std::uint32_t(kMinRate) &&
           rate <= INT_MAX;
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
#define VANTICK_SDL_FUNCTIONS(X)                                                \
    X(SDL_SetHintWithPriority)                                                  \
    X(SDL_InitSubSystem)                                                        \
    X(SDL_QuitSubSystem)                                                        \
    X(SDL_OpenAudioDevice)                                                      \
    X(SDL_CloseAudioDevice)                                                     \
    X(SDL_PauseAudioDevice)                                                     \
    X(SDL_LockAudioDevice)                                                      \
    X(SDL_UnlockAudioDevice)                                                    \
    X(SDL_RWFromConstMem) X(SDL_LoadWAV_RW) X(SDL_FreeWAV) X(SDL_BuildAudioCVT) \
        X(SDL_ConvertAudio) X(SDL_TLSCleanup)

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
    {
        const std::lock_guard lock(m_mutex);
        m_exit = true;
        m_job.reset();
    }
    m_changed.notify_all();
    if (m_decoder.joinable())
        m_decoder.join();  // a decode under way ends first: it never plays
    delete m_quiet.data();
    Close();
    if (m_audioReady)
        Sdl()->SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSoundOutput::Close() {
    const std::lock_guard lock(m_mutex);
    if (m_state != State::Open)
        return;
    Sdl()->SDL_CloseAudioDevice(m_device);  // joins the audio thread
    m_device = 0;
    m_sound.clear();
    m_state = State::Closed;
}

void SdlSoundOutput::CloseWhenQuiet(int ms) {
    if (!m_quiet && QCoreApplication::instance()) {
        m_quiet = new QTimer(QCoreApplication::instance());
        m_quiet->setSingleShot(true);
        QObject::connect(m_quiet, &QTimer::timeout, m_quiet, [this] { QuietCheck(); });
    }
    if (m_quiet)
        m_quiet->start(std::max(ms, 0));
}

// How long a sound lasts is known only once decoded, so the timer looks again until then.
void SdlSoundOutput::QuietCheck() {
    std::chrono::milliseconds left;
    {
        const std::lock_guard lock(m_mutex);
        if (m_decoding) {
            CloseWhenQuiet(std::max(m_quietMs, kDecodeLook));
            return;
        }
        if (m_quietFrom == TimePoint::max())
            return;  // a loop: the Stop that ends it looks again
        left = std::chrono::ceil<std::chrono::milliseconds>(
            m_quietFrom + std::chrono::milliseconds(m_quietMs) - std::chrono::steady_clock::now());
    }
    if (left.count() > 0)
        CloseWhenQuiet(int(std::min<long long>(left.count(), INT_MAX)));
    else
        Close();
}

bool SdlSoundOutput::Open() {
    if (m_state != State::Closed)
        return m_state == State::Open;
    const std::lock_guard lock(m_mutex);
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

// Reads the caller's image only while m_readingImage is set, which Stop waits out.
bool SdlSoundOutput::Decode(const Job& job, std::vector<std::uint8_t>& out) {
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 size = 0;
    bool loaded = false;
    if (SDL_RWops* source = Sdl()->SDL_RWFromConstMem(job.image, int(job.length)))
        loaded = Sdl()->SDL_LoadWAV_RW(source, 1, &spec, &samples, &size) != nullptr;
    {
        const std::lock_guard lock(m_mutex);
        m_readingImage = false;
    }
    m_changed.notify_all();
    if (!loaded)
        return false;
    SDL_AudioCVT cvt{};
    const int conversion =
        Sdl()->SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, job.sdlFormat,
                                 Uint8(job.format.channels), job.format.rate);
    bool ok = conversion >= 0 && std::uint64_t(size) * unsigned(cvt.len_mult) <= INT_MAX;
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
    // The conversion's room, up to several times the sound, is not kept while it plays.
    out.resize(size);
    out.shrink_to_fit();
    return true;
}

// Under m_mutex, with the decoder running: the sound playing leaves the audio thread and is
// freed by the decoder. Freeing a long sound's samples takes milliseconds: never the caller's.
void SdlSoundOutput::Discard() {
    std::vector<std::uint8_t> sound;
    Swap(sound, false);
    if (!sound.empty())
        m_discarded.push_back(std::move(sound));
}

void SdlSoundOutput::Decoder() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_exit || m_job || !m_discarded.empty(); });
        if (!m_discarded.empty()) {
            std::vector<std::vector<std::uint8_t>> discarded;
            discarded.swap(m_discarded);
            lock.unlock();
            discarded = {};
            lock.lock();
            continue;
        }
        if (m_exit)
            return;
        const Job job = *m_job;
        m_job.reset();
        m_readingImage = true;
        lock.unlock();
        std::vector<std::uint8_t> sound;
        const bool ok = Decode(job, sound);
        lock.lock();
        m_waiting = m_hold;
        m_changed.wait(lock, [this] { return !m_hold || m_exit; });
        m_waiting = false;
        if (m_exit)
            return;
        // A decode that a Play or Stop superseded meanwhile never plays, not even its tail.
        if (job.generation == m_generation && m_state == State::Open) {
            m_decoding = false;
            const auto now = std::chrono::steady_clock::now();
            const long long frames =
                ok ? (long long)sound.size() / (job.format.channels * job.format.bitsPerSample / 8)
                   : 0;
            m_quietFrom = job.loop && frames > 0
                              ? TimePoint::max()
                              : now + std::chrono::milliseconds(frames * 1000 / job.format.rate);
            if (frames > 0)
                Swap(sound, job.loop, job.called);
        }
        // What is left (the old sound or a superseded one) is freed outside the lock.
        lock.unlock();
        sound = {};
        lock.lock();
    }
}

// The old sound leaves the audio thread under the lock and is freed after it.
void SdlSoundOutput::Swap(std::vector<std::uint8_t>& sound, bool loop, TimePoint called) {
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

bool SdlSoundOutput::HoldsADecodedSound() {
    const std::lock_guard lock(m_mutex);
    return m_waiting;
}

void SdlSoundOutput::HoldDecodedSounds(bool hold) {
    {
        const std::lock_guard lock(m_mutex);
        m_hold = hold;
    }
    m_changed.notify_all();
}

bool SdlSoundOutput::Play(const void* image, bool loop) {
    const auto called = std::chrono::steady_clock::now();
    if (!Open())
        return false;
    const auto* bytes = static_cast<const unsigned char*>(image);
    const std::size_t length = ImageLength(bytes);
    if (length == 0 || !Playable(bytes, length)) {
        Stop();
        return false;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_job = Job{image, length, loop, called, ++m_generation, m_sdlFormat, m_format};
        m_decoding = true;
        Discard();
        m_startLatencyNs.store(-1, std::memory_order_release);  // until the new sound's
        if (!m_decoder.joinable())
            m_decoder = std::thread([this] {
                Decoder();
                // SDL keeps an error message of a thread it did not make until told.
                Sdl()->SDL_TLSCleanup();
            });
    }
    m_changed.notify_all();
    CloseWhenQuiet(m_quietMs);
    return true;
}

void SdlSoundOutput::Stop() {
    if (m_state != State::Open)
        return;
    std::vector<std::uint8_t> none;
    {
        std::unique_lock lock(m_mutex);
        ++m_generation;
        m_job.reset();
        m_decoding = false;
        m_quietFrom = std::chrono::steady_clock::now();
        if (m_decoder.joinable())
            Discard();
        else
            Swap(none, false);
        m_changed.wait(lock, [this] { return !m_readingImage; });
    }
    m_changed.notify_all();
    CloseWhenQuiet(m_quietMs);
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
