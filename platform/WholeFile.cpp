#include "WholeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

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

// A writer holds a lock on its temporary file until the rename: a file nobody locks is left
// from a write that was killed.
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
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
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

// The file a link points to is the one to replace: the link may be a dotfile manager's.
std::string FinalPath(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return path;
    std::string target = resolved;
    std::free(resolved);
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

bool ReplaceFile(const std::string& path, std::string_view bytes) {
    const std::string target = FinalPath(path);
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
    const std::string prefix = TemporaryPrefix(target.substr(slash + 1));
    if (!MakeFolders(folder))
        return false;
    RemoveLeftovers(folder, prefix);

    std::string temporary = folder + "/" + prefix + "XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat old {};
    // Renamed while still locked, so that no other replace takes it for a leftover.
    const bool done = flock(fd, LOCK_EX) == 0 &&
                      (stat(target.c_str(), &old) != 0 || fchmod(fd, old.st_mode & 07777) == 0) &&
                      WriteAll(fd, bytes) && fsync(fd) == 0 &&
                      rename(temporary.c_str(), target.c_str()) == 0;
    close(fd);
    if (!done) {
        unlink(temporary.c_str());
        return false;
    }
    // The rename itself is on the disk only once the folder is.
    if (const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}
