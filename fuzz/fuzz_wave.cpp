// A sound file as a user may put one in the working directory: loaded from disk, played once
// and looped, then stopped, on the real SDL output.
#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>

#include "Scratch.h"
#include "sound/Wave.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // No sound device needed; the dummy driver still runs SDL's audio thread.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // As in the program: the output closes its device from a timer of the application.
    static int argc = 1;
    static char name[] = "fuzz_wave";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString path = ScratchPath("fuzz.WAV");
    WriteScratchFile(path, data, size);
    {
        CWave wave;
        const BOOL loaded = wave.Load(path.toStdString());
        const BOOL once = wave.Play(FALSE);
        if (once && !loaded)
            __builtin_trap();
        // Nothing but the loop flag differs, so the image decodes the same.
        if (wave.Play(TRUE) != once)
            __builtin_trap();
        wave.Stop();
    }
    QCoreApplication::processEvents();
    return 0;
}
