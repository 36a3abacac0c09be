#pragma once

#include "platform/Types.h"

// The timer's stamps: tenths of a second since boot, truncated. Unlike the time of day they
// never wrap at midnight, never follow a change of the wall clock, and count through a suspend.
LONGLONG StampTenths();
