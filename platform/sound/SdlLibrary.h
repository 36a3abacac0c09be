#pragma once

#include <SDL.h>

// Private: SDL and the sound servers' client libraries it brings are loaded on the first play:
// they are a good part of the start-up time and of the memory of a clock that may never sound.
#define VANTICK_SDL_FUNCTIONS(X)                                                \
    X(SDL_SetHintWithPriority)                                                  \
    X(SDL_InitSubSystem)                                                        \
    X(SDL_QuitSubSystem)                                                        \
    X(SDL_OpenAudioDevice)                                                      \
    X(SDL_CloseAudioDevice)                                                     \
    X(SDL_PauseAudioDevice)                                                     \
    X(SDL_GetAudioDeviceStatus)                                                 \
    X(SDL_LockAudioDevice)                                                      \
    X(SDL_UnlockAudioDevice)                                                    \
    X(SDL_RWFromConstMem) X(SDL_LoadWAV_RW) X(SDL_FreeWAV) X(SDL_BuildAudioCVT) \
        X(SDL_ConvertAudio) X(SDL_TLSCleanup)

struct SdlLibrary {
#define VANTICK_SDL_POINTER(f) decltype(&::f) f = nullptr;
    VANTICK_SDL_FUNCTIONS(VANTICK_SDL_POINTER)
#undef VANTICK_SDL_POINTER
};

// Null when the library or one of its functions is missing: then nothing sounds.
const SdlLibrary* Sdl();
