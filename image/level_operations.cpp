/*
 * Level-wide operations on an ImageBuffer: palette reduction, averaging, copies, grey conversions
 * and edge marks written into the fourth channel. Guards at the top of the functions return
 * silently when buffers, levels or pixel types don't fit. Work goes pixel by pixel through the
 * shared accessor calls, except that CopyGreyToAlpha edits tile memory directly when both images
 * have the same size. Palette reduction walks rows in serpentine order and carries error in one
 * row-wide buffer taken from the host allocator. ConvertToGreyByColour writes level 0 and then
 * rebuilds the mip chain through mip_levels, and the nearest resampler does so on request.
 */
#include "image/level_operations.h"

#include <cstring>

#include "image/image_operations.h"
#include "image/image_sampling.h"
#include "image/mip_levels.h"
#include "image/pixel_accessors.h"
#include "image/safe_convert.h"
#include "image/tile_addressing.h"
#include "sdk/host_buffers.h"
#include "sdk/rect16.h"

namespace {

// Variable-coefficient error diffusion weights (Ostromoukhov) for input levels
// 0..127: next pixel in scan direction, below and behind, below.
const int16_t kDiffusionWeights[128][3] = {
    {13, 0, 5},       {13, 0, 5},         {21, 0, 10},     {7, 0, 4},          {8, 0, 5},         {47, 3, 28},
    {23, 3, 13},      {15, 3, 8},         {22, 6, 11},     {43, 15, 20},       {7, 3, 3},         {501, 224, 211},
    {249, 116, 103},  {165, 80, 67},      {123, 62, 49},   {489, 256, 191},    {81, 44, 31},      {483, 272, 181},
    {60, 35, 22},     {53, 32, 19},       {237, 148, 83},  {471, 304, 161},    {3, 2, 1},         {481, 314, 185},
    {354, 226, 155},  {1389, 866, 685},   {227, 138, 125}, {267, 158, 163},    {327, 188, 220},   {61, 34, 45},
    {627, 338, 505},  {1227, 638, 1075},  {20, 10, 19},    {1937, 1000, 1767}, {977, 520, 855},   {657, 360, 551},
    {71, 40, 57},     {2005, 1160, 1539}, {337, 200, 247}, {2039, 1240, 1425}, {257, 160, 171},   {691, 440, 437},
    {1045, 680, 627}, {301, 200, 171},    {177, 120, 95},  {2141, 1480, 1083}, {1079, 760, 513},  {725, 520, 323},
    {137, 100, 57},   {2209, 1640, 855},  {53, 40, 19},    {2243, 1720, 741},  {565, 440, 171},   {759, 600, 209},
    {1147, 920, 285}, {2311, 1880, 513},  {97, 80, 19},    {335, 280, 57},     {1181, 1000, 171}, {793, 680, 95},
    {599, 520, 57},   {2413, 2120, 171},  {405, 360, 19},  {2447, 2200, 57},   {11, 10, 0},       {158, 151, 3},
    {178, 179, 7},    {1030, 1091, 63},   {248, 277, 21},  {318, 375, 35},     {458, 571, 63},    {878, 1159, 147},
    {5, 7, 1},        {172, 181, 37},     {97, 76, 22},    {72, 41, 17},       {119, 47, 29},     {4, 1, 1},
    {4, 1, 1},        {4, 1, 1},          {4, 1, 1},       {4, 1, 1},          {4, 1, 1},         {4, 1, 1},
    {4, 1, 1},        {4, 1, 1},          {65, 18, 17},    {95, 29, 26},       {185, 62, 53},     {30, 11, 9},
    {35, 14, 11},     {85, 37, 28},       {55, 26, 19},    {80, 41, 29},       {155, 86, 59},     {5, 3, 2},
    {5, 3, 2},        {5, 3, 2},          {5, 3, 2},       {5, 3, 2},          {5, 3, 2},         {5, 3, 2},
    {5, 3, 2},        {5, 3, 2},          {5, 3, 2},       {5, 3, 2},          {5, 3, 2},         {5, 3, 2},
    {305, 176, 119},  {155, 86, 59},      {105, 56, 39},   {80, 41, 29},       {65, 32, 23},      {55, 26, 19},
    {335, 152, 113},  {85, 37, 28},       {115, 48, 37},   {35, 14, 11},       {355, 136, 109},   {30, 11, 9},
    {365, 128, 107},  {185, 62, 53},      {25, 8, 7},      {95, 29, 26},       {385, 112, 103},   {65, 18, 17},
    {395, 104, 101},  {4, 1, 1},
};

// Clamps into 0..255 so that adding carried error cannot leave the byte range that palette
// matching compares in.
int32_t ClampByte(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Maps 16-bit channels, whose full scale here is 32768, to 0..255: 32768 gives 32769 >> 7 = 256,
// which is capped to 255, and 128 gives 1.
int32_t Narrow16To8(int32_t v) {
  const int32_t b = (v + 1) >> 7;
  return b > 255 ? 255 : b;
}

// Widens a palette byte to 16 bits: 255 maps to exactly 32768, and other values become c * 128
// plus c / 2, so 128 becomes 16448 and narrows back to 128.
int32_t Widen8To16(int32_t c) { return c == 255 ? 32768 : (c << 7) | (c >> 1); }

// Saturates to the int16_t range of the error row, so repeated additions into a guard or busy slot
// cannot wrap.
int16_t ClampError(int32_t e) { return int16_t(e < -32768 ? -32768 : (e > 32767 ? 32767 : e)); }

// Returns the smallest of n and both buffers' lastLevel, so the level exists in both images; n = 5
// with lastLevel 3 and 7 gives 3.
int32_t SmallerLevel(int32_t n, const ImageBuffer* a, const ImageBuffer* b) {
  int32_t k = n < a->lastLevel ? n : a->lastLevel;
  return k < b->lastLevel ? k : b->lastLevel;
}

// Intersects the rect of levelA in a with the rect of levelB in b, and then with within when it is
// given; the result is where both images have pixels.
Rect ClippedLevelRect(const ImageBuffer* a, int32_t levelA, const ImageBuffer* b, int32_t levelB, const Rect* within) {
  Rect r, limit;
  LevelRect(a, levelA, &r);
  LevelRect(b, levelB, &limit);
  ClipRect16(&r, &limit);
  if (within) ClipRect16(&r, within);
  return r;
}

// True only for the 8-bit and 16-bit four-channel layouts; a null buffer gives false.
bool IsFourChannelInteger(const ImageBuffer* buffer) {
  return buffer && (buffer->pixelType == Rgba8 || buffer->pixelType == Rgba16);
}

// Weighted sum of the first three channels. The weights add to 255, so after >> 8 an 8-bit white
// pixel (255, 255, 255) gives 254.
int32_t Luma(const ImageBuffer* buffer, int32_t level, int32_t x, int32_t y) {
  int32_t c[4] = {0, 0, 0, 0};
  GetPixelChannels(x, y, buffer, level, &c[0], &c[1], &c[2], &c[3]);
  return (77 * c[0] + 150 * c[1] + 28 * c[2]) >> 8;
}

int64_t Magnitude(int64_t e) { return e < 0 ? -e : e; }

}  // namespace

// Replaces each pixel's colour with the palette entry nearest by squared distance on 8-bit values.
// Even rows are scanned left to right and odd rows right to left. With diffuse, each channel's
// quantisation error is spread to neighbours before they are matched. 16-bit pixels are narrowed
// for matching, and the chosen colour is widened back.
void ReduceToPalette(ImageBuffer* buffer, int32_t level, const PaletteRecord* palette, bool storeIndex, bool diffuse) {
  if (!buffer || !buffer->tiles || !palette || level < 0) return;
  if (!IsFourChannelInteger(buffer)) return;  // the 8- and 16-bit colour layouts only
  // lastEntry is the last index, so 0 means one entry; counts outside 1..256 leave the image
  // untouched.
  const int32_t entries = int32_t(palette->header.lastEntry) + 1;
  if (entries < 1 || entries > 256) return;
  // A level past the chain is clamped to the last level rather than rejected.
  if (level > buffer->lastLevel) level = buffer->lastLevel;
  const int32_t width = buffer->levelWidth[level], height = buffer->levelHeight[level];
  // One guard entry beyond each end; column x is entry x + 1.
  BufferID errorId = nullptr;
  // Holds three int16_t errors per column, one per colour channel, for a single row. The guards
  // let ahead and behind point into the buffer at either edge.
  void* errorData = AllocHostBuffer(int64_t(width + 2) * 3 * int64_t(sizeof(int16_t)), &errorId, buffer->bufferProcs);
  if (!errorData) return;
  int16_t* error = static_cast<int16_t*>(errorData);
  // Starts with no carried error; the first row reads these zeros as its error from above.
  std::memset(error, 0, size_t(width + 2) * 3 * sizeof(int16_t));
  const bool eightBit = buffer->pixelType == Rgba8;
  for (int32_t y = 0; y < height; ++y) {
    // Serpentine order: step flips on each row and x is mirrored with it, so on row 1 of a width-4
    // level, i = 0 visits x = 3.
    const int32_t step = (y & 1) ? -1 : 1;
    for (int32_t i = 0; i < width; ++i) {
      const int32_t x = step > 0 ? i : width - 1 - i;
      int32_t read[4];
      if (eightBit) {
        GetPixelRgba8(x, y, buffer, level, &read[0], &read[1], &read[2], &read[3]);
      } else {
        GetPixelRgba16(x, y, buffer, level, &read[0], &read[1], &read[2], &read[3]);
        for (int c = 0; c < 3; ++c) read[c] = Narrow16To8(read[c]);
      }
      int32_t value[3] = {read[0], read[1], read[2]};
      // here holds the error pushed down from the previous row to this column, plus any forward
      // share already added on this row.
      int16_t* here = error + 3 * (x + 1);
      // Error is added before matching and the sum is clamped to 0..255; read keeps the raw value
      // for choosing weights.
      if (diffuse)
        for (int c = 0; c < 3; ++c) value[c] = ClampByte(value[c] + here[c]);
      // best starts at 70000, so an entry wins only below that distance; if every entry is at
      // least that far, entry 0 is kept. Ties keep the earlier entry because the test is strict.
      int32_t chosen = 0, best = 70000;
      for (int32_t k = 0; k < entries; ++k) {
        const PaletteEntry& e = palette->entries[k];
        // Only the high byte of each 16-bit palette channel takes part in the distance.
        const int32_t db = (e.blue >> 8) - value[2], dr = (e.red >> 8) - value[0], dg = (e.green >> 8) - value[1];
        const int32_t d = db * db + dr * dr + dg * dg;
        if (d < best) {
          best = d;
          chosen = k;
        }
      }
      const PaletteEntry& e = palette->entries[chosen];
      const int32_t colour[3] = {e.red >> 8, e.green >> 8, e.blue >> 8};
      // storeIndex puts the chosen index into the fourth channel in place of the alpha that was
      // read.
      const int32_t alpha = storeIndex ? chosen : read[3];
      if (eightBit)
        SetPixelRgba8(x, y, buffer, level, colour[0], colour[1], colour[2], alpha);
      else
        SetPixelRgba16(x, y, buffer, level, Widen8To16(colour[0]), Widen8To16(colour[1]), Widen8To16(colour[2]), alpha);
      if (!diffuse) continue;
      // ahead is the next pixel in scan direction and behind the previous one; at an edge column
      // they land on a guard entry.
      int16_t* ahead = error + 3 * (x + 1 + step);
      int16_t* behind = error + 3 * (x + 1 - step);
      for (int c = 0; c < 3; ++c) {
        const int32_t diff = value[c] - colour[c];
        // o folds the raw channel about the middle, so 0 and 255 both pick row 0, and 127 and 128
        // both pick row 127; it always stays in 0..127.
        const int32_t o = read[c] < 128 ? read[c] : 255 - read[c];
        const int16_t* w = kDiffusionWeights[o];
        const int32_t s = w[0] + w[1] + w[2];
        // Shares are truncated toward zero and behind takes the remainder, so the three add up to
        // exactly diff. With weights {13, 0, 5} and diff 10, forward is 7, below is 2 and behind
        // gets 1.
        const int32_t forward = w[0] * diff / s, below = w[2] * diff / s;
        ahead[c] = ClampError(ahead[c] + forward);
        // here is overwritten, not added to: its old value was used at this pixel, and it now
        // carries the below share to the next row.
        here[c] = ClampError(below);
        // behind already holds its own below share for the next row, so adding to it gives the
        // diagonal share.
        behind[c] = ClampError(behind[c] + diff - forward - below);
      }
    }
  }
  // Frees the error row through the same buffer procs that allocated it.
  FreeHostBuffer(&errorData, &errorId, buffer->bufferProcs);
}

// Averages all four channels of a level in two passes: each row's mean is stored into that row's
// column 0, then the column-0 values are averaged, so column 0 of every row is overwritten. For
// Rgba16 the row means get an extra division by 128 that is multiplied back at the end. A width-4
// row of 32768s stores 256, and a level of them reports 32768.
void AverageLevel(ImageBuffer* buffer, int32_t level, int32_t averages[4]) {
  if (!IsFourChannelInteger(buffer) || !LevelIsReadable(buffer, level)) return;
  const int32_t width = buffer->levelWidth[level], height = buffer->levelHeight[level];
  const int64_t rowDivisor = buffer->pixelType == Rgba8 ? width : int64_t(width) * 128;
  for (int32_t y = 0; y < height; ++y) {
    int64_t sums[4] = {0, 0, 0, 0};
    for (int32_t x = 0; x < width; ++x) {
      int32_t c[4];
      ReadPixelChannels(x, y, buffer, level, &c[0], &c[1], &c[2], &c[3]);
      for (int k = 0; k < 4; ++k) sums[k] += c[k];
    }
    SetPixelChannels(0, y, buffer, level, int32_t(sums[0] / rowDivisor), int32_t(sums[1] / rowDivisor),
                     int32_t(sums[2] / rowDivisor), int32_t(sums[3] / rowDivisor));
  }
  int64_t sums[4] = {0, 0, 0, 0};
  for (int32_t y = 0; y < height; ++y) {
    int32_t c[4];
    ReadPixelChannels(0, y, buffer, level, &c[0], &c[1], &c[2], &c[3]);
    for (int k = 0; k < 4; ++k) sums[k] += c[k];
  }
  const int64_t scale = buffer->pixelType == Rgba8 ? 1 : 128;
  for (int k = 0; k < 4; ++k) averages[k] = int32_t(scale * sums[k] / height);
}

// A level beyond either chain is clamped to the smaller last level, and that same level is copied
// on both sides.
void CopyLevel(const ImageBuffer* source, ImageBuffer* destination, int32_t level) {
  if (level < 0 || !source || !destination || !source->tiles || !destination->tiles) return;
  const int32_t k = SmallerLevel(level, source, destination);
  CopyLevelPixels(source, destination, k, k);
}

// Copies Grey8 values into the low byte of each Rgba8 word, the fourth channel.
void CopyGreyToAlpha(const ImageBuffer* source, ImageBuffer* destination, int32_t level) {
  if (!source || !destination || source->pixelType != Grey8 || destination->pixelType != Rgba8) return;
  if (!source->tiles || !destination->tiles || level < 0) return;
  const int32_t k = SmallerLevel(level, source, destination);
  // Same-size images are edited tile by tile in raw memory. Destination tiles are indexed with the
  // source's tile numbers, so both images must be tiled alike. Each word goes through memcpy in
  // native order, and its upper 24 bits are kept.
  if (HasSameSize(source, destination)) {
    for (int32_t i = source->firstTile[k]; i <= source->lastTile[k]; ++i) {
      const uint8_t* grey = static_cast<const uint8_t*>(source->tiles[i].data);
      uint8_t* words = static_cast<uint8_t*>(destination->tiles[i].data);
      const int64_t count = int64_t(source->tiles[i].width) * source->tiles[i].height;
      for (int64_t p = 0; p < count; ++p) {
        PackedRgba8 word;
        std::memcpy(&word, words + 4 * p, 4);
        word = (word & 0xFFFFFF00u) | grey[p];
        std::memcpy(words + 4 * p, &word, 4);
      }
    }
    return;
  }
  // Otherwise pixels are set one at a time over the overlap of both images' level rects.
  const Rect r = ClippedLevelRect(source, level, destination, level, nullptr);
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x) SetPixelAlpha8(x, y, destination, k, GetPixelGrey8(x, y, source, k));
}

// Copies rect to destination with its top-left corner at (x0, y0), on the same level in both
// images, by unpacking each 8-bit word and setting it back. An empty or inverted rect copies
// nothing.
void CopyRectWords(const ImageBuffer* source, const Rect& rect, ImageBuffer* destination, int32_t x0, int32_t y0,
                   int32_t level) {
  for (int32_t j = 0; j < rect.bottom - rect.top; ++j)
    for (int32_t i = 0; i < rect.right - rect.left; ++i) {
      PackedRgba8 word;
      GetPixelRgba8Word(rect.left + i, rect.top + j, source, level, &word);
      int32_t r, g, b, a;
      UnpackRgba8(word, &r, &g, &b, &a);
      SetPixelRgba8(x0 + i, y0 + j, destination, level, r, g, b, a);
    }
}

// Same placement as CopyRectWords, but each pixel goes through the unit-scale colour read and
// write rather than raw 8-bit words.
void CopyRectPixels(const ImageBuffer* source, const Rect& rect, ImageBuffer* destination, int32_t x0, int32_t y0,
                    int32_t level) {
  for (int32_t j = 0; j < rect.bottom - rect.top; ++j)
    for (int32_t i = 0; i < rect.right - rect.left; ++i) {
      UnitRgba unit{0, 0, 0, 0};
      FetchPixelFloat(rect.left + i, rect.top + j, source, level, &unit);
      SetPixelFromUnit(x0 + i, y0 + j, destination, level, unit);
    }
}

// Sets every pixel of the destination level to the source pixel at the same unit coordinates on
// sourceLevel, so the two levels may differ in size. Only the destination level is checked for
// readability. Afterward the state is marked resampled, and with rebuild the smaller levels are
// regenerated unless the image keeps no levels.
void ResampleLevelNearest(const ImageBuffer* source, int32_t sourceLevel, ImageBuffer* destination, int32_t level,
                          bool rebuild) {
  if (!source || !LevelIsReadable(destination, level)) return;
  for (int32_t y = 0; y < destination->levelHeight[level]; ++y)
    for (int32_t x = 0; x < destination->levelWidth[level]; ++x) {
      float u, v;
      PixelToUnitCoords(x, y, destination, level, &u, &v);
      int32_t c[4] = {0, 0, 0, 0};
      GetPixelChannelsAtUnit(u, v, source, sourceLevel, &c[0], &c[1], &c[2], &c[3]);
      SetPixelChannels(x, y, destination, level, c[0], c[1], c[2], c[3]);
    }
  destination->state = ImageStateLevelResampled;
  if (rebuild) RebuildAllMipLevels(destination);
}

// Writes weighted grey into a GreyFloat or RgbaFloat level over rect, clipped to both images. The
// weights 0.31, 0.588 and 0.092 are pre-multiplied by the source's inverseFullScale, and integer
// channels are converted as read. An RgbaFloat destination gets the grey in all three colour
// channels and alpha 1.
void ConvertToGreyFloat(const ImageBuffer* source, ImageBuffer* destination, const Rect& rect, int32_t level) {
  if (!source || !destination) return;
  const int32_t st = source->pixelType, dt = destination->pixelType;
  if ((st != Rgba8 && st != Rgba16 && st != RgbaFloat) || (dt != GreyFloat && dt != RgbaFloat)) return;
  const float wr = float(0.31 * source->inverseFullScale), wg = float(0.588 * source->inverseFullScale),
              wb = float(0.092 * source->inverseFullScale);
  const Rect r = ClippedLevelRect(source, level, destination, level, &rect);
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x) {
      float c[4];
      if (st == RgbaFloat) {
        GetPixelRgbaFloat(x, y, source, level, &c[0], &c[1], &c[2], &c[3]);
      } else {
        int32_t v[4];
        GetPixelChannels(x, y, source, level, &v[0], &v[1], &v[2], &v[3]);
        for (int k = 0; k < 3; ++k) c[k] = float(v[k]);
      }
      const float grey = wr * c[0] + wg * c[1] + wb * c[2];
      if (dt == GreyFloat)
        SetPixelGreyFloat(x, y, destination, level, grey);
      else
        SetPixelRgbaFloat(x, y, destination, level, grey, grey, grey, 1.0f);
    }
}

// For same-size Rgba8 and Grey16 images with equal chains, writes r + 2g + b into every level;
// white gives 1020.
void ConvertRgba8ToGrey16(const ImageBuffer* source, ImageBuffer* destination) {
  if (!HasSameSize(source, destination) || source->lastLevel != destination->lastLevel) return;
  if (source->pixelType != Rgba8 || destination->pixelType != Grey16) return;
  for (int32_t n = 0; n <= source->lastLevel; ++n)
    for (int32_t y = 0; y < source->levelHeight[n]; ++y)
      for (int32_t x = 0; x < source->levelWidth[n]; ++x) {
        int32_t r, g, b, a;
        GetPixelRgba8(x, y, source, n, &r, &g, &b, &a);
        SetPixelGrey16(x, y, destination, n, r + 2 * g + b);
      }
}

// Converts level 0 to one channel using the given 16-bit colour as weights, normalised to sum to
// 1: red and green at 65535 with blue at 0 give 0.5, 0.5 and 0.
void ConvertToGreyByColour(const ImageBuffer* source, ImageBuffer* destination, uint16_t red, uint16_t green,
                           uint16_t blue) {
  if (!source || !destination || !source->tiles || !destination->tiles) return;
  if (!HasSameSize(source, destination) || source->lastLevel != destination->lastLevel) return;
  const int32_t st = source->pixelType;
  if (st != Rgba8 && st != Rgba16 && st != RgbaFloat) return;
  if (destination->channelCount != 1) return;
  float w[3] = {float(red) * (1.0f / 65535.0f), float(green) * (1.0f / 65535.0f), float(blue) * (1.0f / 65535.0f)};
  const float sum = w[0] + w[1] + w[2];
  for (float& x : w) x = sum < 0.001f ? 1.0f / 3.0f : x / sum;  // an unweighted mean for black
  // For 8-bit sources, each weighted channel is looked up in a 256-entry table instead of
  // multiplied per pixel.
  float tables[3][256];
  for (int k = 0; k < 3; ++k)
    for (int v = 0; v < 256; ++v) tables[k][v] = w[k] * float(v);
  const bool floatDestination = destination->pixelType == GreyFloat;
  for (int32_t y = 0; y < source->levelHeight[0]; ++y)
    for (int32_t x = 0; x < source->levelWidth[0]; ++x) {
      float grey;
      if (st == Rgba8) {
        int32_t r, g, b, a;
        GetPixelRgba8(x, y, source, 0, &r, &g, &b, &a);
        grey = tables[0][r] + tables[1][g] + tables[2][b];
      } else if (st == Rgba16) {
        int32_t r, g, b, a;
        GetPixelRgba16(x, y, source, 0, &r, &g, &b, &a);
        grey = w[0] * float(r) + w[1] * float(g) + w[2] * float(b);
      } else {
        float r, g, b, a;
        GetPixelRgbaFloat(x, y, source, 0, &r, &g, &b, &a);
        grey = w[0] * r + w[1] * g + w[2] * b;
      }
      // Float destinations are scaled by inverseFullScale; other one-channel destinations get the
      // grey truncated, still in the source's channel scale.
      if (floatDestination)
        SetPixelGreyFloat(x, y, destination, 0, grey * source->inverseFullScale);
      else
        SetPixelSingleChannel(x, y, destination, 0, TruncateToInt(grey));
    }
  // Only level 0 was written, so the smaller levels are rebuilt unless the image keeps no levels.
  if (destination->wrapMode != WrapModeNoLevels) RebuildMipLevels(destination, 0);
}

// Stores the magnitude of the four-neighbour Laplacian of luma, times a gain, into the fourth
// channel over rect clipped to the level. With levelGain the gain is 1 << level, so level 3
// multiplies by 8 and gain is ignored. The result is capped at 255 for Rgba8 and 32768 for Rgba16.
// Colour channels are written back unchanged, and luma reads only those, so pixels already marked
// don't alter later results. Neighbours one pixel outside rect are read.
void MarkEdgesInAlpha(ImageBuffer* buffer, int32_t level, bool levelGain, int32_t gain, const Rect& rect) {
  if (!IsFourChannelInteger(buffer) || !LevelIsReadable(buffer, level)) return;
  const int64_t g = levelGain ? (int64_t(1) << level) : gain;
  const int64_t limit = buffer->pixelType == Rgba8 ? 255 : 32768;
  Rect r;
  LevelRect(buffer, level, &r);
  ClipRect16(&r, &rect);
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x) {
      const int64_t e =
          (int64_t(Luma(buffer, level, x + 1, y)) + Luma(buffer, level, x - 1, y) + Luma(buffer, level, x, y + 1) +
           Luma(buffer, level, x, y - 1) - 4 * int64_t(Luma(buffer, level, x, y))) *
          g;
      int32_t c[4];
      GetPixelChannels(x, y, buffer, level, &c[0], &c[1], &c[2], &c[3]);
      const int64_t m = Magnitude(e);
      SetPixelChannels(x, y, buffer, level, c[0], c[1], c[2], int32_t(m < limit ? m : limit));
    }
}

// Marks the whole level with gain 1, which applies only when levelGain is false.
void MarkEdgesInAlphaOfLevel(ImageBuffer* buffer, int32_t level, bool levelGain) {
  Rect r;
  LevelRect(buffer, level, &r);
  MarkEdgesInAlpha(buffer, level, levelGain, 1, r);
}

// Same Laplacian for a Grey8 level, times gain and capped at 255, written into the destination's
// 8-bit alpha; the source is not changed.
void MarkGrey8EdgesInAlpha(const ImageBuffer* source, int32_t level, int32_t gain, const Rect& rect,
                           ImageBuffer* destination) {
  if (!LevelIsReadable(source, level)) return;
  Rect r;
  LevelRect(source, level, &r);
  ClipRect16(&r, &rect);
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x) {
      const int64_t e = (int64_t(GetPixelGrey8(x + 1, y, source, level)) + GetPixelGrey8(x - 1, y, source, level) +
                         GetPixelGrey8(x, y + 1, source, level) + GetPixelGrey8(x, y - 1, source, level) -
                         4 * int64_t(GetPixelGrey8(x, y, source, level))) *
                        gain;
      const int64_t m = Magnitude(e);
      SetPixelAlpha8(x, y, destination, level, int32_t(m < 255 ? m : 255));
    }
}

// Each channel is step * (n + 1) mod 256 over 255, with steps 20, 37 and 49; the double modulo
// keeps negative n in range. n = 12 gives red 260 mod 256 = 4, so 4/255.
UnitRgba LevelTintColour(int32_t n) {
  auto channel = [n](int32_t step) { return float(((int64_t(step) * n + step) % 256 + 256) % 256) / 255.0f; };
  return UnitRgba{channel(20), channel(37), channel(49), 1.0f};
}

// Converts tile i's bounds into a Rect, whose fields run top, left, bottom, right, narrowing each
// to int16_t.
void ImageTileRect(const ImageBuffer* buffer, int32_t i, Rect* rect) {
  int32_t left, top, right, bottom;
  ImageTileBounds(buffer, i, &left, &top, &right, &bottom);
  *rect = Rect{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
}
