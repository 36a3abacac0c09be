#pragma once

#include <string>
#include <vector>

#include "String.h"

// Where the program's own files are looked for, in order: the working directory (a user's
// own files win), beside the executable, the data directory of an install of the executable.
std::vector<std::string> AfxDataFolders();

// The first folder's path of the name, by presence alone (opening could block); the bare name
// when no folder has it.
CString AfxFindDataFile(const char* name,
                        const std::vector<std::string>& folders = AfxDataFolders());
