/*
 * Drives the wave player against real files, FIFOs and devices in a temporary folder, while a fake
 * output records plays and stops, then starts the timer dialog to see which sounds it picks up.
 * The fixture installs the fakes first and builds the player last; most player tests then load a
 * small earlier sound and count stops from zero. Loads that might hang run inside the scope of a
 * watchdog thread, and the flag it shares with the test is read after that scope has ended. The
 * two small tests near the middle check the file and memory layer directly.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "app/TimerDlg.h"
#include "platform/File.h"
#include "platform/GlobalMemory.h"
#include "platform/Sound.h"
#include "sound/Wave.h"
#include "tests/support/Fakes.h"

namespace fs = std::filesystem;

namespace {

// Checked at compile time: the three flags together fill the low three bits, and SND_LOOP in the
// next line adds the bit worth 8.
static_assert((SND_MEMORY | SND_NODEFAULT | SND_ASYNC) == 0x0007);
static_assert((SND_MEMORY | SND_NODEFAULT | SND_ASYNC | SND_LOOP) == 0x000F);

// An open that blocks on a FIFO must fail the test, not hang it: after a while this opens the
// FIFO for writing, which lets a reader stuck in open go on, and notes that it had to.
class FifoWatchdog {
public:
    // The flag belongs to the caller, must outlive the watchdog and should start as false: the
    // thread sets it to true and does not clear it.
    FifoWatchdog(fs::path path, bool& released)
        : m_path(std::move(path)), m_released(released), m_thread([this] { Watch(); }) {}
    ~FifoWatchdog() {
        {
            // Set under the mutex, so the change cannot slip in between the thread's check of the
            // flag and its going to sleep; the notify would then be lost and the join would take
            // up to five seconds.
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        // After the join the thread no longer touches the members or the caller's flag, so the
        // flag can be read without a lock once the watchdog is gone.
        m_thread.join();
    }

private:
    void Watch() {
        std::unique_lock lock(m_mutex);
        // Returns true as soon as the destructor sets the flag, which ends the loop; a quick load
        // therefore costs no waiting. A timeout returns false and runs the body, again every five
        // seconds, so a second blocked open on the same FIFO is released too.
        while (!m_wake.wait_for(lock, std::chrono::seconds(5), [this] { return m_done; })) {
            struct stat info {};
            // A path that is missing or is not itself a FIFO is left alone, so the watchdog can be
            // put on any path; lstat does not follow a symbolic link.
            if (lstat(m_path.c_str(), &info) != 0 || !S_ISFIFO(info.st_mode))
                continue;
            // Without a waiting reader this fails (ENXIO) instead of blocking.
            const int fd = open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            // The open succeeds when somebody has the FIFO open for reading. Closing at once gives
            // that reader an end of file, so it does not go on to block in read.
            if (fd >= 0) {
                close(fd);
                m_released = true;
            }
        }
    }

    fs::path m_path;
    bool& m_released;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;  // last: starts once the rest exists
};

// The stream is a temporary: it is flushed and closed at the end of its statement, before the path
// is handed back. Empty bytes still create the file.
std::string WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return path.string();
}

// Changes the working directory for one test.
class ScopedCwd {
public:
    // The old directory is taken in the initializer, before the body changes it. Declare this
    // after the temporary folder, so that the process has left the folder by the time it is
    // removed.
    explicit ScopedCwd(const fs::path& dir) : m_old(fs::current_path()) { fs::current_path(dir); }
    ~ScopedCwd() { fs::current_path(m_old); }

private:
    fs::path m_old;
};

// The length is given because the text holds zero bytes, at which a view made from the bare
// literal would end. The RIFF length leaves out its own first 8 bytes: 4 + 8 = 12 here, 8 + 8 = 16
// for the next one.
constexpr std::string_view kEarlier("RIFF\x04\0\0\0WAVE", 12);
constexpr std::string_view kSound("RIFF\x08\0\0\0WAVEdata", 16);

// A RIFF image of `size` bytes whose header claims `claimed` bytes in all: past 64 KiB every
// byte of the length counts.
std::string LargeRiff(std::uint32_t claimed, std::size_t size) {
    std::string image(size, '\0');
    const std::uint32_t rest = claimed - 8;
    image.replace(0, 4, "RIFF");
    // Low byte first: 200000 - 8 = 199992 is 0x00030D38, stored as 38 0D 03 00. A reader of the
    // low two bytes alone would get 3384 + 8 = 3392 and accept the image cut to 100000 bytes.
    for (int i = 0; i < 4; ++i) image[4 + i] = char(rest >> (8 * i) & 0xFF);
    image.replace(8, 4, "WAVE");
    return image;
}
// Has to stay above the table of load cases, which keeps a view of this string: objects in one
// source file are initialized in the order of their definitions.
const std::string kLarge = LargeRiff(200000, 200000);

class WaveTest : public ::testing::Test {
protected:
    fs::path Dir() const { return dir.path().toStdString(); }
    // The count is reset after the load, so tests see just the stops that follow. A failed
    // assertion here leaves this helper, not the test that called it.
    void LoadEarlier() {
        ASSERT_TRUE(wave.Load(WriteFile(Dir() / "earlier.WAV", kEarlier)));
        fakes.sound.stops = 0;
    }
    // Loads under a FIFO watchdog; false when the load had to be released from a FIFO.
    bool LoadGuarded(const fs::path& path, BOOL& loaded) {
        // Read after the inner block, when the watchdog's thread has been joined.
        bool released = false;
        {
            FifoWatchdog watchdog(path, released);
            loaded = wave.Load(path.string());
        }
        return !released;
    }

    FakeServices fakes;
    QTemporaryDir dir;
    CWave wave;  // last: its destructor's Unload still reaches the fake output
};

// One row of the load table. The function runs inside the test, with that test's folder, and
// returns an empty path when it could not set the file up.
struct LoadCase {
    const char* name;
    std::string (*make)(const fs::path& dir);
    BOOL loads;
    std::string_view bytes;  // what a loaded player holds
    bool needsPermissions = false;
};

// A zero-length file counts as loaded: the player then holds a block with no sound bytes, and its
// data pointer is not null. The two devices stand for input without an end and input that ends at
// once, and both are refused. The last row keeps 6 bytes, which ends inside the length field.
const LoadCase kLoadCases[] = {
    {"Missing", [](const fs::path& d) { return (d / "none.WAV").string(); }, FALSE, {}},
    {"Unreadable",
     [](const fs::path& d) {
         const std::string path = WriteFile(d / "locked.WAV", kSound);
         fs::permissions(path, fs::perms::none);
         return path;
     },
     FALSE,
     {},
     true},
    {"ZeroLength", [](const fs::path& d) { return WriteFile(d / "empty.WAV", ""); }, TRUE, ""},
    {"Directory",
     [](const fs::path& d) {
         fs::create_directory(d / "dir.WAV");
         return (d / "dir.WAV").string();
     },
     FALSE,
     {}},
    {"Fifo",
     [](const fs::path& d) {
         const std::string path = (d / "fifo.WAV").string();
         return mkfifo(path.c_str(), 0600) == 0 ? path : std::string();
     },
     FALSE,
     {}},
    {"DevZero", [](const fs::path&) { return std::string("/dev/zero"); }, FALSE, {}},
    {"DevNull", [](const fs::path&) { return std::string("/dev/null"); }, FALSE, {}},
    {"Sound", [](const fs::path& d) { return WriteFile(d / "sound.WAV", kSound); }, TRUE, kSound},
    // Shorter than its RIFF header says: the output would read past the file.
    {"CutShort",
     [](const fs::path& d) { return WriteFile(d / "cut.WAV", kSound.substr(0, 12)); },
     FALSE,
     {}},
    {"LargeSound", [](const fs::path& d) { return WriteFile(d / "large.WAV", kLarge); }, TRUE,
     kLarge},
    {"LargeCutShort",
     [](const fs::path& d) { return WriteFile(d / "cut.WAV", LargeRiff(200000, 100000)); },
     FALSE,
     {}},
    {"HeaderCutShort",
     [](const fs::path& d) { return WriteFile(d / "cut.WAV", kSound.substr(0, 6)); },
     FALSE,
     {}},
};

// GoogleTest finds this by the argument's namespace and prints the row's name instead of its raw
// bytes.
void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name;
}

class WaveLoad : public WaveTest, public ::testing::WithParamInterface<LoadCase> {};

// Every row loads over an earlier sound: a failed load leaves the player empty.
TEST_P(WaveLoad, ReplacesTheEarlierSoundOrLeavesThePlayerEmpty) {
    const LoadCase& c = GetParam();
    if (c.needsPermissions && geteuid() == 0)
        GTEST_SKIP() << "root reads a file whatever its permissions";
    LoadEarlier();
    const std::string path = c.make(Dir());
    ASSERT_FALSE(path.empty());

    BOOL loaded = FALSE;
    ASSERT_TRUE(LoadGuarded(path, loaded)) << "Load blocked on " << path;
    EXPECT_EQ(loaded, c.loads);
    // At least one, as the number of stops within a load is left open.
    EXPECT_GE(fakes.sound.stops, 1);  // the earlier sound was stopped
    EXPECT_EQ(wave.Data() != nullptr, c.loads == TRUE);
    // Play succeeds exactly when the load did, which includes the zero-length file.
    EXPECT_EQ(wave.Play(FALSE), c.loads);
    if (!c.loads) {
        EXPECT_TRUE(fakes.sound.plays.empty());
        EXPECT_EQ(wave.Data(), nullptr);
        return;
    }
    ASSERT_EQ(fakes.sound.plays.size(), 1u);
    EXPECT_EQ(fakes.sound.plays[0].image, wave.Data());
    // Compares as many bytes as the row expects, so the zero-length row reads nothing through the
    // pointer.
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(wave.Data()), c.bytes.size()),
              c.bytes);
    // The block's handle sits in front of the data; a fixed block's handle is its address.
    HGLOBAL block;
    // Copies the handle out of the bytes just before the sound, 8 of them where pointers have 64
    // bits. The lock must then give the start of the block, which is that same place.
    std::memcpy(&block, wave.Data() - sizeof(HGLOBAL), sizeof(HGLOBAL));
    EXPECT_EQ(GlobalLock(block), wave.Data() - sizeof(HGLOBAL));
}

// The names become part of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Files, WaveLoad, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaveTest, PlayHandsTheImageOnceOrLooped) {
    LoadEarlier();
    for (BOOL loop : {FALSE, TRUE}) {
        // Cleared in each round, so the size check below means one play per call.
        fakes.sound.plays.clear();
        EXPECT_TRUE(wave.Play(loop));
        ASSERT_EQ(fakes.sound.plays.size(), 1u);
        EXPECT_EQ(fakes.sound.plays[0].image, wave.Data());
        EXPECT_EQ(fakes.sound.plays[0].loop, loop == TRUE);
    }
    EXPECT_EQ(fakes.sound.stops, 0);
}

TEST_F(WaveTest, StopSilencesAndKeepsTheSound) {
    LoadEarlier();
    wave.Stop();
    EXPECT_EQ(fakes.sound.stops, 1);
    EXPECT_NE(wave.Data(), nullptr);
    CWave empty;
    empty.Stop();  // silences the other player's sound too
    EXPECT_EQ(fakes.sound.stops, 2);
}

TEST_F(WaveTest, UnloadStopsAndEmptiesAnyNumberOfTimes) {
    LoadEarlier();
    // Each call asks for one more stop, even when the player is already empty: 1, 2, 3.
    for (int stops : {1, 2, 3}) {
        wave.Unload();
        EXPECT_EQ(fakes.sound.stops, stops);
        EXPECT_EQ(wave.Data(), nullptr);
        EXPECT_EQ(wave.Data(), nullptr);
        EXPECT_FALSE(wave.Play(TRUE));
    }
    EXPECT_TRUE(fakes.sound.plays.empty());
}

TEST_F(WaveTest, UnloadOnAnEmptyPlayerOnlyStops) {
    CWave empty;
    empty.Unload();
    EXPECT_EQ(fakes.sound.stops, 1);
    EXPECT_TRUE(fakes.sound.plays.empty());
    EXPECT_EQ(empty.Data(), nullptr);
}

TEST_F(WaveTest, FileReadsAWholeRegularFileInOneRead) {
    const std::string path = WriteFile(Dir() / "sound.WAV", kSound);
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    EXPECT_EQ(file.GetLength(), kSound.size());
    // Four bytes more than the file holds: a read that asks for 20 must report the 16 it got.
    std::string buffer(kSound.size() + 4, '\0');
    EXPECT_EQ(file.Read(buffer.data(), UINT(buffer.size())), kSound.size());
    EXPECT_EQ(buffer.substr(0, kSound.size()), kSound);
    EXPECT_FALSE(file.Open(nullptr, CFile::modeRead));
    EXPECT_EQ(file.Read(buffer.data(), 1), 0u);
}

TEST(GlobalMemoryTest, AFixedBlockIsItsOwnAddress) {
    // Zero bytes must still give a real block, as the zero-length sound needs one.
    for (std::size_t bytes : {std::size_t(0), std::size_t(16)}) {
        HGLOBAL block = GlobalAlloc(GMEM_FIXED, bytes);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(GlobalLock(block), block);
        // Fixed blocks have no lock count, so there is nothing to unlock; GlobalFree reports
        // success with null.
        EXPECT_FALSE(GlobalUnlock(block));
        EXPECT_EQ(GlobalFree(block), nullptr);
    }
}

enum class CwdHas { kNothing, kOwnFiles, kFifos };

struct StartCase {
    const char* test;
    CwdHas cwdHas;
};

void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.test;
}

// Bytes that a short or missing file does not supply stay zero.
std::string ReadPrefix(const fs::path& path, std::size_t bytes) {
    std::string s(bytes, '\0');
    std::ifstream(path, std::ios::binary).read(s.data(), std::streamsize(bytes));
    return s;
}

class WaveStart : public ::testing::TestWithParam<StartCase> {};

// The build puts our sounds beside this binary as beside the program's; a user's own files
// in the working directory win; FIFOs there must not hold up the start.
TEST_P(WaveStart, LoadsTheSoundsFoundFirstWithoutBlocking) {
    const CwdHas cwdHas = GetParam().cwdHas;
    // Declared before the dialog, so the dialog and its players are destroyed while the fakes are
    // still installed.
    FakeServices fakes;
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const char* names[] = {"time.WAV", "alarm.WAV"};
    constexpr std::size_t kPrefix = 16;  // tells all four files apart
    for (const char* name : names) {
        // The name fills the bytes after the 8-byte header start: "time.WAV" makes 16 bytes, just
        // what the header claims, and "alarm.WAV" makes 17, one more than claimed. Both must load.
        if (cwdHas == CwdHas::kOwnFiles)
            WriteFile(folder / name, std::string("RIFF\x08\0\0\0", 8) + name);
        if (cwdHas == CwdHas::kFifos) {
            ASSERT_EQ(mkfifo((folder / name).c_str(), 0600), 0);
        }
    }
    ScopedCwd cwd(folder);

    CTimerDlg dlg;
    bool released[2] = {};
    {
        // One watchdog for each file, since either open may block. Where no FIFO was made, they
        // just wait for the scope to end.
        FifoWatchdog time(folder / names[0], released[0]);
        FifoWatchdog alarm(folder / names[1], released[1]);
        ASSERT_TRUE(dlg.Create(IDD_TIMER_DIALOG));
    }
    const CWave* waves[] = {&dlg.m_waveTime, &dlg.m_waveAlarm};
    for (int i : {0, 1}) {
        EXPECT_FALSE(released[i]) << "the start blocked opening the FIFO " << names[i];
        // A FIFO in the working directory leaves its player empty; the sound beside the binary
        // does not take its place.
        if (cwdHas == CwdHas::kFifos) {
            EXPECT_EQ(waves[i]->Data(), nullptr) << names[i];
            continue;
        }
        ASSERT_NE(waves[i]->Data(), nullptr) << names[i];
        const fs::path expected = cwdHas == CwdHas::kOwnFiles
                                      ? folder / names[i]
                                      : fs::path(VANTICK_SOUNDS_DIR) / names[i];
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(waves[i]->Data()), kPrefix),
                  ReadPrefix(expected, kPrefix))
            << names[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Cwd, WaveStart,
                         ::testing::Values(StartCase{"Nothing", CwdHas::kNothing},
                                           StartCase{"OwnFiles", CwdHas::kOwnFiles},
                                           StartCase{"Fifos", CwdHas::kFifos}),
                         [](const auto& info) { return std::string(info.param.test); });

}  // namespace
