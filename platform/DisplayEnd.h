#pragma once

// Private: the end of the display's connection, caught where the toolkit ends the program
// (X11's exit(), Wayland's last warning before _exit()), so that the main window's settings
// are written as at any other end.
#include <atomic>

class QString;

struct TestAccess;

namespace DisplayEnd {

// Before the toolkit starts: its fatal messages become one plain line and status 1
// (DisplayMessages.cpp).
void InstallMessages();
// Each of the toolkit's warnings: where the connection is in error, Wayland's last word before
// Qt ends the program, and the last moment to save.
void HearWarning(const QString& message);
// The toolkit is connected: from now on a lost display saves and ends the program.
void Opened();
// The display is gone and the program is saving: nothing is sent to the display any more,
// since Qt may end the program on the first failed request.
bool Lost();
// The program ends on its own and has written its settings: a loss now only ends it.
void Closing();

[[noreturn]] void EndWithout(const char* detail);

// Whether a Qt of this version, told the environment's QT_WAYLAND_RECONNECT, connects again
// after the compositor went with this errno instead of ending the program.
bool QtReconnects(const char* qtVersion, const char* reconnect, int error);

class Connection {
public:
    // The display connection's error state (an errno or xcb's code), 0 while it works.
    static int Error();

private:
    friend struct ::TestAccess;
    static std::atomic<int> s_testError;  // where no X11 or Wayland connection is
};

}  // namespace DisplayEnd
