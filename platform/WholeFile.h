#pragma once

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

// Gives the file the bytes in one step, so that a reader sees the old or the new content and
// never a part: a temporary file beside it, written, synced and renamed over it. Missing
// folders are created, private to the user; an existing file keeps its mode, a symbolic link
// stays a link and its target is replaced. Temporary files that an interrupted replace of
// the same file left are removed first. False when the file was not replaced.
bool ReplaceFile(const std::string& path, std::string_view bytes);
