#pragma once

// The UTC time of day in tenths of a second, 0 to 863999.
int TimeOfDayTenths();
