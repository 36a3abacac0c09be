/*
 * Serves the global memory calls from the C heap, with the pointer itself as the handle.
 */
#include "GlobalMemory.h"

#include <cstdlib>

HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
    // malloc(0) may return null, which would look like a failure.
    return std::malloc(bytes ? bytes : 1);
}
void* GlobalLock(HGLOBAL block) {
    return block;
}
BOOL GlobalUnlock(HGLOBAL) {
    return FALSE;
}
HGLOBAL GlobalFree(HGLOBAL block) {
    std::free(block);
    return nullptr;
}
