#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/SystemClock.h"

namespace {

bool WriteProcFile(const char* path, const std::string& text) {
    FILE* file = std::fopen(path, "w");
    if (!file)
        return false;
    const bool written = std::fputs(text.c_str(), file) >= 0;
    return std::fclose(file) == 0 && written;
}

// 0, or the error with which the machine refuses this process mounts of its own. As root a
// mount namespace will do; a developer's account needs a user namespace around it, which a
// single-threaded process (a forked one) may make.
int MakeMountsPrivate() {
    if (unshare(CLONE_NEWNS) != 0) {
        if (errno != EPERM)
            return errno;
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return errno;
        WriteProcFile("/proc/self/setgroups", "deny");
        WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
        WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    // The kernel ignores the type of these mounts; valgrind reads it all the same.
    return mount("none", "/", "none", MS_REC | MS_PRIVATE, nullptr) != 0 ? errno : 0;
}

void SystemZone(const QByteArray& file) {
    if (mount(file.constData(), "/etc/localtime", "none", MS_BIND, nullptr) != 0) {
        std::perror("mount");
        std::_Exit(2);
    }
}

void SetTz(const char* value) {
    if (value)
        setenv("TZ", value, 1);
    else
        unsetenv("TZ");
}

class SystemClockZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        const pid_t probe = fork();
        if (probe == 0)
            std::_Exit(MakeMountsPrivate());
        int status = 0;
        ASSERT_EQ(waitpid(probe, &status, 0), probe);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) != 0)
            GTEST_SKIP() << "the machine refuses a mount namespace: "
                         << std::strerror(WEXITSTATUS(status));
        // Copies: /etc/localtime may be a link to one of the originals, which a mount over it
        // would hide.
        ASSERT_TRUE(dir.isValid());
        for (const char* zone : {"America/New_York", "Asia/Tokyo"})
            ASSERT_TRUE(QFile::copy(QString("/usr/share/zoneinfo/") + zone, Zone(zone))) << zone;
    }
    QString Zone(const char* name) const { return dir.filePath(QString(name).replace('/', '_')); }

    QTemporaryDir dir;
};

// Only inside the child's own mount namespace: the machine's /etc/localtime stays as it is.
TEST_F(SystemClockZoneTest, FollowsTheSystemZoneFileUnlessTzIsSet) {
    constexpr std::time_t kNoon = 1800014400;  // 2027-01-15 12:00 UTC, winter in New York
    constexpr long kNewYork = -5 * 3600, kTokyo = 9 * 3600, kTz = 3 * 3600;
    struct Case {
        const char* tzAtStart;
        const char* tzLater;
        long first, second;
    };
    const Case cases[] = {
        {nullptr, nullptr, kNewYork, kTokyo},
        {"XYZ-3", "Asia/Tokyo", kTz, kTz},
        {"XYZ-3", nullptr, kTz, kTz},                 // held by the TZ of the start
        {nullptr, "Asia/Tokyo", kNewYork, kNewYork},  // nor by one set later
    };
    const QByteArray newYork = Zone("America/New_York").toLocal8Bit();
    const QByteArray tokyo = Zone("Asia/Tokyo").toLocal8Bit();
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                if (MakeMountsPrivate() != 0)
                    std::_Exit(2);
                SystemZone(newYork);
                SetTz("ABC+1");  // a zone the process had before, as another test may leave it
                tzset();
                SetTz(c.tzAtStart);
                const SystemClock clock;
                const long first = clock.LocalTime(kNoon).tm_gmtoff;
                SystemZone(tokyo);
                SetTz(c.tzLater);
                const long second = clock.LocalTime(kNoon + 1).tm_gmtoff;
                std::fprintf(stderr, "offsets %ld then %ld\n", first, second);
                std::_Exit(first == c.first && second == c.second ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << "TZ at the start " << (c.tzAtStart ? c.tzAtStart : "unset") << ", then "
            << (c.tzLater ? c.tzLater : "unset") << "; expected offsets " << c.first << " then "
            << c.second;
    }
}

}  // namespace
