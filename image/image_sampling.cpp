/*
 * Reads two adjacent mip levels at normalised u, v and blends them by a fraction, with one entry
 * per pixel type, a dispatcher by type and a form scaled by the buffer's reciprocal full scale.
 * Each read maps u, v separately to the pixel coordinates of levels e and e + 1, calls the
 * filtered per-type read and interpolates. A fraction of 0 skips the second read. Small
 * float-to-byte conversions, level rectangles and a pixel-centre mapping sit alongside.
 */
#include "image/image_sampling.h"

#include <cmath>
#include <cstring>

#include "image/resample_kernels.h"
#include "image/safe_convert.h"
#include "sdk/module_variant.h"

namespace {

typedef void (*FilteredRead4)(const ImageBuffer*, int32_t, float, float, float*, float*, float*, float*);

// Level e is at most the next-to-last level; a negative level reads level 0.
int32_t TrilinearLevel(const ImageBuffer* buffer, int32_t level) {
  // The level is capped at lastLevel - 1 so that e + 1 always names an existing level: with
  // lastLevel 5, a request for level 7 reads levels 4 and 5.
  if (level < 0) return 0;
  const int32_t highest = buffer->lastLevel - 1;
  return level < highest ? level : highest;
}

// With size 8 and u 0.5 the coordinate is 3.5, halfway between the centres of pixels 3 and 4.
float LevelCoordinate(int32_t size, float unit) { return float(double(float(size) * unit) - 0.5); }

// At least two levels are required, since a read may touch both e and e + 1.
bool CanSample(const ImageBuffer* buffer) { return buffer && buffer->tiles && buffer->lastLevel >= 1; }

void Trilinear4(FilteredRead4 read, const ImageBuffer* buffer, int32_t level, float fraction, float u, float v,
                float out[4]) {
  out[0] = out[1] = out[2] = out[3] = 0.0f;
  if (!CanSample(buffer)) return;
  const int32_t e = TrilinearLevel(buffer, level);
  read(buffer, e, LevelCoordinate(buffer->sampleWidth[e], u), LevelCoordinate(buffer->sampleHeight[e], v), &out[0],
       &out[1], &out[2], &out[3]);
  if (fraction == 0.0f) return;
  float hi[4];
  read(buffer, e + 1, LevelCoordinate(buffer->sampleWidth[e + 1], u), LevelCoordinate(buffer->sampleHeight[e + 1], v),
       &hi[0], &hi[1], &hi[2], &hi[3]);
  // Linear blend: fraction 0.25 between 10 and 30 gives 15.
  for (int c = 0; c < 4; ++c) out[c] = (hi[c] - out[c]) * fraction + out[c];
}

void Assign4(const float in[4], float* r, float* g, float* b, float* a) {
  *r = in[0];
  *g = in[1];
  *b = in[2];
  *a = in[3];
}

}  // namespace

float SampleTrilinearGrey8(const ImageBuffer* buffer, int32_t level, float fraction, float u, float v) {
  if (!CanSample(buffer)) return 0.0f;
  const int32_t e = TrilinearLevel(buffer, level);
  const float lo = SampleFilteredGrey8(buffer, e, LevelCoordinate(buffer->sampleWidth[e], u),
                                       LevelCoordinate(buffer->sampleHeight[e], v));
  if (fraction == 0.0f) return lo;
  const float hi = SampleFilteredGrey8(buffer, e + 1, LevelCoordinate(buffer->sampleWidth[e + 1], u),
                                       LevelCoordinate(buffer->sampleHeight[e + 1], v));
  return (hi - lo) * fraction + lo;
}

void SampleTrilinearRgba8(const ImageBuffer* buffer, int32_t level, float fraction, float u, float v, float* r,
                          float* g, float* b, float* a) {
  float out[4];
  Trilinear4(SampleFilteredRgba8, buffer, level, fraction, u, v, out);
  Assign4(out, r, g, b, a);
}

void SampleTrilinearRgba16(const ImageBuffer* buffer, int32_t level, float fraction, float u, float v, float* r,
                           float* g, float* b, float* a) {
  float out[4];
  Trilinear4(SampleFilteredRgba16, buffer, level, fraction, u, v, out);
  Assign4(out, r, g, b, a);
}

void SampleTrilinearRgbaFloat(const ImageBuffer* buffer, int32_t level, float fraction, float u, float v, float* r,
                              float* g, float* b, float* a) {
  float out[4];
  Trilinear4(SampleFilteredRgbaFloat, buffer, level, fraction, u, v, out);
  Assign4(out, r, g, b, a);
}

void SampleTrilinear(const ImageBuffer* buffer, int32_t level, float fraction, float u, float v, float* r, float* g,
                     float* b, float* a) {
  // A null buffer becomes type -1 and falls through to the default, so every output is zeroed.
  const int32_t type = buffer ? buffer->pixelType : -1;
  switch (type) {
    case Rgba8:
      SampleTrilinearRgba8(buffer, level, fraction, u, v, r, g, b, a);
      break;
    case Rgba16:
      SampleTrilinearRgba16(buffer, level, fraction, u, v, r, g, b, a);
      break;
    case RgbaFloat:
      SampleTrilinearRgbaFloat(buffer, level, fraction, u, v, r, g, b, a);
      break;
    case Grey8:
      // The 32-bit module's one trilinear read knows the four-channel types only.
      if (GetModuleVariant() != ModuleVariant32) {
        *r = *g = *b = SampleTrilinearGrey8(buffer, level, fraction, u, v);
        *a = 255.0f;
        break;
      }
      [[fallthrough]];
    default:
      *r = *g = *b = *a = 0.0f;
      break;
  }
}

void SampleTrilinearUnit(const ImageBuffer* buffer, int32_t level, float fraction, float u, float v, UnitRgba* colour) {
  float r, g, b, a;
  SampleTrilinear(buffer, level, fraction, u, v, &r, &g, &b, &a);
  // A null buffer gives scale 0, so the colour comes out all zeros. Otherwise each unscaled value
  // is multiplied by inverseFullScale.
  const float s = buffer ? buffer->inverseFullScale : 0.0f;
  *colour = UnitRgba{r * s, g * s, b * s, a * s};
}

int32_t GetFloatExponent(float x) {
  uint32_t bits;
  std::memcpy(&bits, &x, 4);
  // Returns the raw exponent field less 127: 6.0 gives 2 and 0.75 gives -1. Zero and subnormals
  // give -127, and the sign bit is ignored.
  return int32_t((bits >> 23) & 255u) - 127;
}

int32_t ConvertUnitToByte(float x) {
  const int32_t v = TruncateToInt(x * 255.0f);
  return v < 0 ? 0 : (v > 255 ? 255 : v);
}

int32_t ConvertFloatToByteSqrt(float x) {
  // The square root is taken before scaling, so 0.25 maps to about 127, and every input from 1
  // upward saturates at 255.
  if (!(x > 0.0f)) return 0;  // also NaN
  if (x > 65535.0f) x = 65535.0f;
  const int32_t v = TruncateToInt(std::sqrt(x) * 255.0f);
  return v > 255 ? 255 : v;
}

void LevelRect(const ImageBuffer* buffer, int32_t n, Rect* rect) {
  *rect = Rect{0, 0, 0, 0};
  // Any invalid level leaves the rectangle empty. Sizes are stored as int16 and the top-left
  // corner stays at 0, 0.
  if (!buffer || n < 0 || n > buffer->lastLevel || n >= kMaxImageLevels) return;
  rect->bottom = int16_t(buffer->levelHeight[n]);
  rect->right = int16_t(buffer->levelWidth[n]);
}

// Maps pixel index i to (2i + 1) / (2 width): with width 4, pixel 0 gives 0.125 and pixel 3 gives
// 0.875.
void PixelCentreToUnit(int32_t i, int32_t j, float* u, float* v, float width, float height) {
  *u = float(i + 1 + i) / (2.0f * width);
  *v = float(j + 1 + j) / (2.0f * height);
}
