/*
 * Reads regular files through stdio, finds data files in a list of folders, and provides global
 * memory blocks on top of malloc. AfxDataFolders makes a folder list of the kind AfxFindDataFile
 * searches, in order of preference.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "File.h"
#include "GlobalMemory.h"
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
        // fdopen takes over the descriptor only when it succeeds.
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

std::vector<std::string> AfxDataFolders() {
    namespace fs = std::filesystem;
    std::vector<std::string> folders;
    std::error_code error;
    // The working directory comes first, so a file there wins over one beside the executable. A
    // folder that cannot be determined is left out.
    if (const fs::path cwd = fs::current_path(error); !error)
        folders.push_back(cwd.string());
    if (const fs::path exe = fs::read_symlink("/proc/self/exe", error); !error) {
        folders.push_back(exe.parent_path().string());
        folders.push_back(
            (exe.parent_path() / VANTICK_DATA_DIR_FROM_BIN).lexically_normal().string());
    }
    return folders;
}

CString AfxFindDataFile(const char* name, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        std::error_code error;
        if (std::filesystem::exists(path, error))
            return path.string();
    }
    // Not found: the bare name goes back, so the caller's own open reports the failure.
    return name;
}

HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
    // malloc(0) may return null, which would look like a failed allocation.
    return std::malloc(bytes ? bytes : 1);
}
void* GlobalLock(HGLOBAL block) {
    // The handle is the block's address itself, so locking and unlocking have nothing to do.
    return block;
}
BOOL GlobalUnlock(HGLOBAL) {
    return FALSE;
}
HGLOBAL GlobalFree(HGLOBAL block) {
    std::free(block);
    return nullptr;
}
