#pragma once

#include "Types.h"

// A loaded icon resource; the layer owns it for the life of the process.
struct IconResource {
    UINT id;
};
using HICON = const IconResource*;
