#include "Startup.h"

#include <fontconfig/fontconfig.h>

#include <QCoreApplication>
#include <cstdlib>
#include <thread>

namespace {

// Joined by the application's construction, or at exit when none was made (a failed start).
struct FontSetup {
    std::thread thread;
    ~FontSetup() { Finish(); }
    void Finish() {
        if (thread.joinable())
            thread.join();
    }
};

FontSetup& TheFontSetup() {
    static FontSetup setup;
    return setup;
}

void FinishFontSetup() {
    TheFontSetup().Finish();
}

}  // namespace

void AfxPrepareEnvironment() {
    // A 380 x 250 window gains nothing from shared-memory images, while each one costs a
    // round of X synchronisation: plain requests wake the program and the server less.
    setenv("QT_XCB_NO_MITSHM", "1", 0);
}

void AfxStartFontSetup() {
    FontSetup& setup = TheFontSetup();
    if (setup.thread.joinable())
        return;
    // fontconfig builds its configuration once per process; a second caller racing the first
    // would build another and throw it away. Qt's pre-routines run inside QCoreApplication's
    // constructor after the platform plugin has connected and before anything measures text.
    setup.thread = std::thread([] { FcInit(); });
    qAddPreRoutine(FinishFontSetup);
}
