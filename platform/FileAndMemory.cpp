#include <sys/stat.h>

#include <cstdlib>

#include "File.h"
#include "GlobalMemory.h"

BOOL CFile::Open(const char* path, UINT, void*) {
    Close();
    m_file = path ? std::fopen(path, "rb") : nullptr;
    struct stat info {};
    // Only regular files: a directory or a FIFO under a sound's name is no sound.
    if (m_file && (fstat(fileno(m_file), &info) != 0 || !S_ISREG(info.st_mode)))
        Close();
    return m_file ? TRUE : FALSE;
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

HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
    return std::malloc(bytes ? bytes : 1);
}
void* GlobalLock(HGLOBAL block) {
    return block;
}
BOOL GlobalUnlock(HGLOBAL) {
    return FALSE;
}
HGLOBAL GlobalFree(HGLOBAL block) {
    std::free(block);
    return nullptr;
}
