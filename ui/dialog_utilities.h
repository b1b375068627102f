// Small routines the dialogs keep beside their conversions: the clock in
// seconds and a copy of 256 bytes taken two at a time.
#pragma once

#include <cstdint>

// The run-time library's time in seconds; also stored into *seconds when
// given.
int32_t GetTimeSeconds(int32_t* seconds);
int64_t GetTimeSeconds64();
// Copies 256 bytes as 128 pairs.
void CopyBytePairs256(uint8_t* destination, const uint8_t* source);
