/*
 * Starts the program, or answers a query and ends. main handles --help and --version first and
 * returns 0 without touching the environment, the font setup or the application. Otherwise it
 * prepares the environment, starts the font setup and hands over to AfxWinMain, whose result
 * becomes the exit status.
 */
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/DataFile.h"
#include "platform/Startup.h"
#include "platform/WinApp.h"

namespace {

void PrintHelp() {
    std::printf(
        "Usage: vantick [--help | --version]\n"
        "Vantick: a clock, stopwatch and countdown timer in amber LED digits.\n"
        "\n"
        "  --help     print this text and exit\n"
        "  --version  print the version and exit\n"
        "\n"
        "Settings: $XDG_CONFIG_HOME/vantick/vantick.ini (~/.config/vantick/vantick.ini\n"
        "when XDG_CONFIG_HOME is unset).\n"
        "Sounds: time.WAV (the chime) and alarm.WAV (the alarm), each from the first of\n"
        "these folders that has it (the working directory, beside the program, the\n"
        "installed share/vantick):\n");
    for (const std::string& folder : AfxDataFolders()) std::printf("  %s\n", folder.c_str());
}

// Answered before anything of Qt, so that they need no display.
bool AnswerQuery(int argc, char** argv) {
    // The first known option wins and other arguments are passed over: with --help --version, just
    // the help is printed.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version") {
            std::printf("vantick %s\n", VANTICK_VERSION);
            return true;
        }
        if (arg == "--help") {
            PrintHelp();
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (AnswerQuery(argc, argv))
        return 0;
    AfxPrepareEnvironment();
    AfxStartFontSetup();
    return AfxWinMain(argc, argv);
}
