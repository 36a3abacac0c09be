// The committed sounds keep the generator's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Filled by Parse from the header fields and the 16-bit samples; values are stored as found and
// judged later by the test.
struct Wave {
    int format = 0, channels = 0, rate = 0, byteRate = 0, blockAlign = 0, bits = 0;
    std::vector<std::int16_t> samples;
};

// Little-endian: the highest byte goes in first, so bytes 44 AC give 0xAC, then 0xAC44 = 44100.
// Reading past the end throws through at().
std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b.at(at + std::size_t(i));
    return v;
}

// The size check comes first, so a short file gives false instead of a read past the end.
bool TagAt(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
    return b.size() >= at + 4 && std::equal(tag, tag + 4, b.begin() + std::ptrdiff_t(at));
}

// Walks the chunks; a malformed file fails the calling test.
void Parse(const std::vector<std::uint8_t>& b, Wave& w) {
    ASSERT_TRUE(TagAt(b, 0, "RIFF") && TagAt(b, 8, "WAVE"));
    // The RIFF size leaves out its own tag and size field, hence 8 less than the file. The tag
    // check above ensures at least 12 bytes, so this cannot wrap.
    ASSERT_EQ(Le(b, 4, 4), b.size() - 8);
    bool haveFormat = false, haveData = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::size_t size = Le(b, at + 4, 4);
        // Bounds the whole payload once, so the sample loop below stays inside the file.
        ASSERT_LE(at + 8 + size, b.size());
        if (TagAt(b, at, "fmt ")) {
            ASSERT_GE(size, 16u);
            w.format = int(Le(b, at + 8, 2));
            w.channels = int(Le(b, at + 10, 2));
            w.rate = int(Le(b, at + 12, 4));
            w.byteRate = int(Le(b, at + 16, 4));
            w.blockAlign = int(Le(b, at + 20, 2));
            w.bits = int(Le(b, at + 22, 2));
            haveFormat = true;
        } else if (TagAt(b, at, "data")) {
            ASSERT_EQ(size % 2, 0u);
            for (std::size_t i = 0; i < size; i += 2)
                w.samples.push_back(std::int16_t(Le(b, at + 8 + i, 2)));
            haveData = true;
        }
        // The stored size leaves out the pad byte after an odd chunk: size 5 moves on by 8 + 5 + 1
        // = 14.
        at += 8 + size + (size & 1);
    }
    ASSERT_TRUE(haveFormat && haveData);
}

// Full scale, 32768, is 0 dB. The floor keeps silence finite, at about -150 dB, where log10(0)
// would give minus infinity.
double Dbfs(double level) {
    return 20 * std::log10(std::max(level, 1e-3) / 32768);
}

struct SoundCase {
    const char* test;
    const char* name;
    double seconds;
    int firstMsPeak;  // a soft attack, or the silence where a loop joins
    bool loops;       // joins itself: its last millisecond is silent too
    bool diesAway;    // fades out to silence
};

// GoogleTest finds this by argument type and prints the file name instead of the struct's raw
// bytes.
void PrintTo(const SoundCase& c, std::ostream* out) {
    *out << c.name;
}

class SoundFile : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundFile, KeepsTheGeneratorsRules) {
    const SoundCase& c = GetParam();
    std::ifstream in(std::string(VANTICK_SOUNDS_DIR) + "/" + c.name, std::ios::binary);
    ASSERT_TRUE(in) << c.name;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    Wave w;
    // An ASSERT inside Parse only returns from Parse; this wrapper ends the test too.
    ASSERT_NO_FATAL_FAILURE(Parse(bytes, w));

    EXPECT_EQ(w.format, 1);  // PCM
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.bits, 16);
    EXPECT_TRUE(w.rate == 44100 || w.rate == 48000) << w.rate;
    EXPECT_EQ(w.blockAlign, 2);
    EXPECT_EQ(w.byteRate, w.rate * 2);
    ASSERT_GT(w.rate, 0);
    EXPECT_NEAR(double(w.samples.size()) / w.rate, c.seconds, 0.1);

    const std::size_t ms = std::size_t(w.rate / 1000);
    // The windows at the end subtract up to 50 ms from the size; a shorter file would wrap the
    // unsigned index.
    ASSERT_GE(w.samples.size(), 50 * ms);
    auto peakOf = [&](std::size_t first, std::size_t count) {
        int p = 0;
        for (std::size_t i = first; i < first + count; ++i)
            p = std::max(p, std::abs(int(w.samples[i])));
        return p;
    };
    const int peak = peakOf(0, w.samples.size());
    // Allows peaks from about 20675 (-4 dB) to 26028 (-2 dB).
    EXPECT_NEAR(Dbfs(peak), -3.0, 1.0) << "peak " << peak;

    // Starting and ending at zero: no click at either end.
    constexpr int kNearZero = 64;
    EXPECT_LE(std::abs(w.samples.front()), kNearZero);
    EXPECT_LE(std::abs(w.samples.back()), kNearZero);
    EXPECT_LE(peakOf(0, ms), c.firstMsPeak) << "the first millisecond";
    if (c.loops) {
        EXPECT_LE(peakOf(w.samples.size() - ms, ms), kNearZero) << "the last millisecond";
    }
    if (c.diesAway) {
        double energy = 0;
        for (std::size_t i = w.samples.size() - 50 * ms; i < w.samples.size(); ++i)
            energy += double(w.samples[i]) * w.samples[i];
        // The limit is on the RMS level, about 33 sample units, so one stray sample weighs less
        // than in a peak.
        EXPECT_LT(Dbfs(std::sqrt(energy / double(50 * ms))), -60.0) << "the last 50 ms";
    }
}

// A soft attack stays below -20 dBFS in its first millisecond.
const SoundCase kSounds[] = {{"Chime", "time.WAV", 1.5, 3277, false, true},
                             {"Alarm", "alarm.WAV", 1.0, 64, true, false}};

// Test names may not hold the dot of a file name, so the separate test field supplies them.
INSTANTIATE_TEST_SUITE_P(Committed, SoundFile, ::testing::ValuesIn(kSounds),
                         [](const auto& info) { return std::string(info.param.test); });

}  // namespace
