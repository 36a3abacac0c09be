#pragma once

// Private: alsa-lib, which SDL tries when there is no sound server, reports a machine without
// a sound card on stderr; for us that is no error. Call before SDL's audio starts; the library
// stays loaded with its handler.
void QuietAlsa();
