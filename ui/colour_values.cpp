/*
 * Converts between 16-bit-per-channel colours and the system's 0x00BBGGRR word, writes one opaque
 * 32-bit pixel, and averages two pixels channel by channel; the four routines share no state and
 * are independent of one another.
 */
#include "ui/colour_values.h"

uint32_t ColourToSystemColour(RgbColour16 colour) {
  return uint32_t(colour.red >> 8) | uint32_t(colour.green >> 8) << 8 | uint32_t(colour.blue >> 8) << 16;
}

RgbColour16 SystemColourToColour(uint32_t systemColour) {
  return RgbColour16{uint16_t((systemColour & 0xFF) * 256), uint16_t((systemColour >> 8 & 0xFF) * 256),
                     uint16_t((systemColour >> 16 & 0xFF) * 256)};
}

void PutOpaquePixel(uint32_t* pixels, int32_t rowStride, int32_t row, int32_t column, uint8_t red, uint8_t green,
                    uint8_t blue) {
  pixels[int64_t(row) * rowStride + column] = uint32_t(red) << 24 | uint32_t(green) << 16 | uint32_t(blue) << 8 | 255u;
}

uint32_t AveragePixelPair(uint32_t a, uint32_t b) {
  uint32_t out = 0;
  // Each byte is averaged on its own and rounded down, so no carry crosses into the next channel:
  // 0x10 and 0x11 give 0x10.
  for (int shift = 0; shift < 32; shift += 8) out |= (((a >> shift & 0xFF) + (b >> shift & 0xFF)) / 2) << shift;
  return out;
}
