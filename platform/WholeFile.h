#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

// Files the program reads or writes whole: its settings, its start-up cache, its sounds.

// A read-only descriptor of a regular file (close-on-exec, blocking), or -1 with errno set:
// ENOENT when nothing has the name. Anything else under the name (a FIFO, a directory, a
// device) is refused without waiting for it. Symbolic links are followed.
int OpenRegularFile(const char* path);

struct FileBytes {
    enum Status { Read, Missing, Refused };
    Status status = Missing;
    std::string bytes;  // the content when Read
};

// The whole content of a regular file of at most `limit` bytes. Refused: the name holds
// something else, a larger file, or one that cannot be read.
FileBytes ReadSmallFile(const std::string& path, std::size_t limit);

// Whether a replace must be on the disk when it returns. A file whose loss costs only time
// (a cache) skips the syncs, which can take long on a busy disk.
enum class Durability { Synced, Unsynced };

// Gives the file the bytes in one step, so that a reader sees the old or the new content and
// never a part: a temporary file beside it, written, synced, given a temporary name and
// renamed over it. The temporary is locked before anyone can find it: unnamed until written
// where the file system allows, otherwise named and locked at once. Missing folders are
// created, private to the user; an existing file keeps its mode. A symbolic link stays a link
// and its target is replaced, or made as a new file where it is missing, but never the
// target's folders: a replace through a link into a missing folder fails. Unlocked temporaries
// of the same file older than a minute, left by an interrupted replace, are removed first.
// False, with errno set, when the file was not replaced.
bool ReplaceFile(const std::string& path, std::string_view bytes,
                 Durability durability = Durability::Synced);

// What the tests read or set of the replaces.
class WholeFileProbe {
    friend struct TestAccess;
    friend struct WholeFileSteps;
    static inline std::atomic<int> s_syncs{0};
    // As on a file system without unnamed files.
    static inline std::atomic<bool> s_namedOnly{false};
};
