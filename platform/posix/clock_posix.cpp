/*
 * Fills the six UTC fields from gmtime_r, turning years since 1900 and zero-based months into
 * calendar numbers.
 */
#include <ctime>

#include "platform/clock.h"

void GetUtcDateTime(int32_t* year, int32_t* month, int32_t* day, int32_t* hour, int32_t* minute, int32_t* second) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  *year = utc.tm_year + 1900;
  *month = utc.tm_mon + 1;
  *day = utc.tm_mday;
  *hour = utc.tm_hour;
  *minute = utc.tm_min;
  *second = utc.tm_sec;
}
