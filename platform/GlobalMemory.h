#pragma once

#include <cstddef>

#include "Types.h"

using HGLOBAL = void*;
constexpr UINT GMEM_FIXED = 0x0000;

// Memory blocks: a fixed block's handle is its address.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);
