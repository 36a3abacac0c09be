#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "String.h"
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

// Where the program's own files are looked for, in order: the working directory (a user's
// own files win), beside the executable, the data directory of an install of the executable.
std::vector<std::string> AfxDataFolders();

// The first folder's path of the name, by presence alone (opening could block); the bare name
// when no folder has it.
CString AfxFindDataFile(const char* name,
                        const std::vector<std::string>& folders = AfxDataFolders());
