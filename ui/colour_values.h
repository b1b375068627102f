// Colour values as the window system and the painters take them.
#pragma once

#include <cstdint>

#include "image/colour_records.h"

// The system's colour word 0x00BBGGRR from the channels' high bytes, and
// back with each byte times 256.
uint32_t ColourToSystemColour(RgbColour16 colour);
RgbColour16 SystemColourToColour(uint32_t systemColour);

// Writes R<<24 | G<<16 | B<<8 | 255 at row, column of a buffer of 32-bit
// pixels with rowStride pixels a row.
void PutOpaquePixel(uint32_t* pixels, int32_t rowStride, int32_t row, int32_t column, uint8_t red, uint8_t green,
                    uint8_t blue);

// Two neighbouring pixels of four bytes averaged channel by channel,
// (a + b) / 2, as the halving of a device context does it.
uint32_t AveragePixelPair(uint32_t a, uint32_t b);
