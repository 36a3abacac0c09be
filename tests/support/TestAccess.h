#pragma once

// What only the tests (and the bench) read or set of the layer's objects, kept out of the
// headers the program sees.

#include "platform/Dialog.h"
#include "platform/SdlSoundOutput.h"
#include "platform/TickSource.h"

struct TestAccess {
    // True while a modal loop runs that nothing has asked to end.
    static bool IsInModalLoop(const CDialog& dialog) { return dialog.m_loop && !dialog.m_ended; }
    // Lattice ticks delivered by this source.
    static long long Delivered(const TickSource& source) { return source.m_delivered; }
    // How long the device stays open with nothing to play (the program's: 2 s).
    static void SetQuietTime(SdlSoundOutput& output, int ms) { output.m_quietMs = ms; }
};
