/*
 * Copies and resamples whole images. CopyImageBuffer copies level 0 pixel by pixel when the sizes
 * match, and otherwise hands over to ResampleImageRect. ResampleImageRect fills a destination
 * rectangle from trilinear reads of the source, at the level that ResampleReadLevel picks, with a
 * per-pixel writer chosen once per call by module variant. Both paths end by rebuilding every mip
 * level of the destination from its level 0.
 */
#include "image/image_operations.h"

#include <algorithm>
#include <cmath>

#include "image/image_sampling.h"
#include "image/image_sampling_kit.h"
#include "image/mip_levels.h"
#include "image/pixel_accessors.h"
#include "image/safe_convert.h"
#include "sdk/module_variant.h"
#include "sdk/rect16.h"

namespace {

// Scales a 0..1 component to a byte and clamps it to 0..255, so reads outside the range saturate
// instead of wrapping.
int32_t UnitToByteClamped(float component) {
  const int32_t v = TruncateToInt(component * 255.0f);
  return v < 0 ? 0 : (v > 255 ? 255 : v);
}

float ClampUnit(float x) {
  if (!(x > 0.0f)) return 0.0f;  // also NaN
  return x > 1.0f ? 1.0f : x;
}

// The colour read in 0..1; an Rgba8 destination takes it as clamped bytes,
// wider destinations at their own scale. Every written pixel is opaque.
void WriteUnitRead(const ImageBuffer* source, int32_t level, float fraction, float u, float v, ImageBuffer* destination,
                   int32_t x, int32_t y) {
  UnitRgba colour;
  SampleTrilinearUnit(source, level, fraction, u, v, &colour);
  if (destination->pixelType == Rgba8) {
    SetPixelRgba8(x, y, destination, 0, UnitToByteClamped(colour.r), UnitToByteClamped(colour.g),
                  UnitToByteClamped(colour.b), 255);
  } else {
    SetPixelFromUnit(x, y, destination, 0,
                     UnitRgba{ClampUnit(colour.r), ClampUnit(colour.g), ClampUnit(colour.b), 1.0f});
  }
}

// One channel of an unscaled read as a byte, by the source's pixel type.
int32_t UnscaledToByte(float value, int32_t pixelType) {
  int32_t byte;
  // Rgba16 values are clamped to 0..32768 and mapped with (v + 1) >> 7: 16384 gives 128, and 32768
  // gives 256, which the min brings down to 255.
  if (pixelType == Rgba16) {
    const float clamped = !(value > 0.0f) ? 0.0f : (value > 32768.0f ? 32768.0f : value);
    byte = std::min((int32_t(clamped) + 1) >> 7, 255);
  } else if (pixelType == RgbaFloat) {
    byte = ConvertUnitToByte(value);
  } else {
    byte = TruncateToInt(value);
  }
  return std::clamp(byte, 0, 255);
}

// The 32-bit module's way: the unscaled read turned into bytes here, written
// only into Rgba8 images, every pixel opaque.
void WriteUnscaledRead(const ImageBuffer* source, int32_t level, float fraction, float u, float v,
                       ImageBuffer* destination, int32_t x, int32_t y) {
  if (destination->pixelType != Rgba8) return;
  float c[4];
  SampleTrilinear(source, level, fraction, u, v, &c[0], &c[1], &c[2], &c[3]);
  const int32_t type = source->pixelType;
  SetPixelRgba8(x, y, destination, 0, UnscaledToByte(c[0], type), UnscaledToByte(c[1], type),
                UnscaledToByte(c[2], type), 255);
}

}  // namespace

float ResampleReadLevel(int32_t sourceWidth, int32_t destinationWidth, float bias, int32_t lastLevel) {
  if (destinationWidth <= 0) return 0.0f;
  // A width ratio of 1024 / 256 = 4 has log2 2. With bias 0.5 the result is 1.5, read as level 1
  // blended halfway toward level 2.
  const float ratio = float(sourceWidth) / float(destinationWidth);
  // The 32-bit module takes the fast approximation, 0 for ratios up to 1.
  const double log2Ratio =
      GetModuleVariant() == ModuleVariant32 ? double(FastLog2(ratio)) : double(std::log(ratio)) * 1.442695040888963;
  float b = float(log2Ratio - double(bias));
  if (!(b >= 0.0f)) b = 0.0f;  // also NaN from an empty source
  if (b > float(lastLevel)) b = float(lastLevel);
  return b;
}

void ResampleImageRect(const ImageBuffer* source, ImageBuffer* destination, const Rect& sourceRect,
                       const Rect& destinationRect, float bias) {
  if (!source || !destination) return;
  // Only the width ratio picks the level. The source rectangle's height and offsets are not used,
  // and the whole source is read over u, v in 0..1.
  const int32_t sw = sourceRect.right - sourceRect.left;
  const int32_t dw = destinationRect.right - destinationRect.left;
  const int32_t dh = destinationRect.bottom - destinationRect.top;
  const float b = ResampleReadLevel(sw, dw, bias, source->lastLevel);
  const int32_t level = int32_t(b);
  const float fraction = b - float(level);
  // In the 32-bit module the chosen writer returns without writing for a destination that is not
  // Rgba8, so such a destination only has its levels rebuilt.
  const auto write = GetModuleVariant() == ModuleVariant32 ? WriteUnscaledRead : WriteUnitRead;
  for (int32_t i = 0; i < dh; ++i) {
    for (int32_t j = 0; j < dw; ++j) {
      float u, v;
      // u, v are the centres of the destination rectangle's pixels in 0..1, which maps the
      // rectangle onto the whole source.
      PixelCentreToUnit(j, i, &u, &v, float(dw), float(dh));
      write(source, level, fraction, u, v, destination, destinationRect.left + j, destinationRect.top + i);
    }
  }
  // Levels above 0 derive from level 0, so they are rebuilt after it has been written.
  RebuildAllMipLevels(destination);
}

void CopyImageBuffer(const ImageBuffer* source, ImageBuffer* destination) {
  if (!source || !destination) return;
  // For different sizes, all of level 0 is resampled with bias 0.5, which reads half a level finer
  // than the width ratio alone would pick.
  if (!HasSameSize(source, destination)) {
    Rect sourceRect, destinationRect;
    LevelRect(source, 0, &sourceRect);
    LevelRect(destination, 0, &destinationRect);
    ResampleImageRect(source, destination, sourceRect, destinationRect, 0.5f);
    return;
  }
  if (source->tiles && destination->tiles) CopyLevelPixels(source, destination, 0, 0);
  RebuildAllMipLevels(destination);
}

void CopyLevelPixels(const ImageBuffer* source, ImageBuffer* destination, int32_t sourceLevel,
                     int32_t destinationLevel) {
  if (!source || !destination || source->pixelType != destination->pixelType) return;
  Rect r, limit;
  LevelRect(destination, destinationLevel, &r);
  LevelRect(source, sourceLevel, &limit);
  // Clipping to the source level keeps every read inside both levels. Both rectangles start at 0,
  // 0, so the loops run from zero up to right and bottom.
  ClipRect16(&r, &limit);
  if (IsRect16Empty(&r)) return;
  for (int32_t y = 0; y < r.bottom; ++y) {
    for (int32_t x = 0; x < r.right; ++x) {
      UnitRgba unit{0, 0, 0, 0};
      // Each pixel passes through the 0..1 float form, so one loop serves whatever pixel type the
      // two buffers share.
      FetchPixelFloat(x, y, source, sourceLevel, &unit);
      SetPixelFromUnit(x, y, destination, destinationLevel, unit);
    }
  }
}
