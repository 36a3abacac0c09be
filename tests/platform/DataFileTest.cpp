/*
 * Checks the search for a data file: the name is tried in a list of folders, the first one that
 * has it wins, and the bare name comes back if none does. A second test pins the default list and
 * its order.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/DataFile.h"

namespace fs = std::filesystem;

namespace {

// The values index the folders vector, so they must keep the order in which the test creates the
// folders. kNone lies outside it and is tested for before indexing.
enum Folder { kCwd, kExe, kData, kNone };

struct FindCase {
    const char* test;
    std::vector<Folder> having;
    Folder found;
};

// The test framework finds this by argument lookup and prints the case's name in place of its raw
// bytes.
void PrintTo(const FindCase& c, std::ostream* out) {
    *out << c.test;
}

class FindDataFile : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindDataFile, TakesTheFirstFolderThatHasTheName) {
    const FindCase& c = GetParam();
    QTemporaryDir root;
    std::vector<std::string> folders;
    for (const char* name : {"cwd", "exe", "data"}) {
        folders.push_back(root.filePath(name).toStdString());
        fs::create_directory(folders.back());
    }
    for (Folder f : c.having) std::ofstream(fs::path(folders[f]) / "time.WAV") << "RIFF";

    const CString found = AfxFindDataFile("time.WAV", folders);
    EXPECT_EQ(found.str(),
              c.found == kNone ? "time.WAV" : (fs::path(folders[c.found]) / "time.WAV").string());
}

const FindCase kFindCases[] = {
    {"CwdWinsOverAll", {kCwd, kExe, kData}, kCwd},
    {"CwdWinsOverData", {kCwd, kData}, kCwd},
    {"BesideTheExeWinsOverData", {kExe, kData}, kExe},
    {"DataDirLast", {kData}, kData},
    {"NoneGivesTheBareName", {}, kNone},
};

INSTANTIATE_TEST_SUITE_P(Order, FindDataFile, ::testing::ValuesIn(kFindCases),
                         [](const auto& info) { return std::string(info.param.test); });

TEST(DataFoldersTest, CwdThenBesideTheExecutableThenTheDataDirectory) {
    // The paths are compared as strings, so the expected data directory is normalised too.
    const fs::path exeDir = QCoreApplication::applicationDirPath().toStdString();
    const std::vector<std::string> expected = {
        fs::current_path().string(), exeDir.string(),
        (exeDir / VANTICK_DATA_DIR_FROM_BIN).lexically_normal().string()};
    EXPECT_EQ(AfxDataFolders(), expected);
}

}  // namespace
