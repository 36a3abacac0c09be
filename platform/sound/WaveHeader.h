#pragma once

#include <cstddef>

// Private: what a WAVE image's header alone tells, before anything is decoded.

// The whole image's length as its RIFF header claims it, or 0. Only the claimed bytes are
// the caller's; the magic is compared a byte at a time, so a buffer shorter than it is read
// no further than its first byte that differs.
std::size_t WaveImageLength(const unsigned char* p);

// Whether the image can sound, so that a play can report at once: every chunk lies within
// the image (a last odd chunk may lack its pad byte), so no chunk size makes the decoder
// reach past the end or allocate for data that is not there; a format chunk before the data
// names an encoding SDL decodes, at a rate sounds are made at. What only the decoder finds (a
// broken ADPCM block layout) plays nothing later.
bool WavePlayable(const unsigned char* p, std::size_t length);
