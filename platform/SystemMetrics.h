#pragma once

#include "Types.h"

// Screen metrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
// The primary screen's width or height in pixels, from the screen service; 0 otherwise.
int GetSystemMetrics(int index);
// The primary screen's top-left in the coordinates of window positions: on X11 it need not be
// 0, 0. FALSE where the desktop alone places windows (Wayland): positions relate to no screen.
BOOL AfxGetPrimaryScreenOrigin(CPoint* origin);
