/*
 * Loads SDL once, on the first call, and hands out its function table; a failure is remembered
 * too, so later calls return null without trying again.
 */
#include "SdlLibrary.h"

#include <dlfcn.h>

const SdlLibrary* Sdl() {
    static const SdlLibrary* const library = []() -> const SdlLibrary* {
        void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return nullptr;
        static SdlLibrary functions;
        bool complete = true;
// After one missing symbol the && skips the remaining lookups.
#define VANTICK_SDL_RESOLVE(f) \
    complete = complete && (functions.f = reinterpret_cast<decltype(&::f)>(dlsym(handle, #f)));
        VANTICK_SDL_FUNCTIONS(VANTICK_SDL_RESOLVE)
#undef VANTICK_SDL_RESOLVE
        return complete ? &functions : nullptr;
    }();
    return library;
}
