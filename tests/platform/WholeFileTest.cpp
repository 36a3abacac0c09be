#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "platform/FontFitCache.h"
#include "platform/Profile.h"
#include "platform/Services.h"
#include "platform/WholeFile.h"
#include "tests/support/TestAccess.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, the same as an empty file.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// A set, so that comparisons don't depend on the order in which the directory lists its entries.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// Far older than the time a replace takes.
void Age(const fs::path& p) {
    const timespec twoMinutesAgo{std::time(nullptr) - 120, 0};
    const timespec times[2] = {twoMinutesAgo, twoMinutesAgo};
    // Without AT_SYMLINK_NOFOLLOW a link's target would be aged and the link itself would stay
    // young. A failed ASSERT returns from this helper only, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << p;
}

// A replace of `file` in a child process, killed in the middle of its write by the file size
// limit.
void KillAReplace(const fs::path& file) {
    const std::string large(256 * 1024, 'x');
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The content is 262144 bytes and the limit 4096, so the write can't finish and SIGXFSZ
        // ends the child. That signal dumps core by default, which the zero core limit prevents.
        // Both limits are set after the fork and leave the test process alone.
        const rlimit noCore{0, 0}, small{4096, 4096};
        setrlimit(RLIMIT_CORE, &noCore);
        setrlimit(RLIMIT_FSIZE, &small);
        ReplaceFile(file, large);
        // Reached only if the replace came back; the parent then sees a normal exit and fails its
        // signal check. _exit skips the exit handlers and stream buffers copied from the parent.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
}

// Describes a link itself, not its target. The mask drops the file type, and a failed lstat gives
// 0, which no test expects.
mode_t ModeOf(const fs::path& p) {
    struct stat info {};
    return lstat(p.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class WholeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString();
    }
    void TearDown() override { TestAccess::UseNamedTemporariesOnly(false); }
    QTemporaryDir dir;
    fs::path root;
};

TEST_F(WholeFileTest, MissingFoldersAreMadePrivateAndExistingOnesKeepTheirMode) {
    // Under this mask plain creation would give folders 0755 and files 0644, so the 0700 and 0600
    // expected below must come from ReplaceFile itself. The mask belongs to the whole process and
    // is put back before the checks.
    const mode_t savedMask = umask(022);
    fs::create_directory(root / "config");
    chmod((root / "config").c_str(), 0751);
    const fs::path file = root / "config" / "vantick" / "deeper" / "vantick.ini";
    EXPECT_TRUE(ReplaceFile(file, "a\n"));
    umask(savedMask);
    EXPECT_EQ(Read(file), "a\n");
    EXPECT_EQ(ModeOf(root / "config"), 0751u);
    EXPECT_EQ(ModeOf(root / "config" / "vantick"), 0700u);
    EXPECT_EQ(ModeOf(root / "config" / "vantick" / "deeper"), 0700u);
    EXPECT_EQ(ModeOf(file), 0600u) << "a new file is the user's alone";
}

// A dotfile manager's link stays a link; a file the user opened up stays open.
TEST_F(WholeFileTest, AReplacedFileKeepsItsModeAndALinkToItStaysALink) {
    Write(root / "kept.ini", "old\n");
    // Differs from the 0600 of a new file, so a lost mode would show.
    chmod((root / "kept.ini").c_str(), 0640);
    fs::create_directory(root / "dots");
    fs::create_symlink(root / "kept.ini", root / "dots" / "link.ini");
    EXPECT_TRUE(ReplaceFile(root / "dots" / "link.ini", "new\n"));
    EXPECT_TRUE(fs::is_symlink(root / "dots" / "link.ini"));
    EXPECT_EQ(Read(root / "kept.ini"), "new\n");
    EXPECT_EQ(ModeOf(root / "kept.ini"), 0640u);
    EXPECT_EQ(Names(root / "dots"), std::set<std::string>{"link.ini"});
}

// Everything under the folder, links not followed: a loop of them is no error here.
std::set<std::string> Tree(const fs::path& folder, const fs::path& under = {}) {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        const fs::path name = under / e.path().filename();
        names.insert(name.string());
        if (e.symlink_status().type() == fs::file_type::directory)
            names.merge(Tree(e.path(), name));
    }
    return names;
}

std::string LinkText(const fs::path& p) {
    std::error_code error;
    const fs::path text = fs::read_symlink(p, error);
    return error ? "<no link>" : text.string();
}

// A dotfile manager links the settings into its repository before the first save makes them.
TEST_F(WholeFileTest, ALinkToNoFileYetGetsItsTargetMadeAndStaysALink) {
    struct Case {
        const char* what;
        // The first link is the one replaced. A text starting with "/" is under the case's
        // folder, the others are relative to their link's.
        std::vector<std::pair<std::string, std::string>> links;
        const char* target;  // where the bytes land; none when the replace fails
        int error;
    };
    const Case cases[] = {
        {"absolute", {{"dots/vantick.ini", "/repo/vantick.ini"}}, "repo/vantick.ini", 0},
        {"relative", {{"dots/vantick.ini", "../repo/vantick.ini"}}, "repo/vantick.ini", 0},
        {"chain",
         {{"dots/vantick.ini", "../hops/deep/vantick.ini"},
          {"hops/deep/vantick.ini", "../../repo/vantick.ini"}},
         "repo/vantick.ini",
         0},
        {"missing folder", {{"dots/vantick.ini", "/nowhere/deeper/vantick.ini"}}, nullptr, ENOENT},
        {"loop",
         {{"dots/vantick.ini", "other.ini"}, {"dots/other.ini", "vantick.ini"}},
         nullptr,
         ELOOP},
    };
    for (const Case& c : cases) {
        const fs::path base = root / c.what;
        for (const char* folder : {"dots", "hops/deep", "repo"})
            fs::create_directories(base / folder);
        std::vector<std::string> texts;
        for (const auto& [link, text] : c.links) {
            texts.push_back(text.starts_with('/') ? (base / text.substr(1)).string() : text);
            fs::create_symlink(texts.back(), base / link);
        }
        std::set<std::string> expected = Tree(base);
        if (c.target)
            expected.insert(c.target);

        errno = 0;
        EXPECT_EQ(ReplaceFile(base / c.links.front().first, "new\n"), c.target != nullptr)
            << c.what;
        if (!c.target) {
            EXPECT_EQ(errno, c.error) << c.what << ": " << std::strerror(errno);
        }
        for (std::size_t i = 0; i < c.links.size(); ++i)
            EXPECT_EQ(LinkText(base / c.links[i].first), texts[i]) << c.what;
        EXPECT_EQ(Tree(base), expected) << c.what << ": nothing else made, no temporary left";
        if (c.target) {
            EXPECT_EQ(Read(base / c.target), "new\n") << c.what;
            EXPECT_EQ(ModeOf(base / c.target), 0600u) << c.what;
        }
    }
}

// Where the file system has unnamed files, a killed write leaves nothing behind it.
TEST_F(WholeFileTest, AKilledReplaceLeavesTheFileAsItWas) {
    for (const bool named : {false, true}) {
        // Set before the fork, so the child inherits it.
        TestAccess::UseNamedTemporariesOnly(named);
        const fs::path folder = root / (named ? "named" : "unnamed");
        fs::create_directory(folder);
        Write(folder / "vantick.ini", "before\n");
        ASSERT_NO_FATAL_FAILURE(KillAReplace(folder / "vantick.ini"));
        EXPECT_EQ(Read(folder / "vantick.ini"), "before\n") << named;
        // With named temporaries the killed write leaves two entries, the file and its temporary.
        EXPECT_EQ(Names(folder).size(), named ? 2u : 1u) << named;
    }
}

// The next replace of the same file removes a killed write's temporary once it is old, and
// nothing else.
TEST_F(WholeFileTest, AnOldLeftoverGoesWithTheNextReplace) {
    TestAccess::UseNamedTemporariesOnly(true);
    const fs::path file = root / "vantick.ini";
    Write(file, "before\n");
    ASSERT_NO_FATAL_FAILURE(KillAReplace(file));
    std::set<std::string> names = Names(root);
    names.erase("vantick.ini");
    ASSERT_EQ(names.size(), 1u);
    const std::string leftover = *names.begin();
    EXPECT_NE(leftover.find("vantick"), std::string::npos) << leftover << ": not named as ours";

    // Look-alikes that are not leftovers of this file's replaces, and one in use.
    const std::string stem = leftover.substr(0, leftover.size() - 6);
    const std::string busy = stem + "Busy01", folder = stem + "Dir002", link = stem + "Link03",
                      fifo = stem + "Fifo04", young = stem + "Young5";
    std::string other = leftover;
    other.replace(other.find("vantick.ini"), 11, "other.ini");
    for (const std::string& name :
         {std::string("vantick.ini.bak"), leftover + "0", stem + "12345", busy, other})
        Write(root / name, name);
    fs::create_directory(root / folder);
    fs::create_symlink(root / "vantick.ini.bak", root / link);
    ASSERT_EQ(mkfifo((root / fifo).c_str(), 0600), 0);
    for (const std::string& name : Names(root)) ASSERT_NO_FATAL_FAILURE(Age(root / name));
    // Written after the ageing, so its recent time is all that sets it apart from a leftover.
    Write(root / young, "just made, not locked yet");
    std::set<std::string> staying = Names(root);
    staying.erase(leftover);
    // An flock lock belongs to the open file description, so it also holds against another open of
    // the file in this same process.
    const int held = open((root / busy).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    EXPECT_TRUE(ReplaceFile(file, "after\n"));
    EXPECT_EQ(Read(file), "after\n");
    EXPECT_EQ(Names(root), staying);
    EXPECT_EQ(Read(root / "vantick.ini.bak"), "vantick.ini.bak");
    // Closing the only descriptor releases the lock; the file is already old, so the next replace
    // may take it.
    close(held);
    EXPECT_TRUE(ReplaceFile(file, "again\n"));
    EXPECT_FALSE(fs::exists(root / busy)) << "no longer in use: a leftover";
}

// Two instances ending together both save: each replace must land whole, whatever the other
// one's sweep for leftovers finds at that moment.
TEST_F(WholeFileTest, TwoWritersRacingBothSucceedAndTheFileIsOneOfThemWhole) {
    constexpr int kWrites = 2000;
    // 3001 and 5001 bytes of different letters: a mixed or cut-off file equals neither.
    const std::string contents[2] = {std::string(3000, 'a') + "\n", std::string(5000, 'b') + "\n"};
    for (const bool named : {false, true}) {
        TestAccess::UseNamedTemporariesOnly(named);
        // Not created here, so the two writers also race to make the folder.
        const fs::path folder = root / (named ? "named" : "unnamed");
        // One slot for each thread, read only after the join, so no atomics are needed.
        int failed[2] = {0, 0};
        // Unsynced: the syncs come after the lock, and only slow the race down.
        auto writer = [&](int who) {
            for (int i = 0; i < kWrites; ++i)
                failed[who] +=
                    !ReplaceFile(folder / "vantick.ini", contents[who], Durability::Unsynced);
        };
        std::thread other(writer, 1);
        writer(0);
        other.join();
        EXPECT_EQ(failed[0] + failed[1], 0) << "of " << 2 * kWrites << ", named: " << named;
        const std::string last = Read(folder / "vantick.ini");
        EXPECT_TRUE(last == contents[0] || last == contents[1]) << last.size() << " bytes";
        EXPECT_EQ(Names(folder), std::set<std::string>{"vantick.ini"}) << named;
    }
}

// Lost settings are lost; a lost cache costs the next start a fit, not worth a wait.
TEST_F(WholeFileTest, TheSettingsAreSyncedAndTheFontFitCacheIsNot) {
    struct Case {
        const char* what;
        fs::path file;
        std::function<void()> write;
        int syncs;
    };
    const fs::path profile = root / "config" / "vantick.ini", cache = root / "cache" / "font-fit";
    Services::SetProfilePath(QString::fromStdString(profile));
    const Case cases[] = {
        {"settings", profile,
         [] {
             WriteProfileStringA("Vantick", "Mode", "1");
             AfxFlushProfile();
         },
         2},  // the file and its folder
        {"font-fit cache", cache,
         [&] { KeepFontFit(cache, "key", FontFit{9, true, "digest"}); }, 0},
    };
    for (const Case& c : cases) {
        // The counter runs on from earlier work, so only the difference counts.
        const int before = TestAccess::FileSyncs();
        c.write();
        // Keeps the expected 0 syncs from passing merely because nothing was written.
        EXPECT_TRUE(fs::exists(c.file)) << c.what;
        EXPECT_EQ(TestAccess::FileSyncs() - before, c.syncs) << c.what;
    }
    Services::SetProfilePath(QString());
}

// Reading must not wait on what is no regular file, nor take in more than it asked for.
TEST_F(WholeFileTest, ReadSmallFileTakesOnlyRegularFilesUpToTheLimit) {
    Write(root / "small", "12345");
    Write(root / "large", "123456");
    fs::create_directory(root / "folder");
    // Has no writer, so an ordinary blocking open for reading would hang the test.
    ASSERT_EQ(mkfifo((root / "fifo").c_str(), 0600), 0);
    fs::create_symlink(root / "small", root / "link");
    const std::pair<const char*, FileBytes> cases[] = {
        {"small", {FileBytes::Read, "12345"}}, {"link", {FileBytes::Read, "12345"}},
        {"large", {FileBytes::Refused, ""}},   {"folder", {FileBytes::Refused, ""}},
        {"fifo", {FileBytes::Refused, ""}},    {"none", {FileBytes::Missing, ""}},
        {"small/x", {FileBytes::Refused, ""}},
    };
    for (const auto& [name, expected] : cases) {
        // With a limit of 5, "12345" just fits and "123456" is one byte over. A path leading
        // through a regular file, "small/x", counts as refused, not as missing.
        const FileBytes got = ReadSmallFile(root / name, 5);
        EXPECT_EQ(got.status, expected.status) << name;
        EXPECT_EQ(got.bytes, expected.bytes) << name;
    }
}

}  // namespace
