/*
 * Reads and writes single pixels of one ImageBuffer level, one accessor per pixel layout. Typed
 * getters and setters check the buffer's pixel type first. Getters then read through
 * ClampedPixelAt and setters write through WritablePixelAt; when either refuses, typed getters
 * yield zeros and setters do nothing. Dispatchers pick the typed accessor from pixelType, and the
 * 0..1 conversions, alpha helpers and normalised-coordinate helpers are built on those dispatchers
 * and accessors. The integer channel interfaces carry RgbaFloat and GreyFloat channels as raw
 * 32-bit patterns, so one signature serves every layout and a get followed by a set copies float
 * pixels exactly.
 */
#include "image/pixel_accessors.h"

#include <cstring>

#include "image/safe_convert.h"
#include "image/tile_addressing.h"

namespace {

// Typed address helpers: null when the buffer is of another type.
uint8_t* ClampedOfType(const ImageBuffer* buffer, int32_t level, int32_t x, int32_t y, int32_t type) {
  // Null both for a null buffer and for a type mismatch, so callers need only one test before
  // dereferencing.
  return (buffer && buffer->pixelType == type) ? ClampedPixelAt(buffer, level, x, y) : nullptr;
}

// Same as ClampedOfType but for writes, where WritablePixelAt decides which coordinates are
// accepted.
uint8_t* WritableOfType(const ImageBuffer* buffer, int32_t level, int32_t x, int32_t y, int32_t type) {
  return (buffer && buffer->pixelType == type) ? WritablePixelAt(buffer, level, x, y) : nullptr;
}

// Both two-byte grey types share one 16-bit unsigned layout in these accessors.
bool IsTwoByteGrey(const ImageBuffer* buffer) {
  return buffer && (buffer->pixelType == Grey16 || buffer->pixelType == PixelTypeTwoByte);
}

// memcpy rather than a pointer cast, so a pixel address needs no 4-byte alignment.
void StoreWord(uint8_t* p, PackedRgba8 word) { std::memcpy(p, &word, 4); }

PackedRgba8 LoadWord(const uint8_t* p) {
  PackedRgba8 word;
  std::memcpy(&word, p, 4);
  return word;
}

// Memory order is r, g, b, a, and each channel keeps only its low 16 bits, so 65536 stores as 0.
void StoreRgba16(uint8_t* p, int32_t r, int32_t g, int32_t b, int32_t a) {
  const uint16_t v[4] = {uint16_t(r), uint16_t(g), uint16_t(b), uint16_t(a)};
  std::memcpy(p, v, sizeof v);
}

// Copies four raw 32-bit patterns, used for RgbaFloat pixels whose ints came from
// GetPixelRgbaFloatAt.
void StoreBits(uint8_t* p, int32_t c0, int32_t c1, int32_t c2, int32_t c3) {
  const int32_t v[4] = {c0, c1, c2, c3};
  std::memcpy(p, v, sizeof v);
}

// Picks the pixel whose centre is nearest below u: size 256 and u = 0.5 give 128 - 0.5 = 127.5,
// truncated to 127.
int32_t UnitCoordinate(int32_t size, float u) { return TruncateToInt(float(float(size) * u) - 0.5f); }

}  // namespace

// Red goes in the top byte and alpha in the low byte; shifting r by 24 already drops its high
// bits, so only g, b and a need a mask. For example, (1, 2, 3, 255) packs to 0x010203FF.
PackedRgba8 PackRgba8(int32_t r, int32_t g, int32_t b, int32_t a) {
  return (uint32_t(r) << 24) | (uint32_t(g & 255) << 16) | (uint32_t(b & 255) << 8) | uint32_t(a & 255);
}

void UnpackRgba8(PackedRgba8 word, int32_t* r, int32_t* g, int32_t* b, int32_t* a) {
  *r = int32_t(word >> 24);
  *g = int32_t((word >> 16) & 255);
  *b = int32_t((word >> 8) & 255);
  *a = int32_t(word & 255);
}

void SetPixelGrey8(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, int32_t value) {
  if (uint8_t* p = WritableOfType(buffer, level, x, y, Grey8)) *p = uint8_t(value);
}

// A refused read returns 0, which callers cannot tell apart from a black pixel.
int32_t GetPixelGrey8(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level) {
  const uint8_t* p = ClampedOfType(buffer, level, x, y, Grey8);
  return p ? *p : 0;
}

int32_t GetPixelGrey16(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level) {
  if (!IsTwoByteGrey(buffer)) return 0;
  const uint8_t* p = ClampedPixelAt(buffer, level, x, y);
  if (!p) return 0;
  uint16_t v;
  std::memcpy(&v, p, 2);
  // Read as unsigned, so the result is 0..65535.
  return v;
}

void SetPixelGrey16(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, int32_t value) {
  if (!IsTwoByteGrey(buffer)) return;
  if (uint8_t* p = WritablePixelAt(buffer, level, x, y)) {
    // Only the low 16 bits are kept, e.g. 65537 stores 1.
    const uint16_t v = uint16_t(value);
    std::memcpy(p, &v, 2);
  }
}

// Returns the float's bit pattern, not its value, matching the GreyFloat case of
// SetPixelSingleChannel so integers round-trip unchanged.
int32_t GetPixelGreyFloat(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level) {
  const uint8_t* p = ClampedOfType(buffer, level, x, y, GreyFloat);
  int32_t bits = 0;
  if (p) std::memcpy(&bits, p, 4);
  return bits;
}

float GetPixelGreyFloatValue(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level) {
  const uint8_t* p = ClampedOfType(buffer, level, x, y, GreyFloat);
  float value = 0.0f;
  if (p) std::memcpy(&value, p, 4);
  return value;
}

void SetPixelGreyFloat(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, float value) {
  if (uint8_t* p = WritableOfType(buffer, level, x, y, GreyFloat)) std::memcpy(p, &value, 4);
}

void SetPixelRgba8(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, int32_t r, int32_t g, int32_t b,
                   int32_t a) {
  if (uint8_t* p = WritableOfType(buffer, level, x, y, Rgba8)) StoreWord(p, PackRgba8(r, g, b, a));
}

// No type, tile or range test: the caller must pass an in-range pixel of an Rgba8 buffer.
void PutPixelRgba8(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, int32_t r, int32_t g, int32_t b,
                   int32_t a) {
  StoreWord(PixelAt(buffer, level, x, y), PackRgba8(r, g, b, a));
}

void GetPixelRgba8(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level, int32_t* r, int32_t* g, int32_t* b,
                   int32_t* a) {
  const uint8_t* p = ClampedOfType(buffer, level, x, y, Rgba8);
  // A refused read unpacks the word 0, so all four outputs become 0.
  UnpackRgba8(p ? LoadWord(p) : 0u, r, g, b, a);
}

void GetPixelRgba8Word(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level, PackedRgba8* word) {
  const uint8_t* p = ClampedOfType(buffer, level, x, y, Rgba8);
  *word = p ? LoadWord(p) : 0u;
}

void SetPixelRgba16(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, int32_t r, int32_t g, int32_t b,
                    int32_t a) {
  if (uint8_t* p = WritableOfType(buffer, level, x, y, Rgba16)) StoreRgba16(p, r, g, b, a);
}

void PutPixelRgba16(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, int32_t r, int32_t g, int32_t b,
                    int32_t a) {
  // Unchecked like PutPixelRgba8; the buffer must be Rgba16 and the pixel in range.
  StoreRgba16(PixelAt(buffer, level, x, y), r, g, b, a);
}

void GetPixelRgba16(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level, int32_t* r, int32_t* g, int32_t* b,
                    int32_t* a) {
  // Zero-filled first so a refused read reports zeros.
  uint16_t v[4] = {0, 0, 0, 0};
  if (const uint8_t* p = ClampedOfType(buffer, level, x, y, Rgba16)) std::memcpy(v, p, sizeof v);
  *r = v[0];
  *g = v[1];
  *b = v[2];
  *a = v[3];
}

void SetPixelRgbaFloat(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, float r, float g, float b, float a) {
  if (uint8_t* p = WritableOfType(buffer, level, x, y, RgbaFloat)) {
    const float v[4] = {r, g, b, a};
    std::memcpy(p, v, sizeof v);
  }
}

void GetPixelRgbaFloat(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level, float* r, float* g, float* b,
                       float* a) {
  float v[4] = {0, 0, 0, 0};
  if (const uint8_t* p = ClampedOfType(buffer, level, x, y, RgbaFloat)) std::memcpy(v, p, sizeof v);
  *r = v[0];
  *g = v[1];
  *b = v[2];
  *a = v[3];
}

// Copies the four float bit patterns into ints; SetPixelChannels writes them back through
// StoreBits unchanged.
void GetPixelRgbaFloatAt(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level, int32_t* c0, int32_t* c1,
                         int32_t* c2, int32_t* c3) {
  int32_t v[4] = {0, 0, 0, 0};
  if (const uint8_t* p = ClampedOfType(buffer, level, x, y, RgbaFloat)) std::memcpy(v, p, sizeof v);
  *c0 = v[0];
  *c1 = v[1];
  *c2 = v[2];
  *c3 = v[3];
}

void SetPixelRgb16(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, int32_t c0, int32_t c1, int32_t c2) {
  if (uint8_t* p = WritableOfType(buffer, level, x, y, Rgb16Signed)) {
    // Casting through uint16_t keeps the low 16 bits, so 65535 is stored as -1 and GetPixelRgb16
    // reads it back as -1.
    const int16_t v[3] = {int16_t(uint16_t(c0)), int16_t(uint16_t(c1)), int16_t(uint16_t(c2))};
    std::memcpy(p, v, sizeof v);
  }
}

void GetPixelRgb16(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level, int32_t* c0, int32_t* c1,
                   int32_t* c2) {
  int16_t v[3] = {0, 0, 0};
  if (const uint8_t* p = ClampedOfType(buffer, level, x, y, Rgb16Signed)) std::memcpy(v, p, sizeof v);
  *c0 = v[0];
  *c1 = v[1];
  *c2 = v[2];
}

// Writes only the four colour layouts; grey and other types are ignored, and Rgb16Signed drops c3.
void SetPixelChannels(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, int32_t c0, int32_t c1, int32_t c2,
                      int32_t c3) {
  if (!buffer) return;
  switch (buffer->pixelType) {
    case Rgba8:
      // The switch has already proved the type, so this case and the RgbaFloat case call
      // WritablePixelAt directly.
      if (uint8_t* p = WritablePixelAt(buffer, level, x, y)) StoreWord(p, PackRgba8(c0, c1, c2, c3));
      break;
    case Rgba16:
      SetPixelRgba16(x, y, buffer, level, c0, c1, c2, c3);
      break;
    case RgbaFloat:
      if (uint8_t* p = WritablePixelAt(buffer, level, x, y)) StoreBits(p, c0, c1, c2, c3);
      break;
    case Rgb16Signed:
      SetPixelRgb16(x, y, buffer, level, c0, c1, c2);
      break;
    default:
      break;
  }
}

// A null buffer or a grey or unknown type leaves all outputs untouched, and Rgb16Signed leaves c3
// untouched, so callers should initialise them.
void GetPixelChannels(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level, int32_t* c0, int32_t* c1,
                      int32_t* c2, int32_t* c3) {
  if (!buffer) return;
  switch (buffer->pixelType) {
    case Rgba8:
      GetPixelRgba8(x, y, buffer, level, c0, c1, c2, c3);
      break;
    case Rgba16:
      GetPixelRgba16(x, y, buffer, level, c0, c1, c2, c3);
      break;
    case RgbaFloat:
      GetPixelRgbaFloatAt(x, y, buffer, level, c0, c1, c2, c3);
      break;
    case Rgb16Signed:
      GetPixelRgb16(x, y, buffer, level, c0, c1, c2);
      break;
    default:
      break;
  }
}

void ReadPixelChannels(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level, int32_t* c0, int32_t* c1,
                       int32_t* c2, int32_t* c3) {
  GetPixelChannels(x, y, buffer, level, c0, c1, c2, c3);
}

// Unlike SetPixelChannels this reads pixelType without a null test and uses the unchecked Put
// writers, so buffer must be non-null and the pixel in range; other types are ignored.
void PutPixelChannels(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, int32_t c0, int32_t c1, int32_t c2,
                      int32_t c3) {
  if (buffer->pixelType == Rgba8)
    PutPixelRgba8(x, y, buffer, level, c0, c1, c2, c3);
  else if (buffer->pixelType == Rgba16)
    PutPixelRgba16(x, y, buffer, level, c0, c1, c2, c3);
}

// Grey counterpart of GetPixelChannels; a GreyFloat buffer yields its bit pattern as an int.
int32_t GetPixelSingleChannel(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level) {
  if (!buffer) return 0;
  switch (buffer->pixelType) {
    case Grey8:
      return GetPixelGrey8(x, y, buffer, level);
    case GreyFloat:
      return GetPixelGreyFloat(x, y, buffer, level);
    case Grey16:
    case PixelTypeTwoByte:
      return GetPixelGrey16(x, y, buffer, level);
    default:
      return 0;
  }
}

void SetPixelSingleChannel(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, int32_t value) {
  if (!buffer) return;
  switch (buffer->pixelType) {
    case Grey8:
      SetPixelGrey8(x, y, buffer, level, value);
      break;
    case GreyFloat:
      // Stores the int's four bytes as they are, so the value is treated as float bits, mirroring
      // GetPixelGreyFloat.
      if (uint8_t* p = WritablePixelAt(buffer, level, x, y)) std::memcpy(p, &value, 4);
      break;
    case Grey16:
    case PixelTypeTwoByte:
      SetPixelGrey16(x, y, buffer, level, value);
      break;
    default:
      break;
  }
}

// A null buffer or an unknown type returns without touching *unit.
void FetchPixelFloat(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level, UnitRgba* unit) {
  if (!buffer) return;
  const float scale = buffer->inverseFullScale;
  switch (buffer->pixelType) {
    case Rgba8:
    case Rgba16: {
      int32_t c[4] = {0, 0, 0, 0};
      // Integer channels are multiplied by inverseFullScale; for example, if that is 1/255, an
      // Rgba8 channel of 255 becomes 1.0.
      GetPixelChannels(x, y, buffer, level, &c[0], &c[1], &c[2], &c[3]);
      *unit = UnitRgba{float(c[0]) * scale, float(c[1]) * scale, float(c[2]) * scale, float(c[3]) * scale};
      break;
    }
    case RgbaFloat:
      // Float channels are copied without scaling.
      GetPixelRgbaFloat(x, y, buffer, level, &unit->r, &unit->g, &unit->b, &unit->a);
      break;
    case GreyFloat: {
      // Grey pixels become opaque grey: all three colour channels take the value and alpha is 1.
      const float v = GetPixelGreyFloatValue(x, y, buffer, level);
      *unit = UnitRgba{v, v, v, 1.0f};
      break;
    }
    case Grey8:
    case Grey16:
    case PixelTypeTwoByte: {
      // Grey8 and the two-byte types use the same inverseFullScale as the colour integer types.
      const float v = float(GetPixelSingleChannel(x, y, buffer, level)) * scale;
      *unit = UnitRgba{v, v, v, 1.0f};
      break;
    }
    default:
      break;
  }
}

// Grey buffers are not written, so only the RGBA half of FetchPixelFloat is inverted.
void SetPixelFromUnit(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, const UnitRgba& unit) {
  if (!buffer) return;
  if (buffer->pixelType == Rgba8 || buffer->pixelType == Rgba16) {
    const float s = buffer->fullScale;
    // Truncation, not rounding, so with fullScale 255 a channel of 0.999 stores 254.
    SetPixelChannels(x, y, buffer, level, TruncateToInt(unit.r * s), TruncateToInt(unit.g * s),
                     TruncateToInt(unit.b * s), TruncateToInt(unit.a * s));
  } else if (buffer->pixelType == RgbaFloat) {
    SetPixelRgbaFloat(x, y, buffer, level, unit.r, unit.g, unit.b, unit.a);
  }
}

void PixelToUnitCoords(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level, float* u, float* v) {
  // A level outside 0..kMaxImageLevels - 1 falls back to level 0, so the inverse-size arrays are
  // never indexed out of range. u is measured at the pixel centre: if invLevelWidth holds 1 /
  // width, x = 0 on a width of 4 gives 0.125.
  if (level < 0 || level >= kMaxImageLevels) level = 0;
  *u = (float(x) + 0.5f) * buffer->invLevelWidth[level];
  *v = (float(y) + 0.5f) * buffer->invLevelHeight[level];
}

void PixelToUnitCoordsLevel0(int32_t x, int32_t y, const ImageBuffer* buffer, float* u, float* v) {
  PixelToUnitCoords(x, y, buffer, 0, u, v);
}

void* PixelAddress(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level) {
  return ClampedPixelAt(buffer, level, x, y);
}

int32_t PixelTileIndex(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level) {
  if (!LevelIsReadable(buffer, level)) return -1;
  // Coordinates are clamped to the level first. Shifting by kTileShift gives the tile column and
  // row, and firstTile[level] offsets the index to the level's first tile in tiles.
  const int32_t cx = ClampIndex(x, buffer->maxX[level]), cy = ClampIndex(y, buffer->maxY[level]);
  return buffer->firstTile[level] + buffer->tilesPerRow[level] * (cy >> kTileShift) + (cx >> kTileShift);
}

int32_t PixelTileWidth(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level) {
  const int32_t index = PixelTileIndex(x, y, buffer, level);
  // An unreadable level gives index -1 and so width 0.
  return index < 0 ? 0 : buffer->tiles[index].width;
}

void SetAlphaOpaque(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level) {
  SetPixelAlpha8(x, y, buffer, level, 255);
}

void SetPixelAlpha8(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, int32_t value) {
  // Keeps the RGB bytes and replaces only the low alpha byte; a non-Rgba8 buffer is left alone.
  if (uint8_t* p = WritableOfType(buffer, level, x, y, Rgba8))
    StoreWord(p, (LoadWord(p) & 0xFFFFFF00u) | uint32_t(value & 255));
}

void ScalePixelAlpha(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, int32_t factor) {
  if (uint8_t* p = ClampedOfType(buffer, level, x, y, Rgba8)) {
    const PackedRgba8 word = LoadWord(p);
    // The factor is clamped to 0..256 so alpha can only shrink: 256 keeps it and 128 halves it,
    // e.g. 200 becomes 100.
    const uint32_t scale = uint32_t(factor < 0 ? 0 : (factor > 256 ? 256 : factor));
    const uint32_t alpha = ((word & 255u) * scale) >> 8;
    StoreWord(p, (word & 0xFFFFFF00u) | (alpha & 255u));
  }
}

void SetPixelRgba8AtUnit(float u, float v, ImageBuffer* buffer, int32_t level, int32_t r, int32_t g, int32_t b,
                         int32_t a) {
  // Checked first because sampleWidth and sampleHeight are indexed by level before any accessor
  // can refuse.
  if (!LevelIsReadable(buffer, level)) return;
  SetPixelRgba8(UnitCoordinate(buffer->sampleWidth[level], u), UnitCoordinate(buffer->sampleHeight[level], v), buffer,
                level, r, g, b, a);
}

int32_t GetPixelGrey8AtUnit(const ImageBuffer* buffer, int32_t level, float u, float v) {
  if (!LevelIsReadable(buffer, level)) return 0;
  return GetPixelGrey8(UnitCoordinate(buffer->sampleWidth[level], u), UnitCoordinate(buffer->sampleHeight[level], v),
                       buffer, level);
}

void GetPixelChannelsAtUnit(float u, float v, const ImageBuffer* buffer, int32_t level, int32_t* c0, int32_t* c1,
                            int32_t* c2, int32_t* c3) {
  if (!LevelIsReadable(buffer, level)) return;
  GetPixelChannels(UnitCoordinate(buffer->sampleWidth[level], u), UnitCoordinate(buffer->sampleHeight[level], v),
                   buffer, level, c0, c1, c2, c3);
}

float SampleBilinearGreyFloat(float x, float y, const ImageBuffer* buffer, int32_t level) {
  // The fractions fx and fy are measured from the base pixels BilinearBase returns.
  const int32_t x0 = BilinearBase(x), y0 = BilinearBase(y);
  const float fx = x - float(x0), fy = y - float(y0);
  // Each neighbour is a clamped GreyFloat read, so another pixel type reads as 0 everywhere.
  const float p00 = GetPixelGreyFloatValue(x0, y0, buffer, level);
  const float p10 = GetPixelGreyFloatValue(x0 + 1, y0, buffer, level);
  const float p01 = GetPixelGreyFloatValue(x0, y0 + 1, buffer, level);
  const float p11 = GetPixelGreyFloatValue(x0 + 1, y0 + 1, buffer, level);
  // Horizontal blends first, then vertical: with fx = 0.25, p00 = 0 and p10 = 4, top is 1.
  const float top = p00 + (p10 - p00) * fx;
  const float bottom = p01 + (p11 - p01) * fx;
  return top + (bottom - top) * fy;
}
