#pragma once

#include "Types.h"

constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_MEMORY = 0x0004;
constexpr DWORD SND_LOOP = 0x0008;

// Plays a complete WAVE file image from memory (SND_MEMORY), once or looped, replacing the
// sound playing now; a null sound stops it and returns once it has stopped. The image must
// stay valid until the sound is stopped.
BOOL PlaySoundA(const void* sound, void* module, DWORD flags);
