// The time from a play to the audio thread taking its first sample, through the real
// SdlSoundOutput: each sound N times on a closed device (as a chime finds it: the device
// closes when quiet) and N times on an open one. Without a sound device, SDL's dummy driver.
// Usage: vantick_sound_latency N FILE.WAV...
// Then a long sound made here (60 s, 44.1 kHz, 16-bit stereo, so it is resampled): how long
// Play holds its caller and how long until its first sample.
// Prints one line per sound and kind, then "sound-latency-max-median-ms X" (of the files);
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

#include "platform/SdlSoundOutput.h"

namespace {

// Events too: the device closes from a timer of the application's.
bool PumpUntil(const std::function<bool()>& done, int ms = 5000) {
    const QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return done();
}

std::optional<double> PlayOnce(SdlSoundOutput& output, const QByteArray& image) {
    if (!output.Play(image.constData(), false))
        return std::nullopt;
    std::optional<std::chrono::nanoseconds> latency;
    if (!PumpUntil([&] { return bool(latency = output.LastStartLatency()); }))
        return std::nullopt;
    return std::chrono::duration<double, std::milli>(*latency).count();
}

// A sine at 440 Hz: a WAVE file image of `seconds` at 44.1 kHz, 16-bit stereo.
QByteArray LongSound(int seconds) {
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
    return b;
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
    QByteArray probe;
    {
        QFile file(argv[2]);
        if (file.open(QIODevice::ReadOnly))
            probe = file.readAll();
    }
    const std::optional<double> first = PlayOnce(*output, probe);
    std::string driver = chosen ? std::string("SDL_AUDIODRIVER=") + chosen : "the default device";
    std::optional<double> firstOfProcess = first;
    if (!first && !chosen) {
        // No device here: SDL's dummy driver still runs the audio thread at the device's pace.
        output.reset();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        output = std::make_unique<SdlSoundOutput>();
        firstOfProcess = PlayOnce(*output, probe);
        driver = "SDL's dummy driver (no sound device opened)";
    }
    if (!firstOfProcess) {
        std::fprintf(stderr, "sound latency: no sound played through %s\n", driver.c_str());
        return 2;
    }
    const SdlSoundOutput::DeviceFormat& f = output->Device();
    std::printf("driver: %s, %d Hz, %d channels, %d-frame buffer\n", driver.c_str(), f.rate,
                f.channels, f.bufferFrames);
    std::printf("first play of the process (starts SDL's audio): %.2f ms\n", *firstOfProcess);
    output->SetQuietTime(0);
    double worstMedian = 0;
    for (int i = 2; i < argc; ++i) {
        QFile file(argv[i]);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "sound latency: cannot read %s\n", argv[i]);
            return 2;
        }
        const QByteArray image = file.readAll();
        std::vector<double> closed, open;
        for (int k = 0; k < n; ++k) {
            output->Stop();
            PumpUntil([&] { return !output->IsDeviceOpen(); });
            if (auto ms = PlayOnce(*output, image))
                closed.push_back(*ms);
        }
        for (int k = 0; k < n; ++k) {
            if (auto ms = PlayOnce(*output, image))
                open.push_back(*ms);
            // A different moment of the device's period each time.
            PumpUntil([] { return false; }, 7 + 3 * (k % 5));
        }
        output->Stop();
        if (closed.empty() || open.empty()) {
            std::fprintf(stderr, "sound latency: %s did not play\n", argv[i]);
            return 2;
        }
        const QString name = QFileInfo(argv[i]).fileName();
        for (const auto& [kind, ms] : {std::pair{"device closed", closed}, {"device open", open}}) {
            const Figures s = Summarize(ms);
            std::printf("%-10s %-14s median %6.2f ms  max %6.2f ms  (%d plays)\n", qPrintable(name),
                        kind, s.median, s.max, s.count);
            worstMedian = std::max(worstMedian, s.median);
        }
    }
    const QByteArray longSound = LongSound(60);
    std::vector<double> held, sounded;
    for (int k = 0; k < std::min(n, 5); ++k) {
        const auto before = std::chrono::steady_clock::now();
        const bool played = output->Play(longSound.constData(), false);
        held.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
                .count());
        std::optional<std::chrono::nanoseconds> latency;
        if (!played || !PumpUntil([&] { return bool(latency = output->LastStartLatency()); })) {
            std::fprintf(stderr, "sound latency: the long sound did not play\n");
            return 2;
        }
        sounded.push_back(std::chrono::duration<double, std::milli>(*latency).count());
        output->Stop();
    }
    const Figures h = Summarize(held), s = Summarize(sounded);
    std::printf(
        "60 s 44.1 kHz stereo: Play returns after median %.2f ms (max %.2f), first "
        "sample after median %.2f ms (max %.2f)  (%d plays)\n",
        h.median, h.max, s.median, s.max, s.count);
    std::printf("sound-latency-max-median-ms %.2f\n", worstMedian);
    return 0;
}
