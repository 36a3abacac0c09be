/*
 * Checks the settings file behind the profile calls: how values are read, how writes change the
 * text around them, and what happens to a file that cannot be used. The fixture points the
 * program-wide profile path into a temporary folder. Writes are held in memory until a flush or a
 * change of path, so the tests look at the file either through Content and Text, which flush
 * first, or through OnDisk, which does not. Inode numbers tell whether a file was replaced or left
 * alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/Profile.h"
#include "platform/Services.h"
#include "tests/support/StderrCapture.h"

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("config/vantick/vantick.ini");
        Services::SetProfilePath(path);
    }
    // The path is shared by the whole program, and the path test at the end expects it to come
    // from the environment. The temporary folder still exists at this point, as the fixture's
    // members are destroyed later.
    void TearDown() override { Services::SetProfilePath(QString()); }
    // Truncates and rewrites an existing file in place, so its inode stays the same; the flush
    // test relies on that.
    void Put(const QByteArray& bytes) {
        QDir().mkpath(dir.filePath("config/vantick"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray OnDisk() {
        QFile file(path);
        // The marker keeps a file that is missing or cannot be opened apart from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    // The file once the writes so far have reached it.
    QByteArray Content() {
        AfxFlushProfile();
        return OnDisk();
    }
    std::string Text() { return Content().toStdString(); }
    QTemporaryDir dir;
    QString path;
};

TEST_F(ProfileTest, AMissingFileGivesDefaultsAndTheFirstWriteCreatesFolderAndFile) {
    // Reading must not need the folder either: nothing has been created under the temporary
    // directory yet.
    EXPECT_EQ(GetProfileIntA("Vantick", "top", 100), 100u);
    EXPECT_TRUE(WriteProfileStringA("Vantick", "hour", "1"));
    EXPECT_TRUE(WriteProfileStringA("Vantick", "quarter", "0"));
    EXPECT_EQ(Text(), "[Vantick]\nhour=1\nquarter=0\n");
    EXPECT_EQ(GetProfileIntA("Vantick", "hour", 7), 1u);
    EXPECT_EQ(QDir(dir.filePath("config/vantick")).entryList(QDir::Files).size(), 1)
        << "no temporary file left behind";
}

TEST_F(ProfileTest, AWriteReplacesOnlyItsValueAndKeepsEveryOtherLine) {
    // Mixed case, indentation, CRLF ends and a key of the same name in another section are all
    // here to be kept.
    Put("; mine\r\n[Other]\r\nhour=5\r\n\r\n[VANTICK]\r\n  Hour = 0\r\nx=y\r\n# note\r\n");
    EXPECT_EQ(GetProfileIntA("vantick", "HOUR", 1), 0u) << "names compare without case";
    EXPECT_TRUE(WriteProfileStringA("Vantick", "hour", "1"));
    EXPECT_TRUE(WriteProfileStringA("Vantick", "top", "100"));
    EXPECT_TRUE(WriteProfileStringA("New", "k", "v"));
    // Only what follows the equals sign is replaced, so "  Hour " keeps its spaces and case. The
    // new key goes after the section's last key and before the trailing comment, the new section
    // goes to the end, and both take the file's CRLF.
    EXPECT_EQ(Text(),
              "; mine\r\n[Other]\r\nhour=5\r\n\r\n[VANTICK]\r\n  Hour =1\r\nx=y\r\ntop=100\r\n"
              "# note\r\n[New]\r\nk=v\r\n");
    EXPECT_EQ(GetProfileIntA("Other", "hour", 1), 5u);
}

TEST_F(ProfileTest, ALastLineWithoutItsEndGetsOne) {
    Put("[Vantick]\nhour=0");
    EXPECT_TRUE(WriteProfileStringA("Vantick", "alarm", "1"));
    EXPECT_EQ(Text(), "[Vantick]\nhour=0\nalarm=1\n");
}

TEST_F(ProfileTest, TabsAroundNamesAndARepeatedKeyReadAndWriteTheFirstLine) {
    struct Case {
        const char* before;
        const char* after;  // once hour=8 is written
    };
    // White space after the equals sign goes with the old value, while a tab before it belongs to
    // the kept part. Of two equal keys the first is both read and written.
    const Case cases[] = {
        {"\t[Vantick]\n\thour=5\n", "\t[Vantick]\n\thour=8\n"},
        {"[Vantick]\nhour\t=\t5\t\n", "[Vantick]\nhour\t=8\n"},
        {"[Vantick]\nhour=5\nhour=6\n", "[Vantick]\nhour=8\nhour=6\n"},
    };
    for (const Case& c : cases) {
        Put(c.before);
        EXPECT_EQ(GetProfileIntA("Vantick", "hour", 7), 5u) << ::testing::PrintToString(c.before);
        EXPECT_TRUE(WriteProfileStringA("Vantick", "hour", "8"));
        // Text flushes, so no write is pending when the next case puts its own file in place.
        EXPECT_EQ(Text(), c.after);
    }
}

TEST_F(ProfileTest, NumbersAsTheProfileReadsThem) {
    // Digits are read up to the first other character, after leading blanks and a sign. A key that
    // is present but has no number gives 0 and not the default of 100; a negative number gives 0
    // too, and one too large stops at the highest 32-bit signed value.
    const std::pair<const char*, UINT> cases[] = {
        {" 42 ", 42},
        {"7x", 7},
        {"abc", 0},
        {"", 0},
        {"-5", 0},
        {"+3", 3},
        {"99999999999", 2147483647},
    };
    for (auto [text, expected] : cases) {
        Put(QByteArray("[Vantick]\ntop=") + text + "\n");
        EXPECT_EQ(GetProfileIntA("Vantick", "top", 100), expected) << '"' << text << '"';
    }
}

TEST_F(ProfileTest, ABinaryOrMalformedFileGivesDefaultsAndIsNeverDestroyed) {
    // The literal is split because the E would otherwise be read as part of the hex escape. The
    // length is given because the zero bytes would end the text early; 40 stops after "=x", so the
    // last line has no end of its own.
    const QByteArray junk(
        "\x7f"
        "ELF\0\0\x01garbage\nno equals here\n[broken\n=x\n",
        40);
    Put(junk);
    EXPECT_EQ(GetProfileIntA("Vantick", "left", 220), 220u);
    EXPECT_TRUE(WriteProfileStringA("Vantick", "left", "10"));
    // The new section may only be added behind the old bytes.
    EXPECT_TRUE(Content().startsWith(junk));
    EXPECT_EQ(GetProfileIntA("Vantick", "left", 220), 10u);
}

TEST_F(ProfileTest, AFileThatCannotBeReadIsNotReplaced) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    Put("[Vantick]\nhour=0\n");
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    EXPECT_EQ(GetProfileIntA("Vantick", "hour", 1), 1u);
    // Refused at once and not at the flush: without the old content the other lines could not be
    // kept.
    EXPECT_FALSE(WriteProfileStringA("Vantick", "hour", "1"));
    // Readable again so that Text can open the file; its flush also shows that the refused write
    // left nothing behind.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(Text(), "[Vantick]\nhour=0\n");
}

// Opening a FIFO for reading would wait for a writer: the start would hang.
TEST_F(ProfileTest, WhatIsNoSettingsFileGivesDefaultsAndIsNeverReplaced) {
    QDir().mkpath(dir.filePath("config/vantick"));
    const std::string name = path.toStdString();
    const std::pair<const char*, std::function<bool()>> kinds[] = {
        {"directory", [&] { return mkdir(name.c_str(), 0700) == 0; }},
        {"fifo", [&] { return mkfifo(name.c_str(), 0600) == 0; }},
        {"file over 1 MiB",
         [&] {
             // The value near the top is well formed, so getting the default below shows that the
             // size alone rules the file out.
             Put("[Vantick]\ntop=5\n;" + QByteArray(1024 * 1024, 'x') + "\n");
             return true;
         }},
    };
    for (const auto& [kind, make] : kinds) {
        ASSERT_TRUE(make()) << kind;
        // stat looks at the path without opening it, which matters for the FIFO, where OnDisk
        // would block.
        struct stat before {};
        ASSERT_EQ(stat(name.c_str(), &before), 0);
        EXPECT_EQ(GetProfileIntA("Vantick", "top", 100), 100u) << kind;
        EXPECT_FALSE(WriteProfileStringA("Vantick", "top", "7")) << kind;
        EXPECT_TRUE(AfxFlushProfile()) << kind << ": nothing to write";
        struct stat after {};
        ASSERT_EQ(stat(name.c_str(), &after), 0) << kind;
        EXPECT_EQ(after.st_ino, before.st_ino) << kind;
        EXPECT_EQ(after.st_size, before.st_size) << kind;
        // Clears the name for the next kind, which is made at the same path.
        std::filesystem::remove_all(name);
    }
}

TEST_F(ProfileTest, TheWritesOfARunReachTheFileInOneReplaceAtTheFlush) {
    Put("; mine\n[Vantick]\nalarm=0\n");
    struct stat before {};
    ASSERT_EQ(stat(path.toLocal8Bit().constData(), &before), 0);
    const std::pair<const char*, const char*> writes[] = {
        {"hour", "1"},     {"quarter", "0"}, {"alarm", "1"},
        {"continue", "0"}, {"top", "474"},   {"left", "638"},
    };
    for (auto [key, value] : writes) {
        EXPECT_TRUE(WriteProfileStringA("Vantick", key, value));
        // Reads see the pending writes; 9999 is none of the values written, so a default cannot
        // pass for one.
        EXPECT_EQ(GetProfileIntA("Vantick", key, 9999), UINT(std::stoi(value))) << key;
    }
    struct stat meanwhile {};
    ASSERT_EQ(stat(path.toLocal8Bit().constData(), &meanwhile), 0);
    EXPECT_EQ(meanwhile.st_ino, before.st_ino) << "the file is not replaced before the flush";
    EXPECT_EQ(OnDisk(), "; mine\n[Vantick]\nalarm=0\n");

    // Another program's change in the meantime stays.
    Put("; mine\n[Vantick]\nalarm=0\n[Theirs]\nk=v\n");
    EXPECT_TRUE(AfxFlushProfile());
    // The pending values are merged into the file as it is at the flush: alarm changes on its own
    // line, the others follow in the order written, and the foreign section stays behind them.
    EXPECT_EQ(OnDisk(),
              "; mine\n[Vantick]\nalarm=1\nhour=1\nquarter=0\ncontinue=0\ntop=474\n"
              "left=638\n[Theirs]\nk=v\n");
    // Hidden files are listed too, since a leftover temporary file could have a name starting with
    // a dot.
    const QFileInfoList files = QDir(dir.filePath("config/vantick"))
                                    .entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    ASSERT_EQ(files.size(), 1) << "only the settings file: "
                               << files.last().fileName().toStdString();
    struct stat after {};
    ASSERT_EQ(stat(path.toLocal8Bit().constData(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not rewritten in place";
}

TEST_F(ProfileTest, WritesReachTheFileTheyWereWrittenForWhenThePathChanges) {
    EXPECT_TRUE(WriteProfileStringA("Vantick", "top", "5"));
    // No flush is called here: changing the path has to bring the pending write to the old file,
    // which the fixture's path still names.
    Services::SetProfilePath(dir.filePath("other/vantick.ini"));
    EXPECT_EQ(GetProfileIntA("Vantick", "top", 100), 100u) << "the other file has no key";
    EXPECT_EQ(OnDisk(), "[Vantick]\ntop=5\n");
}

// The run's settings are lost: the user is told where and why.
TEST_F(ProfileTest, ASaveThatFailsIsToldOnStandardError) {
    // Room for the name, none for its temporary's.
    path = dir.filePath("config/vantick/" + QString(250, 'n'));
    Services::SetProfilePath(path);
    // The write itself succeeds, as a missing file is no obstacle; the failure appears only when
    // the flush creates a file.
    ASSERT_TRUE(WriteProfileStringA("Vantick", "top", "5"));
    StderrCapture err;
    EXPECT_FALSE(AfxFlushProfile());
    EXPECT_EQ(err.Text().toStdString(),
              "vantick: could not save the settings to " + path.toStdString() + ": " +
                  std::strerror(ENAMETOOLONG) + "\n");
}

// The link is a dotfile manager's, into its repository; the repository's folders are not ours
// to make.
TEST_F(ProfileTest, ALinkedSettingsFileNotMadeYetIsWrittenThroughTheLink) {
    // The targets are relative to the link's folder, config/vantick, so "../../dots" is the dots
    // folder made below. The nowhere folder is not made, and that save has to fail.
    const std::pair<std::string, bool> targets[] = {
        {"../../dots/vantick.ini", true},
        {"../../nowhere/vantick.ini", false},
    };
    QDir().mkpath(dir.filePath("config/vantick"));
    QDir().mkpath(dir.filePath("dots"));
    const std::string link = path.toStdString();
    // The message names the link, which is the path the program was given, and not its target.
    const std::string failure = "vantick: could not save the settings to " + link + ": " +
                                std::strerror(ENOENT) + "\n";
    for (const auto& [target, saved] : targets) {
        // Removes the link and not what it points to; create_symlink would throw if the name were
        // still taken.
        std::filesystem::remove(link);
        std::filesystem::create_symlink(target, link);
        ASSERT_TRUE(WriteProfileStringA("Vantick", "top", "5")) << target;
        StderrCapture err;
        EXPECT_EQ(AfxFlushProfile(), saved) << target;
        EXPECT_EQ(err.Text().toStdString(), saved ? "" : failure) << target;
        std::error_code error;
        EXPECT_EQ(std::filesystem::read_symlink(link, error), target) << "still the link";
        EXPECT_EQ(OnDisk(), saved ? "[Vantick]\ntop=5\n" : "<none>") << target;
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("nowhere")));
}

TEST_F(ProfileTest, AVeryLongLineIsKeptWhole) {
    // The line is 200 KiB long but the file stays under the 1 MiB limit, so a reader with a fixed
    // line buffer would split it and fail here.
    const QByteArray longLine = "note=" + QByteArray(200 * 1024, 'x') + "\r\n";
    Put("[Other]\r\n" + longLine + "[Vantick]\r\ntop=7\r\n");
    EXPECT_EQ(GetProfileIntA("Vantick", "top", 100), 7u);
    EXPECT_TRUE(WriteProfileStringA("Vantick", "top", "8"));
    EXPECT_EQ(Content(), "[Other]\r\n" + longLine + "[Vantick]\r\ntop=8\r\n");
}

TEST(ProfilePathTest, FollowsXdgConfigHome) {
    // The variable belongs to the whole process, so it is put back at the end for the tests that
    // follow.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/somewhere");
    EXPECT_EQ(Services::ProfilePath(), "/tmp/somewhere/vantick/vantick.ini");
    qputenv("XDG_CONFIG_HOME", "");
    EXPECT_EQ(Services::ProfilePath(), QDir::homePath() + "/.config/vantick/vantick.ini");
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(Services::ProfilePath().toStdString(),
              (QDir::homePath() + "/.config/vantick/vantick.ini").toStdString())
        << "a relative path is ignored";
    // A null result means the variable was not set at all, which differs from being set to
    // nothing.
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

}  // namespace
