/*
 * Installs an empty error handler in alsa-lib, found at run time, and leaves things alone where
 * the library or function is absent.
 */
#include "AlsaQuiet.h"

#include <dlfcn.h>

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa)
        return;
    using Handler = decltype(&IgnoreAlsaError);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&IgnoreAlsaError);
}
