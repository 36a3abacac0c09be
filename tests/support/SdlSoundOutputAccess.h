#pragma once

// What the program never changes on its sound output, for the tests and the bench: not part
// of SdlSoundOutput's interface.

#include "platform/SdlSoundOutput.h"

struct SdlSoundOutputAccess {
    // How long the device stays open with nothing to play (the program's: 2 s).
    static void SetQuietTime(SdlSoundOutput& output, int ms) { output.m_quietMs = ms; }
};
