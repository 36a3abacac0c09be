#include "SoundDecoder.h"

#include <climits>
#include <new>

namespace {

// How often, while a loop plays, the decoder looks whether SDL still plays its device.
constexpr std::chrono::milliseconds kLossLook{250};

}  // namespace

#include "SdlLibrary.h"

SoundDecoder::~SoundDecoder() {
    {
        const std::lock_guard lock(m_guard);
        m_exit = true;
        m_job.reset();
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void SoundDecoder::Start(const void* image, std::size_t length, bool loop, TimePoint called) {
    {
        const std::lock_guard lock(m_guard);
        m_job = Job{image, length, loop, called, ++m_generation, 0, {}};
        m_device.AwaitSound();
        Discard();
        m_device.Mixer().ForgetStartLatency();  // until the new sound's
        if (!m_thread.joinable())
            m_thread = std::thread([this] {
                Run();
                // SDL keeps an error message of a thread it did not make until told.
                if (Sdl())
                    Sdl()->SDL_TLSCleanup();
            });
    }
    m_changed.notify_all();
}

void SoundDecoder::Stop() {
    std::vector<std::uint8_t> none;
    {
        std::unique_lock lock(m_guard);
        ++m_generation;
        m_job.reset();
        m_device.QuietFrom(std::chrono::steady_clock::now());
        if (m_thread.joinable())
            Discard();
        else
            m_device.Swap(none, false);
        m_changed.wait(lock, [this] { return !m_readingImage; });
    }
    m_changed.notify_all();
}

// Reads the caller's image only while m_readingImage is set, which Stop waits out.
bool SoundDecoder::Decode(const Job& job, std::vector<std::uint8_t>& out) {
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 size = 0;
    bool loaded = false;
    if (SDL_RWops* source = Sdl()->SDL_RWFromConstMem(job.image, int(job.length)))
        loaded = Sdl()->SDL_LoadWAV_RW(source, 1, &spec, &samples, &size) != nullptr;
    {
        const std::lock_guard lock(m_guard);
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

// Under m_guard, with the thread running: the sound playing leaves the audio thread and is
// freed here. Freeing a long sound's samples takes milliseconds: never the caller's.
void SoundDecoder::Discard() {
    std::vector<std::uint8_t> sound;
    m_device.Swap(sound, false);
    if (!sound.empty())
        m_discarded.push_back(std::move(sound));
    if (!m_orphan.empty())
        m_discarded.push_back(std::move(m_orphan));
    m_orphan.clear();
}

// Under m_guard: a loop whose device SDL gave up on (its sound server went away) leaves it, and
// the device is opened again for it; until that succeeds, it is tried again at the next look.
void SoundDecoder::Revive(std::unique_lock<std::mutex>& lock) {
    if (m_device.Lost()) {
        m_device.Swap(m_orphan, false);
        m_device.CloseLocked(true);
    }
    if (m_orphan.empty())
        return;
    const std::uint64_t generation = m_generation;
    lock.unlock();
    const bool open = m_device.Open();
    lock.lock();
    // A Play or Stop meanwhile ended the loop: Discard took what is left.
    if (generation != m_generation || m_exit)
        return;
    if (open)
        m_device.Swap(m_orphan, true);  // the shut device's mixer was empty
}

void SoundDecoder::Run() {
    std::unique_lock lock(m_guard);
    const auto ready = [this] { return m_exit || m_job || !m_discarded.empty(); };
    for (;;) {
        // Only while a loop is wanted does the thread wake on its own, to see whether its
        // device still plays.
        if (m_loopGeneration == m_generation) {
            if (!m_changed.wait_for(lock, kLossLook, ready)) {
                Revive(lock);
                continue;
            }
        } else {
            m_changed.wait(lock, ready);
        }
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
        Job job = *m_job;
        m_job.reset();
        // One try to open a device a play finds shut, or lost since the last sound; never on
        // the caller's thread, and not under the lock, which Play and Stop take.
        if (m_device.Lost())
            m_device.CloseLocked(true);
        lock.unlock();
        const bool open = m_device.Open();
        lock.lock();
        if (job.generation != m_generation || m_exit)
            continue;  // superseded: its image may be gone
        if (!open) {
            m_device.QuietFrom(std::chrono::steady_clock::now());
            continue;
        }
        job.sdlFormat = m_device.SdlFormat();
        job.format = m_device.Format();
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
        if (job.generation == m_generation && m_device.IsOpen()) {
            const auto now = std::chrono::steady_clock::now();
            const long long frames =
                ok ? (long long)sound.size() / (job.format.channels * job.format.bitsPerSample / 8)
                   : 0;
            m_device.QuietFrom(job.loop && frames > 0
                                   ? TimePoint::max()
                                   : now + std::chrono::milliseconds(frames * 1000 / job.format.rate));
            if (frames > 0) {
                m_device.Swap(sound, job.loop, job.called);
                if (job.loop)
                    m_loopGeneration = job.generation;
            }
        }
        // What is left (the old sound or a superseded one) is freed outside the lock.
        lock.unlock();
        sound = {};
        lock.lock();
    }
}
