/*
 * Owns one stdio stream for reading; copying is deleted because two owners would close the same
 * stream, and the destructor closes it.
 */
#pragma once

#include <cstdio>

#include "Types.h"

// A file read whole by the program.
class CFile {
public:
    enum OpenFlags : UINT { modeRead = 0 };

    CFile() = default;
    ~CFile() { Close(); }
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    BOOL Open(const char* path, UINT flags, void* error = nullptr);
    unsigned long long GetLength() const;
    UINT Read(void* buffer, UINT count);
    void Close();

private:
    std::FILE* m_file = nullptr;
};
