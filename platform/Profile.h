#pragma once

#include "Types.h"

// The user's profile of settings: an INI file, $XDG_CONFIG_HOME/vantick/vantick.ini (or
// ~/.config/vantick/vantick.ini). Section and key names compare without case.

// The key's value as a whole number: leading blanks and digits count, anything else ends it;
// a text without digits is 0, a negative number 0. The default when the key is missing or the
// file cannot be read.
UINT GetProfileIntA(const char* section, const char* key, int defaultValue);

// Sets the key's text, creating the section, the key, the file and its folder as needed.
// Every other line stays as it was; the file is replaced atomically. FALSE when nothing was
// written (a file that exists but cannot be read is never replaced).
BOOL WriteProfileStringA(const char* section, const char* key, const char* value);
