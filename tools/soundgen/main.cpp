// vantick-soundgen: writes the hourly chime and the countdown alarm as WAVE files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;
constexpr double kPeakDb = -3.0;
constexpr double kTwoPi = 2 * std::numbers::pi;

using Signal = std::vector<double>;

int Samples(double seconds) {
    return int(std::lround(seconds * kRate));
}

// 0 to 1 along half a cosine: a ramp without a corner, so no click.
double Ramp(double x) {
    return x <= 0 ? 0 : x >= 1 ? 1 : 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

// Bell partials are not whole multiples of the strike tone; the higher ones die away sooner.
Signal Chime() {
    struct Partial {
        double ratio, amplitude, decaySeconds;
    };
    constexpr double kStrike = 880.0;
    constexpr Partial kPartials[] = {
        {0.5, 0.35, 0.36}, {1.0, 1.0, 0.30},   {1.19, 0.45, 0.22}, {1.5, 0.25, 0.18},
        {2.0, 0.40, 0.15}, {2.74, 0.18, 0.10}, {3.76, 0.08, 0.07},
    };
    const double seconds = 1.5;
    const double attack = 0.004, fade = 0.2;
    Signal s(std::size_t(Samples(seconds)));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        double v = 0;
        for (const Partial& p : kPartials)
            v += p.amplitude * std::exp(-t / p.decaySeconds) *
                 std::sin(kTwoPi * kStrike * p.ratio * t);
        // The decay is already near silence; the fade makes the very end exactly silent.
        s[i] = v * Ramp(t / attack) * Ramp((seconds - t) / fade);
    }
    return s;
}

// Three short beeps, then a pause; it starts and ends in silence, so looping it joins cleanly.
Signal Alarm() {
    constexpr double kPitch = 2600.0;
    const double seconds = 1.0, lead = 0.01, beep = 0.1, gap = 0.05, edge = 0.003;
    Signal s(std::size_t(Samples(seconds)));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        double envelope = 0;
        for (int n = 0; n < 3; ++n) {
            const double local = t - lead - n * (beep + gap);
            if (local >= 0 && local <= beep)
                envelope = Ramp(local / edge) * Ramp((beep - local) / edge);
        }
        // A square wave's first three odd harmonics: insistent, yet rounded.
        const double x = kTwoPi * kPitch * t;
        s[i] = envelope * (std::sin(x) + std::sin(3 * x) / 3 + std::sin(5 * x) / 5);
    }
    return s;
}

std::vector<std::int16_t> Normalise(const Signal& s) {
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    const double scale = peak > 0 ? std::pow(10.0, kPeakDb / 20) * 32767 / peak : 0;
    std::vector<std::int16_t> out;
    out.reserve(s.size());
    for (double v : s) out.push_back(std::int16_t(std::lround(v * scale)));
    return out;
}

void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}
void Put(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

// A canonical 44-byte header: RIFF, one fmt chunk of 16-bit mono PCM, one data chunk.
std::vector<std::uint8_t> EncodeWave(const std::vector<std::int16_t>& samples) {
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    std::vector<std::uint8_t> out;
    Put(out, "RIFF");
    Put(out, 36 + dataBytes, 4);
    Put(out, "WAVE");
    Put(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);  // mono
    Put(out, kRate, 4);
    Put(out, kRate * 2, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    Put(out, "data");
    Put(out, dataBytes, 4);
    for (std::int16_t v : samples) Put(out, std::uint16_t(v), 2);
    return out;
}

bool WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out)
        std::fprintf(stderr, "vantick-soundgen: cannot write %s\n", path.c_str());
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output res dir>\n", argv[0]);
        return 2;
    }
    const fs::path sounds = fs::path(argv[1]) / "sounds";
    bool ok = WriteFile(sounds / "time.WAV", EncodeWave(Normalise(Chime())));
    ok = WriteFile(sounds / "alarm.WAV", EncodeWave(Normalise(Alarm()))) && ok;
    return ok ? 0 : 1;
}
