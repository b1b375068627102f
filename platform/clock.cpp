/*
 * Wraps the clock: the C library's time in seconds, and the UTC date with the minute and second
 * dropped.
 */
#include "platform/clock.h"

#include <ctime>

int64_t ReadClock() { return static_cast<int64_t>(std::time(nullptr)); }

void GetUtcDate(int32_t* year, int32_t* month, int32_t* day, int32_t* hour) {
  int32_t minute, second;
  GetUtcDateTime(year, month, day, hour, &minute, &second);
}

void ReadUtcDateTime(int32_t* year, int32_t* month, int32_t* day, int32_t* hour, int32_t* minute, int32_t* second) {
  GetUtcDateTime(year, month, day, hour, minute, second);
}
