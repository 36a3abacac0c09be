#include "Sound.h"

#include "Services.h"

BOOL PlaySoundA(const void* sound, void*, DWORD flags) {
    if (!sound) {
        Services::SoundOutput().Stop();
        return TRUE;
    }
    if (!(flags & SND_MEMORY))
        return FALSE;  // the program plays only images it holds
    return Services::SoundOutput().Play(sound, (flags & SND_LOOP) != 0) ? TRUE : FALSE;
}
