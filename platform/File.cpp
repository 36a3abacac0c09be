#include "File.h"

#include <sys/stat.h>
#include <unistd.h>

#include "WholeFile.h"

BOOL CFile::Open(const char* path, UINT, void*) {
    Close();
    if (!path)
        return FALSE;
    // Only regular files: a directory, a FIFO or a device under a sound's name is no sound.
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return FALSE;
    if (!(m_file = fdopen(fd, "rb"))) {
        close(fd);
        return FALSE;
    }
    return TRUE;
}

unsigned long long CFile::GetLength() const {
    struct stat info {};
    if (!m_file || fstat(fileno(m_file), &info) != 0)
        return 0;
    return (unsigned long long)info.st_size;
}

UINT CFile::Read(void* buffer, UINT count) {
    return m_file ? UINT(std::fread(buffer, 1, count, m_file)) : 0;
}

void CFile::Close() {
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}
