#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/Profile.h"
#include "platform/Services.h"

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("config/vantick/vantick.ini");
        Services::SetProfilePath(path);
    }
    void TearDown() override { Services::SetProfilePath(QString()); }
    void Put(const QByteArray& bytes) {
        QDir().mkpath(dir.filePath("config/vantick"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray Content() {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    std::string Text() { return Content().toStdString(); }
    QTemporaryDir dir;
    QString path;
};

TEST_F(ProfileTest, AMissingFileGivesDefaultsAndTheFirstWriteCreatesFolderAndFile) {
    EXPECT_EQ(GetProfileIntA("Vantick", "top", 100), 100u);
    EXPECT_TRUE(WriteProfileStringA("Vantick", "hour", "1"));
    EXPECT_TRUE(WriteProfileStringA("Vantick", "quarter", "0"));
    EXPECT_EQ(Text(), "[Vantick]\nhour=1\nquarter=0\n");
    EXPECT_EQ(GetProfileIntA("Vantick", "hour", 7), 1u);
    EXPECT_EQ(QDir(dir.filePath("config/vantick")).entryList(QDir::Files).size(), 1)
        << "no temporary file left behind";
}

TEST_F(ProfileTest, AWriteReplacesOnlyItsValueAndKeepsEveryOtherLine) {
    Put("; mine\r\n[Other]\r\nhour=5\r\n\r\n[VANTICK]\r\n  Hour = 0\r\nx=y\r\n# note\r\n");
    EXPECT_EQ(GetProfileIntA("vantick", "HOUR", 1), 0u) << "names compare without case";
    EXPECT_TRUE(WriteProfileStringA("Vantick", "hour", "1"));
    EXPECT_TRUE(WriteProfileStringA("Vantick", "top", "100"));
    EXPECT_TRUE(WriteProfileStringA("New", "k", "v"));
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
    const Case cases[] = {
        {"\t[Vantick]\n\thour=5\n", "\t[Vantick]\n\thour=8\n"},
        {"[Vantick]\nhour\t=\t5\t\n", "[Vantick]\nhour\t=8\n"},
        {"[Vantick]\nhour=5\nhour=6\n", "[Vantick]\nhour=8\nhour=6\n"},
    };
    for (const Case& c : cases) {
        Put(c.before);
        EXPECT_EQ(GetProfileIntA("Vantick", "hour", 7), 5u) << ::testing::PrintToString(c.before);
        EXPECT_TRUE(WriteProfileStringA("Vantick", "hour", "8"));
        EXPECT_EQ(Text(), c.after);
    }
}

TEST_F(ProfileTest, NumbersAsTheProfileReadsThem) {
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
    const QByteArray junk(
        "\x7f"
        "ELF\0\0\x01garbage\nno equals here\n[broken\n=x\n",
        40);
    Put(junk);
    EXPECT_EQ(GetProfileIntA("Vantick", "left", 220), 220u);
    EXPECT_TRUE(WriteProfileStringA("Vantick", "left", "10"));
    EXPECT_TRUE(Content().startsWith(junk));
    EXPECT_EQ(GetProfileIntA("Vantick", "left", 220), 10u);
}

TEST_F(ProfileTest, AFileThatCannotBeReadIsNotReplaced) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    Put("[Vantick]\nhour=0\n");
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    EXPECT_EQ(GetProfileIntA("Vantick", "hour", 1), 1u);
    EXPECT_FALSE(WriteProfileStringA("Vantick", "hour", "1"));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(Text(), "[Vantick]\nhour=0\n");
}

// Opening a FIFO for reading would wait for a writer: the start would hang.
TEST_F(ProfileTest, ADirectoryOrFifoWhereTheFileShouldBeGivesDefaultsAndStays) {
    QDir().mkpath(dir.filePath("config/vantick"));
    for (const char* kind : {"directory", "fifo"}) {
        const bool made = kind == std::string("directory")
                              ? QDir().mkdir(path)
                              : mkfifo(path.toLocal8Bit().constData(), 0600) == 0;
        ASSERT_TRUE(made) << kind;
        EXPECT_EQ(GetProfileIntA("Vantick", "top", 100), 100u) << kind;
        EXPECT_FALSE(WriteProfileStringA("Vantick", "top", "5")) << kind;
        const QFileInfo still(path);
        EXPECT_TRUE(kind == std::string("directory") ? still.isDir() : !still.isFile()) << kind;
        QDir().rmdir(path);
        QFile::remove(path);
    }
}

TEST_F(ProfileTest, AVeryLongLineIsKeptWhole) {
    const QByteArray longLine = "note=" + QByteArray(200 * 1024, 'x') + "\r\n";
    Put("[Other]\r\n" + longLine + "[Vantick]\r\ntop=7\r\n");
    EXPECT_EQ(GetProfileIntA("Vantick", "top", 100), 7u);
    EXPECT_TRUE(WriteProfileStringA("Vantick", "top", "8"));
    EXPECT_EQ(Content(), "[Other]\r\n" + longLine + "[Vantick]\r\ntop=8\r\n");
}

TEST(ProfilePathTest, FollowsXdgConfigHome) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/somewhere");
    EXPECT_EQ(Services::ProfilePath(), "/tmp/somewhere/vantick/vantick.ini");
    qputenv("XDG_CONFIG_HOME", "");
    EXPECT_EQ(Services::ProfilePath(), QDir::homePath() + "/.config/vantick/vantick.ini");
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(Services::ProfilePath().toStdString(),
              (QDir::homePath() + "/.config/vantick/vantick.ini").toStdString())
        << "a relative path is ignored";
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

}  // namespace
