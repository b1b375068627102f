// Setting a group of radio buttons from a value.
#pragma once

#include <windows.h>

#include <cstdint>

// Checks button firstId + value - 1 of the group firstId..lastId and clears
// the others; a value outside 1..(lastId - firstId + 1) clears them all.
void SetRadioGroup(HWND dialog, int firstId, int lastId, int32_t value);
