// An image level's pixels written out as text, for looking at by hand.
#pragma once

#include <cstdint>

struct ImageBuffer;

// The level's pixels as floats in a text file on the desktop.
int16_t DumpImageAsText(const ImageBuffer* image, int32_t level, const char* name);
