// The system clock: the calendar time in seconds and the UTC date and time.
#pragma once

#include <cstdint>

// The run-time library's calendar time in seconds.
int64_t ReadClock();
void GetUtcDateTime(int32_t* year, int32_t* month, int32_t* day, int32_t* hour, int32_t* minute, int32_t* second);
void GetUtcDate(int32_t* year, int32_t* month, int32_t* day, int32_t* hour);
// The same six values as GetUtcDateTime.
void ReadUtcDateTime(int32_t* year, int32_t* month, int32_t* day, int32_t* hour, int32_t* minute, int32_t* second);
