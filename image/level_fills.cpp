/*
 * Fills image levels with solid values and test patterns, and draws single rows and columns of
 * colour. Whole-level fills take one of two paths: some walk each tile's raw bytes for the level
 * and write packed words, bytes or floats directly, and the rest go pixel by pixel through the
 * typed setters. Nearly every fill first checks LevelIsReadable and returns silently if it fails.
 * Some fills also return early for pixel types they do not handle.
 */
#include "image/level_fills.h"

#include <cstdlib>
#include <cstring>

#include "image/pixel_accessors.h"
#include "image/tile_addressing.h"

namespace {

// Channel scale of the pattern fills: bytes as they are, 16-bit values times 128.
int32_t PatternScale(const ImageBuffer* buffer) {
  // Every type other than Grey8 and Rgba8 gets 128, float types included. So the byte 255 becomes
  // 32640, and FillXorPattern bypasses the scale for floats.
  return (buffer->pixelType == Grey8 || buffer->pixelType == Rgba8) ? 1 : 128;
}

bool IsFloatType(int32_t type) { return type == GreyFloat || type == RgbaFloat; }

// Copies the float's bit pattern into an int so that SetPixelChannels, which takes int channels,
// stores the exact float.
int32_t FloatBits(float value) {
  int32_t bits;
  std::memcpy(&bits, &value, 4);
  return bits;
}

// Calls f(data, pixelCount) for every tile of the level.
template <typename F>
void ForEachTileOfLevel(ImageBuffer* buffer, int32_t level, F f) {
  // Tiles firstTile through lastTile of the level are both inclusive. The pixel count is widened
  // to 64 bits before multiplying width by height.
  if (!LevelIsReadable(buffer, level)) return;
  for (int32_t i = buffer->firstTile[level]; i <= buffer->lastTile[level]; ++i) {
    ImageTile& tile = buffer->tiles[i];
    f(static_cast<uint8_t*>(tile.data), int64_t(tile.width) * tile.height);
  }
}

template <typename F>
void ForEachPixel(int32_t width, int32_t height, F f) {
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) f(x, y);
}

}  // namespace

void DrawRowRgba8(int32_t y, int32_t x0, int32_t x1, PackedRgba8 word, ImageBuffer* buffer) {
  int32_t r, g, b, a;
  UnpackRgba8(word, &r, &g, &b, &a);
  // The counter is 64-bit, so x1 equal to INT32_MAX still ends the loop. Both ends are inclusive,
  // nothing is drawn when x0 > x1, and only level 0 is written.
  for (int64_t x = x0; x <= x1; ++x) SetPixelRgba8(int32_t(x), y, buffer, 0, r, g, b, a);
}

void DrawRowRgba16(int32_t y, int32_t x0, int32_t x1, int32_t r, int32_t g, int32_t b, int32_t a, ImageBuffer* buffer) {
  for (int64_t x = x0; x <= x1; ++x) SetPixelRgba16(int32_t(x), y, buffer, 0, r, g, b, a);
}

void DrawColumnRgba8(int32_t x, int32_t y0, int32_t y1, PackedRgba8 word, ImageBuffer* buffer) {
  int32_t r, g, b, a;
  UnpackRgba8(word, &r, &g, &b, &a);
  // Same as the row form but walks y; the range is inclusive and empty when y0 > y1.
  for (int64_t y = y0; y <= y1; ++y) SetPixelRgba8(x, int32_t(y), buffer, 0, r, g, b, a);
}

void DrawColumnRgba16(int32_t x, int32_t y0, int32_t y1, int32_t r, int32_t g, int32_t b, int32_t a,
                      ImageBuffer* buffer) {
  for (int64_t y = y0; y <= y1; ++y) SetPixelRgba16(x, int32_t(y), buffer, 0, r, g, b, a);
}

void FillXorPattern(ImageBuffer* buffer) {
  if (!LevelIsReadable(buffer, 0)) return;
  const int32_t s = PatternScale(buffer);
  const bool floats = IsFloatType(buffer->pixelType);
  ForEachPixel(buffer->levelWidth[0], buffer->levelHeight[0], [&](int32_t x, int32_t y) {
    // For x = 3, y = 5: c = 6, g = 91, b = (6 − 86) & 255 = 176. In the float branch, alpha
    // repeats b instead of being opaque.
    const int32_t c = (x ^ y) & 255, g = (c + 85) & 255, b = (c - 86) & 255;
    if (floats)
      SetPixelChannels(x, y, buffer, 0, FloatBits(float(c) / 255.0f), FloatBits(float(g) / 255.0f),
                       FloatBits(float(b) / 255.0f), FloatBits(float(b) / 255.0f));
    else
      SetPixelChannels(x, y, buffer, 0, c * s, g * s, b * s, 255 * s);
  });
}

void FillBandPattern(ImageBuffer* buffer, int32_t level) {
  if (!LevelIsReadable(buffer, level) || IsFloatType(buffer->pixelType)) return;
  const int32_t s = PatternScale(buffer);
  ForEachPixel(buffer->levelWidth[level], buffer->levelHeight[level], [&](int32_t x, int32_t y) {
    // For x = 3, y = 5: (3^5)&63 = 6, (8 − 128)&255 = 136, (6 − 22)&63 = 48, and alpha is 255
    // times the scale.
    SetPixelChannels(x, y, buffer, level, ((x ^ y) & 63) * s, ((x + y - 128) & 255) * s, (((x ^ y) - 22) & 63) * s,
                     255 * s);
  });
}

void FillStripePattern(ImageBuffer* buffer, int32_t level) {
  if (!LevelIsReadable(buffer, level)) return;
  const int32_t type = buffer->pixelType;
  ForEachPixel(buffer->levelWidth[level], buffer->levelHeight[level], [&](int32_t x, int32_t y) {
    // Tests bit 3 of x + y, which gives diagonal bands 8 pixels wide: sums 0–7 are plain and 8–15
    // are striped. Grey8 and float types fall through every branch and are left unwritten.
    const bool stripe = ((x + y) & 8) != 0;
    if (type == Rgba8) {
      const PackedRgba8 word = stripe ? 0xEEEEEEFFu : 0xFFFFFFFFu;
      // The word's top byte goes to the first channel and its low byte to alpha.
      SetPixelChannels(x, y, buffer, level, int32_t(word >> 24), int32_t((word >> 16) & 255),
                       int32_t((word >> 8) & 255), int32_t(word & 255));
    } else if (type == Rgba16) {
      const int32_t v = stripe ? 30464 : 32768;
      SetPixelRgba16(x, y, buffer, level, v, v, v, 32768);
    } else if (type == Grey16) {
      SetPixelGrey16(x, y, buffer, level, stripe ? 30464 : 32768);
    }
  });
}

void FillRandomPattern(ImageBuffer* buffer, int32_t level) {
  if (!LevelIsReadable(buffer, level) || IsFloatType(buffer->pixelType)) return;
  const int32_t s = PatternScale(buffer);
  // Over the level-0 size: the setters skip what falls outside a smaller level.
  ForEachPixel(buffer->levelWidth[0], buffer->levelHeight[0], [&](int32_t x, int32_t y) {
    // Alpha is an unscaled 0–255 value taken from std::rand, so it depends on how the caller
    // seeded it.
    SetPixelChannels(x, y, buffer, level, (x & 255) * s, (y & 255) * s, ((x + y) & 255) * s, std::rand() & 255);
  });
}

void FillGrey8Xor(ImageBuffer* buffer) {
  if (!LevelIsReadable(buffer, 0)) return;
  ForEachPixel(buffer->levelWidth[0], buffer->levelHeight[0],
               [&](int32_t x, int32_t y) { SetPixelGrey8(x, y, buffer, 0, (x ^ y) & 255); });
}

void FillGrey8Grid(ImageBuffer* buffer) {
  if (!LevelIsReadable(buffer, 0)) return;
  ForEachPixel(buffer->levelWidth[0], buffer->levelHeight[0], [&](int32_t x, int32_t y) {
    // Writes 1 on every 128th column and row (x or y = 127, 255, …) and 0 elsewhere.
    SetPixelGrey8(x, y, buffer, 0, ((x & 127) == 127 || (y & 127) == 127) ? 1 : 0);
  });
}

void FillGrey16Xor(ImageBuffer* buffer) {
  if (!LevelIsReadable(buffer, 0)) return;
  // Values stay within 0–255, a small part of the 16-bit range.
  ForEachPixel(buffer->levelWidth[0], buffer->levelHeight[0],
               [&](int32_t x, int32_t y) { SetPixelGrey16(x, y, buffer, 0, (x ^ y) & 255); });
}

void FillPackedWords(int32_t r, int32_t g, int32_t b, int32_t a, PackedRgba8* words, int32_t count) {
  const PackedRgba8 word = PackRgba8(r, g, b, a);
  for (int32_t i = 0; i < count; ++i) words[i] = word;
}

void FillFloats(float value, float* floats, int32_t count) {
  for (int32_t i = 0; i < count; ++i) floats[i] = value;
}

void FillLevelPacked(ImageBuffer* buffer, int32_t level, int32_t r, int32_t g, int32_t b, int32_t a) {
  if (!buffer || buffer->pixelType != Rgba8) return;
  const PackedRgba8 word = PackRgba8(r, g, b, a);
  ForEachTileOfLevel(buffer, level, [&](uint8_t* data, int64_t count) {
    // Copies the packed word's four bytes as they lie in memory, once per pixel.
    for (int64_t i = 0; i < count; ++i) std::memcpy(data + 4 * i, &word, 4);
  });
}

void FillLevel(ImageBuffer* buffer, int32_t level, int32_t c0, int32_t c1, int32_t c2, int32_t c3) {
  if (!LevelIsReadable(buffer, level)) return;
  if (buffer->pixelType == Rgba8) {
    // Rgba8 takes the tile-walking fill; other types go through SetPixelChannels per pixel.
    FillLevelPacked(buffer, level, c0, c1, c2, c3);
    return;
  }
  ForEachPixel(buffer->levelWidth[level], buffer->levelHeight[level],
               [&](int32_t x, int32_t y) { SetPixelChannels(x, y, buffer, level, c0, c1, c2, c3); });
}

void FillLevelGrey8(ImageBuffer* buffer, int32_t level, int32_t value) {
  if (!buffer || buffer->pixelType != Grey8) return;
  // Grey8 is one byte per pixel, so one memset of count bytes covers each tile.
  ForEachTileOfLevel(buffer, level,
                     [&](uint8_t* data, int64_t count) { std::memset(data, value & 255, size_t(count)); });
}

void FillLevelGrey16(ImageBuffer* buffer, int32_t level, int32_t value) {
  if (!LevelIsReadable(buffer, level)) return;
  ForEachPixel(buffer->levelWidth[level], buffer->levelHeight[level],
               [&](int32_t x, int32_t y) { SetPixelGrey16(x, y, buffer, level, value); });
}

void FillLevelGreyFloat(ImageBuffer* buffer, int32_t level, float value) {
  if (!buffer || buffer->pixelType != GreyFloat) return;
  // Unlike the other tile fills, this one passes the level through ClampIndex against lastLevel
  // before walking its tiles.
  level = ClampIndex(level, buffer->lastLevel);
  ForEachTileOfLevel(buffer, level, [&](uint8_t* data, int64_t count) {
    for (int64_t i = 0; i < count; ++i) std::memcpy(data + 4 * i, &value, 4);
  });
}

void ScaleLevelWords(ImageBuffer* buffer, int32_t level, float factor) {
  // Reads each 4-byte pixel as an int32, multiplies it by factor, and writes the float result back
  // in place. For example, 200 with factor 0.5 becomes 100.0f. After the call the level holds
  // float bits, not ints.
  if (!buffer || buffer->bytesPerPixel != 4) return;
  ForEachTileOfLevel(buffer, level, [&](uint8_t* data, int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
      int32_t word;
      std::memcpy(&word, data + 4 * i, 4);
      const float scaled = float(word) * factor;
      std::memcpy(data + 4 * i, &scaled, 4);
    }
  });
}

void ClearImageLevel(ImageBuffer* buffer, int32_t level) {
  if (!buffer) return;
  const int32_t bytes = buffer->bytesPerPixel;
  // Zeroes width × height × bytesPerPixel bytes per tile, so it works for every pixel type.
  ForEachTileOfLevel(buffer, level, [&](uint8_t* data, int64_t count) { std::memset(data, 0, size_t(count * bytes)); });
}
