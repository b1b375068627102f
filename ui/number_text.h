// Number text of the dialog's boxes: a plain decimal reader and the writer.
#pragma once

#include <cstdint>

// Reads an optional sign, digits and at most one decimal point, stopping at
// the first other character; no digits read as 0. Never NaN or infinite
// (hex, "inf" and "nan" are not numbers here).
double ParseDecimalNumber(const char* text);
// Clamps in double, so any text gives a defined integer.
int32_t SaturateToInt32(double value);
// The text a number box shows: "%g" in the 64-bit module, the truncated
// integer with "%d" in the 32-bit module. capacity includes the terminator.
void FormatEditNumber(char* out, int capacity, double value);
