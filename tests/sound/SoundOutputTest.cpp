#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/SdlSoundOutput.h"
#include "platform/Sound.h"
#include "sound/Wave.h"
#include "tests/support/Fakes.h"
#include "tests/support/TestAccess.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

void Put16(Bytes& b, unsigned v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
    Bytes le;
    Put32(le, v);
    std::memcpy(b.data() + at, le.data(), 4);
}
void PutId(Bytes& b, const char* id) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(id[i]));
}

struct Format {
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 48000;
    std::uint16_t bits = 16;
    std::uint16_t blockAlign = 0;  // 0: whole bytes per frame
    Bytes extra = {};              // after cbSize
};

// A RIFF WAVE file with a fmt and a data chunk. Offsets: RIFF size 4, fmt size 16, tag 20,
// channels 22, rate 24, data size 40 (without extra format bytes).
Bytes Wave(const Format& f, const Bytes& data) {
    const std::uint16_t align =
        f.blockAlign ? f.blockAlign : std::uint16_t(f.channels * f.bits / 8);
    Bytes b{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    PutId(b, "fmt ");
    Put32(b, std::uint32_t(16 + (f.extra.empty() ? 0 : 2 + f.extra.size())));
    Put16(b, f.tag);
    Put16(b, f.channels);
    Put32(b, f.rate);
    Put32(b, f.rate * align);
    Put16(b, align);
    Put16(b, f.bits);
    if (!f.extra.empty()) {
        Put16(b, unsigned(f.extra.size()));
        b.insert(b.end(), f.extra.begin(), f.extra.end());
    }
    PutId(b, "data");
    Put32(b, std::uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    if (data.size() % 2)
        b.push_back(0);
    Set32(b, 4, std::uint32_t(b.size() - 8));
    return b;
}

Bytes Pcm16(const std::vector<std::int16_t>& samples, std::uint16_t channels = 1,
            std::uint32_t rate = 48000) {
    Bytes data;
    for (std::int16_t s : samples) Put16(data, std::uint16_t(s));
    return Wave({.channels = channels, .rate = rate}, data);
}

// Distinctive samples, none silent and no two neighbours alike; the sign tells sounds apart.
std::vector<std::int16_t> Pattern(int n, int sign) {
    std::vector<std::int16_t> s;
    for (int i = 0; i < n; ++i) s.push_back(std::int16_t(sign * (100 + (i * 37) % 20000)));
    return s;
}

struct Frame {
    float left = 0, right = 0;
    bool operator==(const Frame&) const = default;
    bool Silent() const { return left == 0 && right == 0; }
};
using Frames = std::vector<Frame>;

Frames FromMono(const std::vector<std::int16_t>& samples) {
    Frames f;
    for (std::int16_t s : samples) f.push_back({s / 32768.0f, s / 32768.0f});
    return f;
}

std::string Show(const Frame& f) {
    return "(" + std::to_string(f.left) + ", " + std::to_string(f.right) + ")";
}

// The written frames from `at` on are `sound`, repeated `times` times in a row.
::testing::AssertionResult PlaysAt(const Frames& written, std::size_t at, const Frames& sound,
                                   std::size_t times = 1) {
    if (written.size() < at + sound.size() * times)
        return ::testing::AssertionFailure() << "only " << written.size() << " frames written";
    for (std::size_t i = 0; i < sound.size() * times; ++i) {
        if (!(written[at + i] == sound[i % sound.size()]))
            return ::testing::AssertionFailure()
                   << "frame " << at + i << " is " << Show(written[at + i]) << ", expected "
                   << Show(sound[i % sound.size()]);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SilentFrom(const Frames& written, std::size_t at) {
    for (std::size_t i = at; i < written.size(); ++i) {
        if (!written[i].Silent())
            return ::testing::AssertionFailure()
                   << "frame " << i << " sounds: " << Show(written[i]) << " (silent from " << at
                   << ", " << written.size() << " written)";
    }
    return ::testing::AssertionSuccess();
}

// Where a looped sound that started at `start` stops repeating.
std::size_t LoopEnd(const Frames& written, std::size_t start, const Frames& sound) {
    std::size_t i = start;
    while (i < written.size() && written[i] == sound[(i - start) % sound.size()]) ++i;
    return i;
}

class SoundOutputTest : public ::testing::Test {
protected:
    static constexpr int kBuffer = 512;
    // After Stop returns, the buffer the audio thread had already filled may still reach the
    // file, and the disk driver writes through stdio, which can hold back another buffer.
    static constexpr std::size_t kQueued = 3 * kBuffer;
    // How far past an event the tests look.
    static constexpr std::size_t kSettle = 8 * kBuffer;

    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath("device.raw").toStdString();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_path.c_str(), 1);
        // The device's period: one buffer at 48 kHz.
        setenv("SDL_DISKAUDIODELAY", "10", 1);
        m_output = std::make_unique<SdlSoundOutput>();
        Services::SetSoundOutput(m_output.get());
    }
    void TearDown() override {
        Services::SetSoundOutput(nullptr);
        m_output.reset();
        for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"})
            unsetenv(name);
    }

    SdlSoundOutput& Output() { return *m_output; }

    // What the driver wrote from frame `from` on, as it is now.
    Frames Written(std::size_t from = 0) const {
        Frames frames;
        std::FILE* file = std::fopen(m_path.c_str(), "rb");
        if (!file)
            return frames;
        std::fseek(file, long(from * sizeof(Frame)), SEEK_SET);
        Frame f;
        while (std::fread(&f, sizeof f, 1, file) == 1) frames.push_back(f);
        std::fclose(file);
        return frames;
    }
    std::size_t FramesWritten() const {
        QFile file(QString::fromStdString(m_path));
        return std::size_t(file.size()) / sizeof(Frame);
    }

    // Polls the file; false when it did not come in time.
    bool WaitUntil(const std::function<bool()>& condition) const {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (Clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    bool WaitForFrames(std::size_t n) const {
        return WaitUntil([&] { return FramesWritten() >= n; });
    }
    // The first sounding frame at or after `from`, or SIZE_MAX when none came.
    std::size_t WaitForSound(std::size_t from = 0) const {
        std::size_t found = SIZE_MAX;
        WaitUntil([&] {
            const Frames frames = Written(from);
            for (std::size_t i = 0; i < frames.size(); ++i) {
                if (!frames[i].Silent()) {
                    found = from + i;
                    return true;
                }
            }
            from += frames.size();
            return false;
        });
        return found;
    }

    // The device plays stereo float at 48 kHz, so 16-bit mono at that rate comes out exact.
    void ExpectDiskFormat() const {
        const SdlSoundOutput::DeviceFormat& f = m_output->Device();
        EXPECT_EQ(f.rate, 48000);
        EXPECT_EQ(f.channels, 2);
        EXPECT_EQ(f.bitsPerSample, 32);
        EXPECT_TRUE(f.isFloat);
        EXPECT_EQ(f.bufferFrames, kBuffer);
    }

    // The first sound at or after frame `from` is `sound`, once, and silence follows.
    void ExpectPlayedOnce(std::size_t from, const Frames& sound) const {
        const std::size_t start = WaitForSound(from);
        ASSERT_NE(start, SIZE_MAX);
        ASSERT_TRUE(WaitForFrames(start + sound.size() + kSettle));
        const Frames written = Written();
        EXPECT_TRUE(PlaysAt(written, start, sound));
        EXPECT_TRUE(SilentFrom(written, start + sound.size()));
    }

    // Plays the image looped and returns once it sounds: its first frame's index.
    std::size_t StartLoop(const Bytes& image) {
        const std::size_t before = FramesWritten();  // the sound may be written at once
        EXPECT_TRUE(Output().Play(image.data(), true));
        const std::size_t start = WaitForSound(before);
        EXPECT_NE(start, SIZE_MAX);
        return start;
    }

    // After something that silences returned with `stopped` frames written: the loop of
    // `sound` from `start` ends within what was queued, and only silence follows.
    void ExpectLoopStopped(std::size_t start, const Frames& sound, std::size_t stopped) const {
        ASSERT_TRUE(WaitForFrames(stopped + kQueued + kSettle));
        const Frames written = Written();
        const std::size_t end = LoopEnd(written, start, sound);
        EXPECT_LE(end, stopped + kQueued) << "the loop went on after it was stopped";
        EXPECT_TRUE(SilentFrom(written, end));
    }

    QTemporaryDir m_dir;
    std::string m_path;
    std::unique_ptr<SdlSoundOutput> m_output;
};

const std::vector<std::int16_t> kA = Pattern(300, 1);
const std::vector<std::int16_t> kB = Pattern(700, -1);

TEST_F(SoundOutputTest, ASinglePlayWritesTheSamplesOnceThenSilence) {
    const Bytes image = Pcm16(kA);
    ASSERT_TRUE(Output().Play(image.data(), false));
    ExpectPlayedOnce(0, FromMono(kA));
    ExpectDiskFormat();
}

TEST_F(SoundOutputTest, ALoopRepeatsUntilStopAndNothingOfItFollows) {
    Output().Stop();  // nothing plays yet: harmless
    const Bytes image = Pcm16(kA);
    const std::size_t start = StartLoop(image);
    ASSERT_TRUE(WaitForFrames(start + 20 * kA.size()));
    Output().Stop();
    const std::size_t stopped = FramesWritten();
    EXPECT_TRUE(PlaysAt(Written(), start, FromMono(kA), 20)) << "seamless repeats";
    ExpectLoopStopped(start, FromMono(kA), stopped);
    Output().Stop();  // again: harmless

    const std::size_t before = FramesWritten();
    ASSERT_TRUE(Output().Play(image.data(), false)) << "plays again after a stop";
    EXPECT_NE(WaitForSound(before), SIZE_MAX);
}

// An open device wakes the process every buffer: it closes once quiet and opens again to play.
TEST_F(SoundOutputTest, TheDeviceClosesWhenQuietAndOpensAgainToPlay) {
    TestAccess::SetQuietTime(Output(), 100);
    const Bytes image = Pcm16(kA);
    ASSERT_TRUE(Output().Play(image.data(), true));
    PumpEvents(300);
    EXPECT_TRUE(TestAccess::IsDeviceOpen(Output())) << "a loop keeps it open";
    Output().Stop();
    ASSERT_TRUE(PumpUntil([&] { return !TestAccess::IsDeviceOpen(Output()); }));

    // A file of its own: what the loop wrote is not taken for the new sound.
    m_path = m_dir.filePath("again.raw").toStdString();
    setenv("SDL_DISKAUDIOFILE", m_path.c_str(), 1);
    ASSERT_TRUE(Output().Play(image.data(), false));
    EXPECT_NE(WaitForSound(), SIZE_MAX) << "the device wrote again";
    EXPECT_TRUE(TestAccess::IsDeviceOpen(Output()));
    ASSERT_TRUE(PumpUntil([&] { return !TestAccess::IsDeviceOpen(Output()); }))
        << "a single play closes it after the sound";
}

TEST_F(SoundOutputTest, ASinglePlayCutsOffALoopForGood) {
    const Bytes a = Pcm16(kA);
    const Bytes b = Pcm16(kB);
    const std::size_t start = StartLoop(a);
    ASSERT_TRUE(WaitForFrames(start + 3 * kA.size()));
    ASSERT_TRUE(Output().Play(b.data(), false));
    const std::size_t played = FramesWritten();
    ASSERT_TRUE(WaitForFrames(played + kQueued + kB.size() + 4 * kSettle));
    const Frames written = Written();
    const std::size_t end = LoopEnd(written, start, FromMono(kA));
    EXPECT_LE(end, played + kQueued);
    // B follows once decoded, with silence until then, and A never comes back.
    ExpectPlayedOnce(end, FromMono(kB));
}

TEST_F(SoundOutputTest, CWaveAndPlaySoundAStopTheOneSoundFromAnyPlayer) {
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    auto write = [&](const char* name, const Bytes& image) {
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(image.data()), qint64(image.size()));
        return CString(files.filePath(name).toStdString());
    };
    const CString pathA = write("a.wav", Pcm16(kA));
    const CString pathB = write("b.wav", Pcm16(kB));

    EXPECT_EQ(PlaySoundA(Pcm16(kA).data(), nullptr, SND_ASYNC), FALSE) << "only from memory";

    struct Case {
        const char* name;
        std::function<void(CWave& playing, CWave& other, CWave& empty)> silence;
    };
    const Case cases[] = {
        {"Stop on the playing player", [](CWave& p, CWave&, CWave&) { p.Stop(); }},
        {"Stop on the other player", [](CWave&, CWave& o, CWave&) { o.Stop(); }},
        {"Unload on the playing player", [](CWave& p, CWave&, CWave&) { p.Unload(); }},
        {"Unload on the other player", [](CWave&, CWave& o, CWave&) { o.Unload(); }},
        {"Unload on an empty player", [](CWave&, CWave&, CWave& e) { e.Unload(); }},
        {"PlaySoundA without a sound",
         [](CWave&, CWave&, CWave&) { EXPECT_EQ(PlaySoundA(nullptr, nullptr, 0), TRUE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWave playing, other, empty;
        ASSERT_TRUE(playing.Load(pathA));
        ASSERT_TRUE(other.Load(pathB));
        const std::size_t before = FramesWritten();
        ASSERT_TRUE(playing.Play(TRUE));
        const std::size_t start = WaitForSound(before);
        ASSERT_NE(start, SIZE_MAX);
        c.silence(playing, other, empty);
        ExpectLoopStopped(start, FromMono(kA), FramesWritten());
        EXPECT_EQ(empty.Data(), nullptr);
    }
}

TEST_F(SoundOutputTest, AnImageThatCannotPlayGivesNoSoundAndStopsTheLoop) {
    const Bytes valid = Pcm16(kB);
    auto patched = [&](std::size_t at, std::uint32_t value, int width = 4) {
        Bytes b = valid;
        for (int i = 0; i < width; ++i) b[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
        return b;
    };
    auto cut = [&](std::size_t length) {  // the file ends where its RIFF size says
        Bytes b(valid.begin(), valid.begin() + long(length));
        Set32(b, 4, std::uint32_t(length - 8));
        return b;
    };
    auto format = [&](std::uint16_t tag, std::uint16_t bits) {
        return Wave({.tag = tag, .bits = bits}, Bytes(64, 0x55));
    };
    struct Case {
        const char* name;
        Bytes image;
    };
    const Case cases[] = {
        {"not RIFF at all", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}},
        {"RIFF but not WAVE", patched(8, 0x20495641)},  // "AVI "
        {"the RIFF header alone", cut(8)},
        {"no chunk after WAVE", cut(12)},
        {"fmt chunk cut short", cut(30)},
        {"no data chunk", cut(36)},
        {"data chunk header cut short", cut(42)},
        {"fmt size past the end", patched(16, 0x100)},
        {"data size past the end", patched(40, std::uint32_t(valid.size() - 44 + 2))},
        {"absurd RIFF size", patched(4, 0xFFFFFFF0)},
        {"absurd fmt size", patched(16, 0xFFFFFFF0)},
        {"absurd data size", patched(40, 0xFFFFFFF0)},
        {"zero channels", patched(22, 0, 2)},
        {"zero rate", patched(24, 0)},
        {"a rate under 1000 Hz", patched(24, 999)},
        {"zero bits per sample", patched(34, 0, 2)},
        {"MP3", format(0x0055, 0)},
        {"an unknown encoding", format(0x1234, 16)},
    };
    const Frames a = FromMono(kA);
    const Bytes loop = Pcm16(kA);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t start = StartLoop(loop);
        // Exactly the file's bytes, so that the sanitizers see any read past its end.
        const auto image = std::make_unique<std::uint8_t[]>(c.image.size());
        std::memcpy(image.get(), c.image.data(), c.image.size());
        EXPECT_FALSE(Output().Play(image.get(), false));
        ExpectLoopStopped(start, a, FramesWritten());
    }

    QTemporaryDir files;
    QFile empty(files.filePath("empty.wav"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    CWave wave;
    ASSERT_TRUE(wave.Load(CString(empty.fileName().toStdString())));
    EXPECT_FALSE(wave.Play(FALSE)) << "a zero-length file";
    const Bytes lowest = patched(24, 1000);
    EXPECT_TRUE(Output().Play(lowest.data(), false)) << "the lowest rate that plays";

    // More samples in an ADPCM block than it has room for: only the decoder finds out. The
    // play is reported, nothing sounds, and the device still closes once quiet.
    SCOPED_TRACE("a block layout only the decoder refuses");
    TestAccess::SetQuietTime(Output(), 100);
    const Bytes layout =
        Wave({.tag = 0x11, .bits = 4, .blockAlign = 36, .extra = {200, 0}}, Bytes(72, 0x11));
    const std::size_t start = StartLoop(loop);
    EXPECT_TRUE(Output().Play(layout.data(), false));
    ExpectLoopStopped(start, a, FramesWritten());
    EXPECT_TRUE(PumpUntil([&] { return !TestAccess::IsDeviceOpen(Output()); }));
}

// Decoding happens off the caller's thread: held there, the new sound cannot have come from
// Play itself, and the one before it is already gone.
TEST_F(SoundOutputTest, PlayReturnsBeforeTheDecodeAndTheOldSoundStopsAtOnce) {
    const Bytes a = Pcm16(kA);
    const Bytes b = Pcm16(kB);
    TestAccess::SetQuietTime(Output(), 0);
    const std::size_t start = StartLoop(a);
    TestAccess::HoldDecodedSounds(Output(), true);
    ASSERT_TRUE(Output().Play(b.data(), false));
    PumpEvents(50);
    EXPECT_TRUE(TestAccess::IsDeviceOpen(Output())) << "a sound still decoded is no quiet";
    const std::size_t played = FramesWritten();
    ExpectLoopStopped(start, FromMono(kA), played);  // and B waits for its decode

    const std::size_t released = FramesWritten();
    TestAccess::HoldDecodedSounds(Output(), false);
    ExpectPlayedOnce(released, FromMono(kB));
}

// A decode that a Stop or a newer Play overtook while it ran never sounds, even once
// finished: all is silent when the device has closed.
TEST_F(SoundOutputTest, ASupersededDecodeNeverPlays) {
    const Bytes a = Pcm16(kA);
    const Bytes b = Pcm16(kB);
    const Bytes failsLate =
        Wave({.tag = 0x11, .bits = 4, .blockAlign = 36, .extra = {200, 0}}, Bytes(72, 0x11));
    struct Case {
        const char* name;
        const Bytes* next;  // played while A's decode waits; null: a Stop
    };
    const Case cases[] = {
        {"Stop", nullptr},
        {"a newer Play", &b},
        {"a newer Play that only the decoder refuses", &failsLate},
    };
    TestAccess::SetQuietTime(Output(), 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestAccess::HoldDecodedSounds(Output(), true);
        ASSERT_TRUE(Output().Play(a.data(), true));  // opens the device: a new file
        ASSERT_TRUE(WaitUntil([&] { return TestAccess::HoldsADecodedSound(Output()); }))
            << "A decoded";
        if (c.next)
            ASSERT_TRUE(Output().Play(c.next->data(), false));
        else
            Output().Stop();
        TestAccess::HoldDecodedSounds(Output(), false);
        ASSERT_TRUE(PumpUntil([&] { return !TestAccess::IsDeviceOpen(Output()); }));
        const Frames written = Written();
        std::size_t quiet = 0;
        if (c.next == &b) {
            quiet = LoopEnd(written, 0, Frames(1));
            EXPECT_TRUE(PlaysAt(written, quiet, FromMono(kB))) << "B comes first";
            quiet += kB.size();
        }
        EXPECT_TRUE(SilentFrom(written, quiet)) << "A never sounds";
    }
}

// The decoder holds a sound when the output goes: the output still goes, and nothing plays.
TEST_F(SoundOutputTest, TheOutputGoesWhileADecodeWaits) {
    const Bytes a = Pcm16(kA);
    TestAccess::HoldDecodedSounds(Output(), true);
    ASSERT_TRUE(Output().Play(a.data(), true));
    ASSERT_TRUE(WaitForFrames(FramesWritten() + kSettle));
    Services::SetSoundOutput(nullptr);
    m_output.reset();
    EXPECT_TRUE(SilentFrom(Written(), 0));
}

TEST_F(SoundOutputTest, EachEncodingSdlDecodesPlays) {
    auto bytes = [](std::initializer_list<int> values, int repeat) {
        Bytes b;
        for (int r = 0; r < repeat; ++r)
            for (int v : values) b.push_back(std::uint8_t(v));
        return b;
    };
    auto frames = [](std::initializer_list<Frame> values, int repeat) {
        Frames f;
        for (int r = 0; r < repeat; ++r) f.insert(f.end(), values);
        return f;
    };
    Bytes floats;
    for (float v : {0.25f, -0.5f, 0.75f, -0.125f}) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        Put32(floats, bits);
    }
    // An IMA ADPCM block of zero codes holds its header's sample throughout.
    auto imaBlock = [](std::int16_t sample) {
        Bytes b;
        Put16(b, std::uint16_t(sample));
        b.resize(36, 0);
        return b;
    };
    Bytes ima = imaBlock(1200);
    const Bytes second = imaBlock(-3000);
    ima.insert(ima.end(), second.begin(), second.end());
    const Frame imaFirst{1200 / 32768.0f, 1200 / 32768.0f};
    const Frame imaSecond{-3000 / 32768.0f, -3000 / 32768.0f};
    Frames imaFrames(65, imaFirst);
    imaFrames.insert(imaFrames.end(), 65, imaSecond);

    struct Case {
        const char* name;
        Bytes image;
        Frames expected;
    };
    const Case cases[] = {
        {"8-bit unsigned PCM", Wave({.bits = 8}, bytes({0x10, 0xF0, 0x81}, 50)),
         frames({{-0.875f, -0.875f}, {0.875f, 0.875f}, {1 / 128.0f, 1 / 128.0f}}, 50)},
        {"16-bit PCM", Pcm16(kB), FromMono(kB)},
        {"16-bit PCM stereo", Pcm16({1000, -2000, 3000, -4000}, 2),
         Frames{{1000 / 32768.0f, -2000 / 32768.0f}, {3000 / 32768.0f, -4000 / 32768.0f}}},
        {"32-bit float", Wave({.tag = 3, .bits = 32}, floats),
         Frames{{0.25f, 0.25f}, {-0.5f, -0.5f}, {0.75f, 0.75f}, {-0.125f, -0.125f}}},
        {"mu-law", Wave({.tag = 7, .bits = 8}, bytes({0x80, 0x00}, 40)),
         frames({{32124 / 32768.0f, 32124 / 32768.0f}, {-32124 / 32768.0f, -32124 / 32768.0f}},
                40)},
        {"A-law", Wave({.tag = 6, .bits = 8}, bytes({0xAA, 0x2A}, 40)),
         frames({{32256 / 32768.0f, 32256 / 32768.0f}, {-32256 / 32768.0f, -32256 / 32768.0f}},
                40)},
        {"IMA ADPCM", Wave({.tag = 0x11, .bits = 4, .blockAlign = 36, .extra = {65, 0}}, ima),
         imaFrames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t from = FramesWritten();
        ASSERT_TRUE(Output().Play(c.image.data(), false));
        ExpectPlayedOnce(from, c.expected);
    }

    // Another rate is resampled: the same level, for the same time.
    SCOPED_TRACE("16-bit PCM at 22050 Hz");
    const Bytes slow = Pcm16(std::vector<std::int16_t>(2205, 8000), 1, 22050);
    const std::size_t from = FramesWritten();
    ASSERT_TRUE(Output().Play(slow.data(), false));
    const std::size_t start = WaitForSound(from);
    ASSERT_TRUE(WaitForFrames(start + 4800 + kSettle));
    const Frames written = Written();
    std::size_t end = start;
    while (end < written.size() && !written[end].Silent()) ++end;
    EXPECT_NEAR(double(end - start), 4800.0, 48.0) << "100 ms";
    EXPECT_NEAR(written[start + 2400].left, 8000 / 32768.0f, 0.001f);
    EXPECT_TRUE(SilentFrom(written, end));
}

// A play that finds no device tries once to open it: the first play after the device comes is
// heard, as a sound server that starts after the program is.
TEST_F(SoundOutputTest, WithoutADeviceNothingPlaysUntilOneComes) {
    const Bytes image = Pcm16(kA);
    struct Case {
        const char* name;
        const char* driver;
        std::string file;
    };
    const std::string missingDir = m_dir.filePath("missing").toStdString();
    const Case cases[] = {
        {"no such driver", "nonexistent", m_dir.filePath("later.raw").toStdString()},
        {"the device does not open", "disk", missingDir + "/device.raw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        setenv("SDL_DISKAUDIOFILE", c.file.c_str(), 1);
        m_path = c.file;
        SdlSoundOutput output;
        output.Stop();
        EXPECT_TRUE(output.Play(image.data(), true));
        output.Stop();
        EXPECT_TRUE(output.Play(image.data(), false));
        PumpEvents(300);
        EXPECT_FALSE(TestAccess::IsDeviceOpen(output));
        EXPECT_FALSE(QFile::exists(QString::fromStdString(c.file)));
        output.Stop();

        setenv("SDL_AUDIODRIVER", "disk", 1);
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(missingDir)));
        EXPECT_TRUE(output.Play(image.data(), false));
        ExpectPlayedOnce(0, FromMono(kA));
        QDir(QString::fromStdString(missingDir)).removeRecursively();
    }
}

// The disk driver's file as a FIFO: its open waits for a reader, as a sound server that does
// not answer keeps a client waiting, and its writes fail once the reader goes, as a stream does
// whose server went away.
class FifoDevice {
public:
    explicit FifoDevice(const std::string& path) : m_path(path) {
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
        m_oldPipe = std::signal(SIGPIPE, SIG_IGN);  // a write without a reader fails instead
    }
    ~FifoDevice() {
        Close();
        std::signal(SIGPIPE, m_oldPipe);
    }
    void OpenForReading() { m_fd = open(m_path.c_str(), O_RDONLY); }
    void Close() {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }
    // Reads until a sounding frame arrives; false when none came within 10 s.
    bool HearsSound() const {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        Frame f{};
        while (Clock::now() < deadline) {
            if (read(m_fd, &f, sizeof f) != ssize_t(sizeof f))
                return false;
            if (!f.Silent())
                return true;
        }
        return false;
    }

private:
    std::string m_path;
    int m_fd = -1;
    void (*m_oldPipe)(int) = SIG_DFL;
};

TEST_F(SoundOutputTest, APlayNeverWaitsForTheDeviceToOpen) {
    const Bytes image = Pcm16(kA);
    const std::string fifo = m_dir.filePath("device.fifo").toStdString();
    FifoDevice device(fifo);
    SdlSoundOutput output;
    EXPECT_TRUE(output.Play(image.data(), false)) << "returned while the device's open waits";
    output.Stop();
    EXPECT_TRUE(output.Play(image.data(), false));
    EXPECT_FALSE(TestAccess::IsDeviceOpen(output));
    device.OpenForReading();
    EXPECT_TRUE(device.HearsSound()) << "the latest play sounds once the device opened";
}

// A looping alarm whose stream dies (its sound server restarted) opens the device again and
// goes on; a single sound is not played again.
TEST_F(SoundOutputTest, ALoopGoesOnOnADeviceOpenedAgainAfterItsStreamDied) {
    const Bytes image = Pcm16(kA);
    const std::string fifo = m_dir.filePath("device.fifo").toStdString();
    FifoDevice device(fifo);
    SdlSoundOutput output;
    ASSERT_TRUE(output.Play(image.data(), true));
    device.OpenForReading();
    ASSERT_TRUE(device.HearsSound());
    // The next open finds a plain file, as the restarted server comes back.
    setenv("SDL_DISKAUDIOFILE", m_path.c_str(), 1);
    device.Close();
    const std::size_t start = WaitForSound();
    ASSERT_NE(start, SIZE_MAX) << "the loop did not come back";
    ASSERT_TRUE(WaitForFrames(start + 5 * kA.size()));
    EXPECT_TRUE(PlaysAt(Written(), start, FromMono(kA), 4)) << "it loops on";
    output.Stop();
    ExpectLoopStopped(start, FromMono(kA), FramesWritten());
}

TEST_F(SoundOutputTest, OutputsComeAndGoWhilePlaying) {
    const Bytes image = Pcm16(kA);
    for (int i = 0; i < 4; ++i) {
        // Goes while the next output keeps SDL's audio up: its own device must close with it.
        const std::unique_ptr<SdlSoundOutput> previous = std::move(m_output);
        m_path = m_dir.filePath(QString("device%1.raw").arg(i)).toStdString();
        setenv("SDL_DISKAUDIOFILE", m_path.c_str(), 1);
        m_output = std::make_unique<SdlSoundOutput>();
        Services::SetSoundOutput(m_output.get());
        StartLoop(image);
    }
}

TEST_F(SoundOutputTest, TheProcessEndsCleanlyWhileTheRealOutputPlays) {
    const Bytes image = Pcm16(kA);
    EXPECT_EXIT(
        {
            Services::SetSoundOutput(nullptr);
            auto* real = dynamic_cast<SdlSoundOutput*>(&Services::SoundOutput());
            if (!real || !real->Play(image.data(), true) || WaitForSound() == SIZE_MAX)
                std::_Exit(2);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    const Frames written = Written();
    const std::size_t start = LoopEnd(written, 0, Frames(1));  // past the leading silence
    EXPECT_TRUE(PlaysAt(written, start, FromMono(kA))) << "the real output played it";
}

TEST_F(SoundOutputTest, SigintAndSigtermStillEndTheProgram) {
    const Bytes image = Pcm16(kA);
    for (int signal : {SIGINT, SIGTERM}) {
        EXPECT_EXIT(
            {
                // As a program starts: a shell's background job would inherit SIGINT ignored.
                std::signal(signal, SIG_DFL);
                Output().Play(image.data(), true);
                kill(getpid(), signal);  // from outside, as a user's would come
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                std::_Exit(0);
            },
            ::testing::KilledBySignal(signal), "");
    }
}

// The bench reads this hook; only its presence and its bounds are checked here, never its size.
TEST_F(SoundOutputTest, ThePlayToFirstSampleLatencyIsRecordedOncePlayed) {
    EXPECT_FALSE(TestAccess::LastStartLatency(Output())) << "nothing played yet";
    const Bytes bad{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    EXPECT_FALSE(Output().Play(bad.data(), false));
    PumpEvents(50);
    EXPECT_FALSE(TestAccess::LastStartLatency(Output())) << "a play that failed";

    const Bytes image = Pcm16(kA);
    const auto before = Clock::now();
    ASSERT_TRUE(Output().Play(image.data(), false));
    ASSERT_NE(WaitForSound(), SIZE_MAX);
    const auto outer = Clock::now() - before;
    const std::optional<std::chrono::nanoseconds> latency = TestAccess::LastStartLatency(Output());
    ASSERT_TRUE(latency);
    EXPECT_GE(latency->count(), 0);
    EXPECT_LE(*latency, outer) << "it lies within the play and the sound it wrote";
}

// Measured and reported, never asserted: a loaded machine may take longer.
TEST_F(SoundOutputTest, LatencyFromPlayToTheFirstWrittenSample) {
    const Bytes image = Pcm16(kA);
    auto measure = [&] {
        const std::size_t from = FramesWritten();
        const auto before = Clock::now();
        EXPECT_TRUE(Output().Play(image.data(), false));
        EXPECT_NE(WaitForSound(from), SIZE_MAX);
        return std::chrono::duration<double, std::milli>(Clock::now() - before).count();
    };
    const double first = measure();  // opens the device
    std::vector<double> later;
    for (int i = 0; i < 10; ++i) {
        // A different moment of the device's period each time.
        std::this_thread::sleep_for(std::chrono::microseconds(30000 + 1700 * i));
        later.push_back(measure());
    }
    std::sort(later.begin(), later.end());
    const double median = (later[4] + later[5]) / 2;
    RecordProperty("first_play_ms", std::to_string(first));
    RecordProperty("play_ms_median", std::to_string(median));
    RecordProperty("play_ms_max", std::to_string(later.back()));
    std::printf(
        "[ latency  ] play to first written sample, disk driver, %d-frame buffer at 48 kHz, "
        "SDL_DISKAUDIODELAY=10: first play %.1f ms (opens the device); later plays "
        "min %.1f, median %.1f, max %.1f ms\n",
        kBuffer, first, later.front(), median, later.back());
}

}  // namespace
