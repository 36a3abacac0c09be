// Sounds played as the program plays them (a file read by CWave::Load, played by CWave::Play
// through PlaySoundA) on the real SdlSoundOutput: each sound N times on a closed device (as a
// chime finds it: the device closes when quiet) and N times on an open one, timing how long
// Play holds its caller and how long until the audio thread takes the first sample. Without a
// sound device, SDL's dummy driver. Besides the files named, a long sound (60 s, 44.1 kHz,
// 16-bit stereo, so it is resampled) written into the working directory and found there as
// the program finds its sounds.
// Usage: vantick_sound_latency N FILE.WAV...
// Prints one line per sound and kind, then "sound-latency-max-median-ms X" (first sample, of
// the files named), "play-hold-max-median-ms X" and "play-hold-max-ms X" (of every sound);
// exit status 2 when nothing could be measured.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/DataFile.h"
#include "platform/SdlSoundOutput.h"
#include "sound/Wave.h"
#include "tests/support/TestAccess.h"

namespace {

constexpr char kLongSound[] = "long-60s.WAV";

// Events too: the device closes from a timer of the application's.
bool PumpUntil(const std::function<bool()>& done, int ms = 5000) {
    const QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return done();
}

double Ms(std::chrono::nanoseconds d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Milliseconds of each play: Play's return (of every accepted play), and its first sample
// taken (of those that sounded).
struct Plays {
    std::vector<double> held, sounded;
};

// False when it did not sound. A loaded machine can take seconds to decode the long sound.
bool PlayOnce(CWave& wave, const SdlSoundOutput& output, Plays& into) {
    const auto before = std::chrono::steady_clock::now();
    const bool played = wave.Play(FALSE);
    const auto held = std::chrono::steady_clock::now() - before;
    if (!played)
        return false;
    into.held.push_back(Ms(held));
    std::optional<std::chrono::nanoseconds> latency;
    if (!PumpUntil([&] { return bool(latency = TestAccess::LastStartLatency(output)); }, 15000))
        return false;
    into.sounded.push_back(Ms(*latency));
    return true;
}

// A sine at 440 Hz: a WAVE file of `seconds` at 44.1 kHz, 16-bit stereo.
bool WriteLongSound(const char* path, int seconds) {
    constexpr int kRate = 44100;
    const std::uint32_t dataBytes = std::uint32_t(seconds) * kRate * 4;
    QByteArray b;
    auto put = [&b](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.append(char(v >> (8 * i)));
    };
    b.append("RIFF");
    put(36 + dataBytes, 4);
    b.append("WAVEfmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(2, 2);
    put(kRate, 4);
    put(kRate * 4, 4);
    put(4, 2);
    put(16, 2);
    b.append("data");
    put(dataBytes, 4);
    b.reserve(b.size() + qsizetype(dataBytes));
    for (int i = 0; i < seconds * kRate; ++i) {
        const auto v = std::uint16_t(std::int16_t(8000 * std::sin(2 * M_PI * 440 * i / kRate)));
        put(v, 2);
        put(v, 2);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(b) == b.size() &&
           file.flush();
}

struct Figures {
    double median = 0, max = 0;
    int count = 0;
};

Figures Summarize(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const std::size_t n = ms.size();
    return {n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2, ms.back(), int(n)};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s N FILE.WAV...\n", argv[0]);
        return 2;
    }
    const int n = std::max(1, std::atoi(argv[1]));
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    auto output = std::make_unique<SdlSoundOutput>();
    Services::SetSoundOutput(output.get());
    std::string driver = chosen ? std::string("SDL_AUDIODRIVER=") + chosen : "the default device";
    Plays first;
    {
        CWave probe;
        if (!probe.Load(argv[2])) {
            std::fprintf(stderr, "sound latency: cannot read %s\n", argv[2]);
            return 2;
        }
        if (!PlayOnce(probe, *output, first) && !chosen) {
            // No device here: SDL's dummy driver still runs the audio thread at the device's pace.
            output.reset();
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            output = std::make_unique<SdlSoundOutput>();
            Services::SetSoundOutput(output.get());
            PlayOnce(probe, *output, first);
            driver = "SDL's dummy driver (no sound device opened)";
        }
    }
    if (first.sounded.empty()) {
        std::fprintf(stderr, "sound latency: no sound played through %s\n", driver.c_str());
        return 2;
    }
    const SdlSoundOutput::DeviceFormat& f = output->Device();
    std::printf("driver: %s, %d Hz, %d channels, %d-frame buffer\n", driver.c_str(), f.rate,
                f.channels, f.bufferFrames);
    std::printf(
        "first play of the process (starts SDL's audio): first sample after %.2f ms, Play "
        "held %.2f ms\n",
        first.sounded.back(), first.held.back());
    if (!WriteLongSound(kLongSound, 60)) {
        std::fprintf(stderr, "sound latency: cannot write %s in the working directory\n",
                     kLongSound);
        return 2;
    }
    std::printf("%s: 60 s, 44.1 kHz, 16-bit stereo, written to the working directory\n",
                kLongSound);
    std::vector<CString> paths(argv + 2, argv + argc);
    paths.push_back(AfxFindDataFile(kLongSound));
    TestAccess::SetQuietTime(*output, 0);
    double worstStart = 0, worstHeldMedian = 0, worstHeld = 0;
    for (const CString& path : paths) {
        CWave wave;
        const bool loaded = wave.Load(path);
        const bool named = &path != &paths.back();
        if (!named)
            std::remove(path);
        if (!loaded) {
            std::fprintf(stderr, "sound latency: cannot read %s\n", path.c_str());
            return 2;
        }
        Plays closed, open;
        for (int k = 0; k < n; ++k) {
            output->Stop();
            PumpUntil([&] { return !TestAccess::IsDeviceOpen(*output); });
            PlayOnce(wave, *output, closed);
        }
        for (int k = 0; k < n; ++k) {
            PlayOnce(wave, *output, open);
            // A different moment of the device's period each time.
            PumpUntil([] { return false; }, 7 + 3 * (k % 5));
        }
        output->Stop();
        if (closed.sounded.empty() || open.sounded.empty()) {
            std::fprintf(stderr, "sound latency: %s did not play\n", path.c_str());
            return 2;
        }
        const QString name = QFileInfo(path.c_str()).fileName();
        for (const auto& [kind, plays] :
             {std::pair{"device closed", closed}, {"device open", open}}) {
            const Figures s = Summarize(plays.sounded), h = Summarize(plays.held);
            std::printf(
                "%-12s %-14s first sample median %6.2f ms max %6.2f ms; Play held median %5.2f "
                "ms max %5.2f ms  (%d plays, %d sounded)\n",
                qPrintable(name), kind, s.median, s.max, h.median, h.max, h.count, s.count);
            if (named)
                worstStart = std::max(worstStart, s.median);
            worstHeldMedian = std::max(worstHeldMedian, h.median);
            worstHeld = std::max(worstHeld, h.max);
        }
    }
    std::printf("sound-latency-max-median-ms %.2f\n", worstStart);
    std::printf("play-hold-max-median-ms %.2f\n", worstHeldMedian);
    std::printf("play-hold-max-ms %.2f\n", worstHeld);
    return 0;
}
