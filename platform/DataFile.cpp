/*
 * Builds the list of folders to search and returns the first existing path for a name. Filesystem
 * errors go into an error_code instead of being thrown: a folder that cannot be determined is left
 * out.
 */
#include "DataFile.h"

#include <filesystem>

std::vector<std::string> AfxDataFolders() {
    namespace fs = std::filesystem;
    std::vector<std::string> folders;
    std::error_code error;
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
        // An error here reads as absent, and the search moves on.
        if (std::filesystem::exists(path, error))
            return path.string();
    }
    return name;
}
