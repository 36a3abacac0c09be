#pragma once

#include "Types.h"

// The user's profile of settings: an INI file, $XDG_CONFIG_HOME/vantick/vantick.ini (or
// ~/.config/vantick/vantick.ini). Section and key names compare without case.

// The key's value as a whole number: leading blanks and digits count, anything else ends it;
// a text without digits is 0, a negative number 0. The default when the key is missing or the
// file cannot be read. Keys written and not yet flushed read as written.
UINT GetProfileIntA(const char* section, const char* key, int defaultValue);

// Sets the key's text, creating the section, the key, the file and its folder as needed.
// Every other line stays as it was. The write waits in memory for AfxFlushProfile, so that
// the keys of a run reach the file together. FALSE when it will not be written (a file that
// exists but cannot be read, or is larger than a settings file can be, is never replaced).
BOOL WriteProfileStringA(const char* section, const char* key, const char* value);

// Puts the writes since the last flush into the file, in one atomic replace, as the separate
// writes would have left it. The layer calls it when the main window is gone, whichever way
// the program ends; a change of the profile's path flushes first. FALSE when the file was not
// replaced: the writes are dropped all the same.
BOOL AfxFlushProfile();
