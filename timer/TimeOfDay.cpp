/*
 * Converts the system's UTC time to tenths, dropping the remaining milliseconds.
 */
#include "TimeOfDay.h"

#include "platform/Time.h"

int TimeOfDayTenths() {
    SYSTEMTIME t;
    GetSystemTime(&t);
    return ((t.wHour * 60 + t.wMinute) * 60 + t.wSecond) * 10 + t.wMilliseconds / 100;
}
