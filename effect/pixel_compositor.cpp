/*
 * Composites one effect colour onto one pixel of the current render target. PrepareCompositeRow
 * checks the host record and target once per row, picks the 8-bit, 16-bit or float path from the
 * image mode and depth, and fixes the channel layout. CompositeRowPixel then clamps x and
 * dispatches to that path. The integer paths scale the unit colour to full scale and blend it with
 * the source pixel when the glue is a blending mode. They write the result to the offscreen image,
 * to the host's output row, or, for the preview, weighted by selection and alpha over a
 * checkerboard. The float path writes the colour without a source or blend, and a row whose checks
 * fail keeps path None and writes nothing.
 */
#include "effect/pixel_compositor.h"

#include <algorithm>

#include "effect/blend_modes.h"
#include "effect/name_tables.h"
#include "image/image_buffer.h"
#include "image/image_sampling.h"
#include "image/pixel_accessors.h"

namespace {

// Render target codes; PrepareCompositeRow leaves any other value at path None.
constexpr int32_t kTargetFilterRun = 0;
constexpr int32_t kTargetPreview = 1;
constexpr int32_t kTargetOffscreen = 2;

// About 1/255: it turns a 0..255 selection value into 0..1 and brings the 77/150/28 grey weights,
// which sum to 255, back to a unit scale.
constexpr double kByteToUnit = 0.003921568627451;

// The checker squares are 8 by 8: a square is light when bit 3 of x and bit 3 of y agree, so (0,
// 0) and (8, 8) are light and (8, 0) is dark.
bool IsLight(int32_t x, int32_t y) { return ((x ^ y) & 8) == 0; }

// Float to int toward zero; values a colour never takes (NaN, far out of
// range) are held where the conversion is defined.
int32_t TruncateChannel(double v) {
  // The negated compare is true for NaN as well as for v at or below -2^30; v != v then tells NaN
  // apart so that it gives 0.
  if (!(v > -1073741824.0)) return v != v ? 0 : -1073741824;
  if (v >= 1073741824.0) return 1073741824;
  return static_cast<int32_t>(v);
}

int32_t ClampInt(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

bool IsColourMode(int32_t imageMode) {
  return imageMode == plugInModeRGBColor || imageMode == plugInModeRGB48 || imageMode == plugInModeRGB96;
}

// Channel offset of the site's pixel in a host buffer, in channel units; the
// filter run's buffers hold only the row being rendered.
template <typename T>
T* HostPixel(void* base, int32_t rowBytes, int32_t channels, const CompositeRow& site) {
  // The row step is rowBytes divided by the channel size; for example, 16-bit rows of 600 bytes
  // with 3 channels put (x 3, y 2) at 2 * 300 + 3 * 3 = 609.
  const int64_t row =
      site.target == kTargetPreview ? static_cast<int64_t>(site.y) * (rowBytes / int32_t(sizeof(T))) : 0;
  return static_cast<T*>(base) + row + static_cast<int64_t>(site.x) * channels;
}

// Source channels on an integer path: from the host's input or the offscreen
// image; grey images repeat channel 0.
template <typename T>
IntRgb ReadSource(const CompositeRow& site) {
  IntRgb source{0, 0, 0};
  // The offscreen image supplies its own channels; its alpha is read and dropped.
  if (site.target == kTargetOffscreen) {
    int32_t alpha;
    ReadPixelChannels(site.x, site.y, site.image, 0, &source.r, &source.g, &source.b, &alpha);
    return source;
  }
  const T* in = HostPixel<T>(site.record->inData, site.record->inRowBytes, site.inChannels, site);
  source.r = in[0];
  // Green and blue only from an input pixel that has them: a narrower input
  // than output would otherwise be read into its neighbour.
  if (site.outChannels >= 3 && site.inChannels >= 3) {
    source.g = in[1];
    source.b = in[2];
  } else {
    source.g = source.r;
    source.b = source.r;
  }
  return source;
}

// Steps shared by the integer paths: scale, output alpha, bounds.
struct IntegerEffect {
  IntRgb effect;
  int32_t alphaOut;
};

// Scales the unit colour in place, so the caller's colour is left at full scale; channels are
// floored at zero before the grey mix and capped after it.
IntegerEffect ScaleIntegerEffect(UnitRgba* colour, int32_t fullScale, int32_t outChannels) {
  const float scale = static_cast<float>(fullScale);
  colour->r *= scale;
  colour->g *= scale;
  colour->b *= scale;
  colour->a *= scale;
  IntegerEffect out;
  out.effect = {TruncateChannel(colour->r), TruncateChannel(colour->g), TruncateChannel(colour->b)};
  // 1.007 lifts a full alpha safely past the top before the clamp; the
  // double product is truncated as it is.
  out.alphaOut = ClampInt(TruncateChannel(static_cast<double>(colour->a) * 1.007), 0, fullScale);
  IntRgb& e = out.effect;
  e.r = std::max(e.r, 0);
  e.g = std::max(e.g, 0);
  e.b = std::max(e.b, 0);
  // A single output channel keeps grey in r, using weights 77, 150 and 28 over 256; for example,
  // pure red 255 gives 77 * 255 >> 8 = 76.
  if (outChannels < 3) e.r = (77 * e.r + 150 * e.g + 28 * e.b) >> 8;
  e.r = std::min(e.r, fullScale);
  e.g = std::min(e.g, fullScale);
  e.b = std::min(e.b, fullScale);
  return out;
}

int32_t ResultChannel(const IntRgb& result, int32_t c) { return c == 0 ? result.r : (c == 1 ? result.g : result.b); }

bool IsByteImage(const ImageBuffer* image) { return image->pixelType == Grey8 || image->pixelType == Rgba8; }

void Composite8(const CompositeRow& site, UnitRgba* colour) {
  const IntegerEffect scaled = ScaleIntegerEffect(colour, kFullScale8, site.outChannels);
  const IntRgb source = ReadSource<uint8_t>(site);
  // Normal glue (and anything outside the modes) keeps the effect, which is
  // already within 0..255.
  const IntRgb result = site.blends ? BlendPixel8(site.glue, scaled.effect, source, site.triangleRamp) : scaled.effect;
  if (site.target == kTargetOffscreen) {
    SetPixelRgba8(site.x, site.y, site.image, 0, result.r, result.g, result.b, scaled.alphaOut);
    return;
  }
  uint8_t* out = HostPixel<uint8_t>(site.record->outData, site.record->outRowBytes, site.outChannels, site);
  if (site.target == kTargetPreview) {
    int32_t m = ReadSelectionMask(site.mask, site.x, site.y);
    if (m > 127) m = m + 1;  // full selection weighs 256
    // With a transparency channel, the preview pixel is made opaque and the layer's alpha moves
    // into the weight instead.
    if (site.transparency >= 0) {
      out[site.transparency] = 255;
      m = (m * scaled.alphaOut) >> 8;
    }
    const int32_t chk = CheckerboardValue8(site.x, site.y);
    for (int32_t c = 0; c < site.colourChannels; ++c) {
      // Weighted mix of result and checker over 256; for example, m 64 and result 100 on a light
      // square give (6400 + 192 * 255) >> 8 = 216.
      out[c] = static_cast<uint8_t>((m * ResultChannel(result, c) + chk * (256 - m)) >> 8);
    }
    return;
  }
  // On the filter run, the result goes straight into the host's row, and alpha goes into the
  // transparency channel when there is one.
  for (int32_t c = 0; c < site.colourChannels; ++c) out[c] = static_cast<uint8_t>(ResultChannel(result, c) & 255);
  if (site.transparency >= 0) out[site.transparency] = static_cast<uint8_t>(scaled.alphaOut);
}

// Narrows a 16-bit path value to a byte in steps of 128, capped at 255: 16384 gives 128, and 32768
// gives 256, which is held to 255.
int32_t NarrowToByte(int32_t v) { return std::min(((v + 1) >> 7) & 511, 255); }

void Composite16(const CompositeRow& site, UnitRgba* colour) {
  const IntegerEffect scaled = ScaleIntegerEffect(colour, kFullScale16, site.outChannels);
  const IntRgb source = ReadSource<uint16_t>(site);
  const IntRgb result = site.blends ? BlendPixel16(site.glue, scaled.effect, source) : scaled.effect;
  if (site.target == kTargetOffscreen) {
    // An offscreen image of bytes gets each channel and alpha narrowed; other images take the
    // 16-bit values as they are.
    if (IsByteImage(site.image)) {
      SetPixelRgba8(site.x, site.y, site.image, 0, NarrowToByte(result.r), NarrowToByte(result.g),
                    NarrowToByte(result.b), NarrowToByte(scaled.alphaOut));
    } else {
      SetPixelRgba16(site.x, site.y, site.image, 0, result.r, result.g, result.b, scaled.alphaOut);
    }
    return;
  }
  uint16_t* out = HostPixel<uint16_t>(site.record->outData, site.record->outRowBytes, site.outChannels, site);
  if (site.target == kTargetPreview) {
    int32_t m = ReadSelectionMask(site.mask, site.x, site.y);
    // As on the 8-bit path, the transparency channel is set to full scale; here alpha folds into
    // the weight by a shift of 15.
    if (site.transparency >= 0) {
      out[site.transparency] = kFullScale16;
      m = (m * scaled.alphaOut) >> 15;
    }
    const int32_t chk = CheckerboardValue16(site.x, site.y);
    for (int32_t c = 0; c < site.colourChannels; ++c) {
      out[c] = static_cast<uint16_t>((m * ResultChannel(result, c) + chk * (255 - m)) >> 8);
    }
    return;
  }
  // On the filter run, each channel's low 16 bits go into the row, and alpha goes into the
  // transparency channel when there is one.
  for (int32_t c = 0; c < site.colourChannels; ++c) {
    out[c] = static_cast<uint16_t>(ResultChannel(result, c) & 0xFFFF);
  }
  if (site.transparency >= 0) out[site.transparency] = static_cast<uint16_t>(scaled.alphaOut);
}

// The float path writes the effect colour itself: no source, no blend.
void CompositeFloat(const CompositeRow& site, UnitRgba* colour) {
  float value[3] = {colour->r, colour->g, colour->b};  // full scale 1
  // Alpha is held to 0..1, while the colour channels are not clamped here.
  const float alpha = std::clamp(colour->a, 0.0f, 1.0f);
  if (site.outChannels < 3) {
    // Grey output keeps the weighted sum of the three channels in value[0], scaled back to 0..1 by
    // kByteToUnit.
    value[0] = static_cast<float>((77.0f * value[0] + 150.0f * value[1] + 28.0f * value[2]) * kByteToUnit);
  }
  if (site.target == kTargetOffscreen) {
    if (IsByteImage(site.image)) {
      SetPixelRgba8(site.x, site.y, site.image, 0, ConvertFloatToByteSqrt(value[0]), ConvertFloatToByteSqrt(value[1]),
                    ConvertFloatToByteSqrt(value[2]), ConvertFloatToByteSqrt(alpha));
    } else {
      SetPixelRgbaFloat(site.x, site.y, site.image, 0, value[0], value[1], value[2], alpha);
    }
    return;
  }
  float* out = HostPixel<float>(site.record->outData, site.record->outRowBytes, site.outChannels, site);
  if (site.target == kTargetPreview) {
    // Selection 0..255 becomes 0..1; unlike the integer paths, the transparency channel receives
    // the combined weight rather than full opacity.
    float m = static_cast<float>(ReadSelectionMask(site.mask, site.x, site.y) * kByteToUnit);
    if (site.transparency >= 0) {
      m = m * alpha;
      out[site.transparency] = m;
    }
    const float chk = CheckerboardValueFloat(site.x, site.y);
    // Linear mix with the checker; a full selection on an opaque pixel shows the value alone.
    for (int32_t c = 0; c < site.colourChannels; ++c) out[c] = m * value[c] + (1.0f - m) * chk;
    return;
  }
  for (int32_t c = 0; c < site.colourChannels; ++c) out[c] = value[c];
  if (site.transparency >= 0) out[site.transparency] = alpha;
}

}  // namespace

// Checks run in order: grey or RGB at depth up to 8, then the 16-bit modes at exactly 16, then the
// float modes or any depth 32. For example, plugInModeGrayScale at depth 16 matches none of them
// and gets None.
PixelPath ChoosePixelPath(int32_t imageMode, int32_t depth) {
  if ((imageMode == plugInModeGrayScale || imageMode == plugInModeRGBColor) && depth <= 8) return PixelPath::Eight;
  if ((imageMode == plugInModeGray16 || imageMode == plugInModeRGB48) && depth == 16) return PixelPath::Sixteen;
  if (imageMode == plugInModeRGB96 || imageMode == plugInModeGray32 || depth == 32) return PixelPath::Float;
  return PixelPath::None;
}

int32_t CheckerboardValue8(int32_t x, int32_t y) { return IsLight(x, y) ? 255 : 204; }

int32_t CheckerboardValue16(int32_t x, int32_t y) { return IsLight(x, y) ? 255 * 128 : 204 * 128; }

float CheckerboardValueFloat(int32_t x, int32_t y) { return IsLight(x, y) ? 1.0f : 0.8f; }

CompositeRow PrepareCompositeRow(int32_t y, const CompositeSource& source) {
  // Every early return leaves path None, which CompositeRowPixel treats as nothing to write.
  CompositeRow site{};
  site.path = PixelPath::None;
  const FilterRecord* record = source.record;
  if (record == nullptr) return site;
  const PixelPath path = ChoosePixelPath(record->imageMode, record->depth);
  if (path == PixelPath::None) return site;

  site.record = record;
  site.mask = source.mask;
  site.target = source.target;
  site.image = source.image;
  // Input channels count the inclusive plane range; for example, planes 0..2 give 3.
  site.inChannels = record->inHiPlane - record->inLoPlane + 1;
  site.outChannels = record->planes;
  // Nothing to write into: a missing target, or host pixels that are absent.
  if (site.target == kTargetOffscreen) {
    if (site.image == nullptr) return site;
  } else if (site.target == kTargetFilterRun || site.target == kTargetPreview) {
    if (record->outData == nullptr || site.outChannels < 1 || site.inChannels < 1) return site;
    // The float path never reads a source pixel, so only the integer paths need input data.
    if (path != PixelPath::Float && record->inData == nullptr) return site;
  } else {
    return site;
  }
  // The work area: the offscreen image, or the host's output rectangle.
  const Rect& out = record->outRect;
  site.width = site.target == kTargetOffscreen ? site.image->levelWidth[0] : out.right - out.left;
  const int32_t height = site.target == kTargetOffscreen ? site.image->levelHeight[0] : out.bottom - out.top;
  // A positive width and height keep the clamps on y here, and on x per pixel, inside the area.
  if (site.width <= 0 || height <= 0) return site;
  site.y = ClampInt(y, 0, height - 1);
  // Never more colour channels than the output pixel holds.
  site.colourChannels = std::min<int32_t>(IsColourMode(record->imageMode) ? 3 : 1, site.outChannels);
  site.transparency = -1;
  // A transparency channel is used only in the editable-transparency filter cases, and only when
  // its plane lies within the output pixel.
  if ((record->filterCase == filterCaseEditableTransparencyNoSelection ||
       record->filterCase == filterCaseEditableTransparencyWithSelection) &&
      record->outLayerPlanes >= 0 && record->outLayerPlanes < site.outChannels) {
    site.transparency = record->outLayerPlanes;
  }
  site.glue = source.glue;
  // Glue values outside 2..kGlueModeCount write the effect without blending.
  site.blends = site.glue >= 2 && site.glue <= kGlueModeCount;
  site.triangleRamp = source.triangleRamp;
  site.path = path;
  return site;
}

void CompositeRowPixel(const CompositeRow& row, int32_t x, UnitRgba* colour) {
  if (row.path == PixelPath::None) return;
  // A copy takes the pixel's x, so one prepared row serves every pixel of the row.
  CompositeRow site = row;
  site.x = ClampInt(x, 0, row.width - 1);
  switch (site.path) {
    case PixelPath::Eight:
      Composite8(site, colour);
      break;
    case PixelPath::Sixteen:
      Composite16(site, colour);
      break;
    case PixelPath::Float:
      CompositeFloat(site, colour);
      break;
    case PixelPath::None:
      break;
  }
}
