#include "WholeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

// A younger unlocked temporary may be one whose writer has made it and not yet locked it.
constexpr std::time_t kLeftoverAge = 60;

// ".NAME.vantick-" and six letters or digits, as mkstemp makes them.
std::string TemporaryPrefix(std::string_view name) {
    return "." + std::string(name) + ".vantick-";
}

bool IsTemporaryOf(std::string_view entry, std::string_view prefix) {
    if (entry.size() != prefix.size() + 6 || !entry.starts_with(prefix))
        return false;
    for (const char c : entry.substr(prefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// A writer holds a lock on its temporary file until the rename: an older file nobody locks is
// left from a write that was killed.
void RemoveLeftovers(const std::string& folder, const std::string& prefix) {
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir)) {
        if (!IsTemporaryOf(entry->d_name, prefix))
            continue;
        const int fd =
            openat(dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_mtime < std::time(nullptr) - kLeftoverAge && flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(dirfd(dir), entry->d_name, 0);
        close(fd);
    }
    closedir(dir);
}

// Each missing folder of the path, readable by the user alone; existing ones stay as they are.
bool MakeFolders(const std::string& folder) {
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (end == std::string::npos)
            return true;
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

// A name the sweep knows as a temporary's, for a file that had none.
std::string RandomTemporaryName(const std::string& prefix) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uint64_t bits = 0;
    if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) != sizeof bits)
        bits = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               (std::uint64_t(getpid()) << 40);
    std::string name = prefix;
    for (int i = 0; i < 6; ++i, bits /= 62) name += kLetters[bits % 62];
    return name;
}

// linkat finds an unnamed file by its descriptor only through /proc, without privileges.
bool Link(int fd, const std::string& folder, const std::string& prefix, std::string& temporary) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int tries = 0; tries < 100; ++tries) {
        temporary = folder + "/" + RandomTemporaryName(prefix);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    temporary.clear();
    return false;
}

// Keeps the errno of what failed for the caller.
void Discard(int fd, const std::string& temporary) {
    const int error = errno;
    close(fd);
    if (!temporary.empty())
        unlink(temporary.c_str());
    errno = error;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Where the kernel too gives up on a chain of links.
constexpr int kMostLinks = 40;

// The file a link points to is the one to replace: the link may be a dotfile manager's, made
// before its target. The target's folders are not made: they are the link's maker's, not ours.
// Empty, with errno set, when the link leads to no file to replace or make.
std::string FinalPath(const std::string& path) {
    std::string name = path;
    struct stat info {};
    int links = 0, found = 0;
    while ((found = lstat(name.c_str(), &info)) == 0 && S_ISLNK(info.st_mode)) {
        if (++links > kMostLinks) {
            errno = ELOOP;
            return {};
        }
        char text[PATH_MAX];
        const ssize_t n = readlink(name.c_str(), text, sizeof text);
        if (n < 0)
            return {};
        if (std::size_t(n) == sizeof text) {
            errno = ENAMETOOLONG;
            return {};
        }
        const std::string next(text, std::size_t(n));
        name = next.starts_with('/') ? next : FolderOf(name) + "/" + next;
    }
    if (links == 0)
        return path;
    if (found != 0 && errno != ENOENT)
        return {};
    char* folder = realpath(FolderOf(name).c_str(), nullptr);
    if (!folder)
        return {};
    std::string target = std::string(folder) + name.substr(name.rfind('/'));
    std::free(folder);
    return target;
}

}  // namespace

int OpenRegularFile(const char* path) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

FileBytes ReadSmallFile(const std::string& path, std::size_t limit) {
    const int fd = OpenRegularFile(path.c_str());
    if (fd < 0)
        return {errno == ENOENT ? FileBytes::Missing : FileBytes::Refused, {}};
    FileBytes file{FileBytes::Read, {}};
    // A file past the limit is refused as soon as the read passes it.
    char chunk[16 * 1024];
    while (file.status == FileBytes::Read) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || file.bytes.size() + std::size_t(n) > limit)
            file = {FileBytes::Refused, {}};
        else
            file.bytes.append(chunk, std::size_t(n));
    }
    close(fd);
    return file;
}

struct WholeFileSteps {
    static bool Sync(int fd, Durability durability) {
        if (durability == Durability::Unsynced)
            return true;
        ++WholeFileProbe::s_syncs;
        return fsync(fd) == 0;
    }

    static bool Fill(int fd, const struct stat* old, std::string_view bytes,
                     Durability durability) {
        return flock(fd, LOCK_EX) == 0 && (!old || fchmod(fd, old->st_mode & 07777) == 0) &&
               WriteAll(fd, bytes) && Sync(fd, durability);
    }

    // The bytes in a locked temporary beside the file, or -1. Another replace's sweep must
    // never find it unlocked: it is unnamed until locked and written where the file system
    // allows, otherwise named and locked at once, and the sweep spares young files.
    static int Temporary(const std::string& folder, const std::string& prefix,
                         const struct stat* old, std::string_view bytes, Durability durability,
                         std::string& temporary) {
        if (!WholeFileProbe::s_namedOnly) {
            const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
            if (fd >= 0 && Fill(fd, old, bytes, durability) && Link(fd, folder, prefix, temporary))
                return fd;
            if (fd >= 0)
                Discard(fd, temporary);
        }
        temporary = folder + "/" + prefix + "XXXXXX";
        const int fd = mkostemp(temporary.data(), O_CLOEXEC);
        if (fd >= 0 && Fill(fd, old, bytes, durability))
            return fd;
        if (fd >= 0)
            Discard(fd, temporary);
        return -1;
    }
};

bool ReplaceFile(const std::string& path, std::string_view bytes, Durability durability) {
    const std::string target = FinalPath(path);
    if (target.empty())
        return false;
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
    const std::string prefix = TemporaryPrefix(target.substr(slash + 1));
    if (!MakeFolders(folder))
        return false;
    RemoveLeftovers(folder, prefix);

    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    std::string temporary;
    const int fd = WholeFileSteps::Temporary(folder, prefix, exists ? &old : nullptr, bytes,
                                             durability, temporary);
    if (fd < 0)
        return false;
    // Renamed while still locked, so that no other replace takes it for a leftover.
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        Discard(fd, temporary);
        return false;
    }
    close(fd);
    // The rename itself is on the disk only once the folder is.
    if (const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        WholeFileSteps::Sync(dir, durability);
        close(dir);
    }
    return true;
}
