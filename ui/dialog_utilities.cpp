/*
 * Reads the C library clock in seconds, narrowed to 32 bits for GetTimeSeconds, and copies a
 * 256-byte block two bytes at a time.
 */
#include "ui/dialog_utilities.h"

#include <cstring>
#include <ctime>

int64_t GetTimeSeconds64() { return int64_t(std::time(nullptr)); }

int32_t GetTimeSeconds(int32_t* seconds) {
  const int32_t now = int32_t(GetTimeSeconds64());
  if (seconds) *seconds = now;
  return now;
}

void CopyBytePairs256(uint8_t* destination, const uint8_t* source) {
  for (int i = 0; i < 256; i += 2) std::memcpy(destination + i, source + i, 2);
}
