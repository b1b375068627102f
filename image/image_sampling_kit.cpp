/*
 * Provides point, bilinear, footprint-based and anisotropic reads of ImageBuffer levels, together
 * with edge handling and coordinate helpers. Most reads first pass u, v through ApplyEdgeMode,
 * which folds a point outside the unit square back inside or reports a transparent miss. A level
 * is then chosen from screen-space derivatives, given directly or built from neighbour samples by
 * NeighbourDerivatives, and the pixel is fetched through the pixel accessors. An optional
 * FootprintLevelCache stores the first level computed and marks it valid, and later calls reuse
 * that level while it stays valid. The doubled and smooth reads sample a level at half
 * coordinates, and ResampleReduceBand builds level n + 1 from level n one band at a time.
 */
#include "image/image_sampling_kit.h"

#include <cmath>
#include <cstring>

#include "image/mip_levels.h"
#include "image/pixel_accessors.h"
#include "image/safe_convert.h"
#include "image/tile_addressing.h"
#include "sdk/module_variant.h"

namespace {

float ClampUnitCoordinate(float x) {
  if (!(x > 0.0f)) return 0.0f;  // also NaN
  return x > 1.0f ? 1.0f : x;
}

// Returns the distance outside 0..1: -0.25 gives 0.25 and 1.5 gives 0.5. NaN counts as 1, which
// pushes a clamp-and-blur read fully to lastLevel.
float Distance01(float x) {
  if (!(x == x)) return 1.0f;
  if (x < 0.0f) return -x;
  if (x > 1.0f) return x - 1.0f;
  return 0.0f;
}

int32_t ClampLevel(const ImageBuffer* buffer, int32_t level) {
  if (level < 0) return 0;
  return level > buffer->lastLevel ? buffer->lastLevel : level;
}

int32_t WrapCoordinate(int32_t i, int32_t extent) {
  // C++ % keeps the dividend's sign, so -1 with extent 8 gives -1, which is then moved to 7.
  const int32_t m = i % extent;
  return m < 0 ? m + extent : m;
}

// Based on floor, so -0.25 gives 0.75.
float Fraction(float x) { return x - std::floor(x); }

UnitRgba ScaleToUnit(const float c[4], const ImageBuffer* buffer) {
  const float s = buffer->inverseFullScale;
  return UnitRgba{c[0] * s, c[1] * s, c[2] * s, c[3] * s};
}

UnitRgba ZeroUnit() { return UnitRgba{0.0f, 0.0f, 0.0f, 0.0f}; }

float WeightedDistance(float a, float b, int32_t size) {
  float d = std::fabs(a - b);
  // Takes the short way round the unit interval: 0.95 and 0.05 differ by 0.9, which counts as 0.1
  // and is then multiplied by size to give texels.
  if (d > 0.5f) d = 1.0f - d;
  return d * float(size);
}

// The 32-bit module's own codes 4 and 5.
constexpr int32_t kWrapAsBufferWraps = 4;
constexpr int32_t kOlderBrickMirror = 5;

// The 32-bit module knows five edge modes; given in the 64-bit module's
// codes, with 0 for a mode that leaves the point as it is.
int32_t EdgeModeOf32BitModule(int32_t edgeMode, const ImageBuffer* buffer) {
  switch (edgeMode) {
    case EdgeTransparent:
    case EdgeClampAndBlur:
    case EdgeClamp:
      return edgeMode;
    case kWrapAsBufferWraps:
      // Code 4 follows the buffer's own wrap mode: XY wraps both axes, X wraps u only, and any
      // other wrap mode leaves the point unchanged.
      if (buffer && buffer->wrapMode == WrapModeXY) return EdgeWrapUV;
      return buffer && buffer->wrapMode == WrapModeX ? EdgeWrapU : 0;
    case kOlderBrickMirror:
      return EdgeBrickMirror;
    default:
      return 0;
  }
}

}  // namespace

// Keeps the fractional part, using truncation: 1.25 gives 0.25, and -0.25 gives -0.25 - (-1) =
// 0.75. A negative whole number such as -1 gives -1 - (-2) = 1.0, and NaN gives 0.
float WrapUnit(float x) {
  if (!(x == x)) return 0.0f;
  return x >= 0.0f ? x - float(TruncateToInt(x)) : x - float(TruncateToInt(x - 1.0f));
}

int32_t ApplyEdgeMode(float* u, float* v, float* level, int32_t edgeMode, const ImageBuffer* buffer) {
  // Points inside return at once, unchanged. The test counts u = 1 as inside but v = 1 as outside,
  // so v = 1 still goes through the edge mode.
  if (*u >= 0.0f && *u <= 1.0f && *v >= 0.0f && *v < 1.0f) return 0;
  // The 32-bit module's codes are translated first. A code it does not know becomes 0, reaches the
  // default and leaves the point unchanged.
  if (GetModuleVariant() == ModuleVariant32) edgeMode = EdgeModeOf32BitModule(edgeMode, buffer);
  switch (edgeMode) {
    case EdgeTransparent:
      // Only this case returns 1; callers take that as a miss and answer with zeros.
      return 1;
    case EdgeClampAndBlur: {
      const float du = Distance01(*u), dv = Distance01(*v);
      float d = du > dv ? du : dv;
      if (d > 1.0f) d = 1.0f;
      *u = ClampUnitCoordinate(*u);
      *v = ClampUnitCoordinate(*v);
      // The larger axis distance, capped at 1, moves the level toward lastLevel: distance 0.5 from
      // level 2 with lastLevel 10 gives 2 + 8 × 0.5 = 6.
      if (buffer) *level = *level + (float(buffer->lastLevel) - *level) * d;
      return 0;
    }
    case EdgeClamp:
      *u = ClampUnitCoordinate(*u);
      *v = ClampUnitCoordinate(*v);
      return 0;
    case EdgeWrapU:
      *u = WrapUnit(*u);
      *v = ClampUnitCoordinate(*v);
      return 0;
    case EdgeWrapUV:
    case EdgeWrapUVKeep:
      *u = WrapUnit(*u);
      *v = WrapUnit(*v);
      return 0;
    case EdgeBrickMirror: {
      // v = 1.3 gives row k = 1 and v = 0.3. On an odd row v is mirrored to 0.7 and u becomes 0.5
      // - u before wrapping, so alternate rows are flipped and shifted by half.
      const float vv = (*v == *v) ? *v : 0.0f;
      const int32_t k = vv >= 0.0f ? TruncateToInt(vv) : TruncateToInt(vv - 1.0f);
      *v = vv - float(k);
      if (k & 1) {
        *v = 1.0f - *v;
        *u = 0.5f - *u;
      }
      *u = WrapUnit(*u);
      return 0;
    }
    default:
      return 0;
  }
}

void SampleWithEdgeMode(float u, float v, float level, const ImageBuffer* buffer, int32_t edgeMode, float out[4]) {
  out[0] = out[1] = out[2] = out[3] = 0.0f;
  // A transparent miss leaves the zeros set above.
  if (!buffer || ApplyEdgeMode(&u, &v, &level, edgeMode, buffer)) return;
  const int32_t n = ClampLevel(buffer, TruncateToInt(level));
  // Nearest-pixel read: only the level's integer part is used, and the pixel coordinate is W × u -
  // 0.5 passed through TruncateToInt, with no blending between pixels or levels.
  const int32_t x = TruncateToInt(float(buffer->sampleWidth[n]) * u - 0.5f);
  const int32_t y = TruncateToInt(float(buffer->sampleHeight[n]) * v - 0.5f);
  int32_t c[4] = {0, 0, 0, 0};
  GetPixelChannels(x, y, buffer, n, &c[0], &c[1], &c[2], &c[3]);
  // For RgbaFloat the four ints are copied bit for bit into the floats rather than converted by
  // value.
  if (buffer->pixelType == RgbaFloat)
    std::memcpy(out, c, sizeof c);
  else
    for (int i = 0; i < 4; ++i) out[i] = float(c[i]);
}

void SampleBilinear(float x, float y, const ImageBuffer* buffer, int32_t level, int32_t out[4]) {
  const int32_t x0 = BilinearBase(x), y0 = BilinearBase(y);
  // fx and fy are the offsets inside the 2×2 cell; the four corners are read as top-left,
  // top-right, bottom-left, bottom-right, following dx and dy.
  const float fx = x - float(x0), fy = y - float(y0);
  int32_t p[4][4] = {};
  const int32_t dx[4] = {0, 1, 0, 1}, dy[4] = {0, 0, 1, 1};
  for (int k = 0; k < 4; ++k)
    GetPixelChannels(x0 + dx[k], y0 + dy[k], buffer, level, &p[k][0], &p[k][1], &p[k][2], &p[k][3]);
  for (int c = 0; c < 4; ++c) {
    const float top = float(p[0][c]) + float(p[1][c] - p[0][c]) * fx;
    const float bottom = float(p[2][c]) + float(p[3][c] - p[2][c]) * fx;
    out[c] = TruncateToInt(top + (bottom - top) * fy);
  }
}

void SampleBilinearUnit(float u, float v, const ImageBuffer* buffer, int32_t level, int32_t out[4]) {
  out[0] = out[1] = out[2] = out[3] = 0;
  if (!LevelIsReadable(buffer, level)) return;
  SampleBilinear(float(buffer->sampleWidth[level]) * u - 0.5f, float(buffer->sampleHeight[level]) * v - 0.5f, buffer,
                 level, out);
}

void SampleBilinearTwoLevels(int32_t level, float fraction, float u, float v, const ImageBuffer* buffer,
                             int32_t out[4]) {
  out[0] = out[1] = out[2] = out[3] = 0;
  if (!buffer || !buffer->tiles || buffer->lastLevel < 1) return;
  // Uses the same level capping as the trilinear reads: e stops at lastLevel - 1 so that e + 1
  // exists. Each level is sampled at its own size from the same u, v.
  const int32_t e = level < 0 ? 0 : (level < buffer->lastLevel - 1 ? level : buffer->lastLevel - 1);
  SampleBilinearUnit(u, v, buffer, e, out);
  if (fraction == 0.0f) return;
  int32_t hi[4];
  SampleBilinearUnit(u, v, buffer, e + 1, hi);
  // The integer channels are blended in float and truncated back to integers.
  for (int c = 0; c < 4; ++c) out[c] = TruncateToInt(float(hi[c] - out[c]) * fraction + float(out[c]));
}

void SampleBilinearRgbaFloat(float x, float y, const ImageBuffer* buffer, int32_t level, float out[4]) {
  const int32_t x0 = BilinearBase(x), y0 = BilinearBase(y);
  const float fx = x - float(x0), fy = y - float(y0);
  float p[4][4];
  const int32_t dx[4] = {0, 1, 0, 1}, dy[4] = {0, 0, 1, 1};
  for (int k = 0; k < 4; ++k)
    GetPixelRgbaFloat(x0 + dx[k], y0 + dy[k], buffer, level, &p[k][0], &p[k][1], &p[k][2], &p[k][3]);
  for (int c = 0; c < 4; ++c) {
    const float top = p[0][c] + (p[1][c] - p[0][c]) * fx;
    const float bottom = p[2][c] + (p[3][c] - p[2][c]) * fx;
    out[c] = top + (bottom - top) * fy;
  }
}

void SampleBilinearFixed(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level, int32_t out[4]) {
  // Fixed point with 15 fraction bits: x = 49152 gives x0 = 1 and fx = 16384, an equal mix of
  // columns 1 and 2. A negative exact multiple such as -32768 gives x0 = -2 with fx = 32768, which
  // puts the whole weight on column -1, the pixel itself.
  const int32_t x0 = x >= 0 ? x >> 15 : (x - 1) >> 15;
  const int32_t y0 = y >= 0 ? y >> 15 : (y - 1) >> 15;
  const int64_t fx = int64_t(x) - int64_t(x0) * 32768, gx = 32768 - fx;
  const int64_t fy = int64_t(y) - int64_t(y0) * 32768, gy = 32768 - fy;
  int32_t p[4][4] = {};
  const int32_t dx[4] = {0, 1, 0, 1}, dy[4] = {0, 0, 1, 1};
  for (int k = 0; k < 4; ++k)
    GetPixelChannels(x0 + dx[k], y0 + dy[k], buffer, level, &p[k][0], &p[k][1], &p[k][2], &p[k][3]);
  for (int c = 0; c < 4; ++c) {
    // The weights on each axis sum to 32768, so each >> 15 divides one axis back out; the products
    // are kept in int64.
    const int64_t top = (gx * p[0][c] + fx * p[1][c]) >> 15;
    const int64_t bottom = (gx * p[2][c] + fx * p[3][c]) >> 15;
    out[c] = int32_t((gy * top + fy * bottom) >> 15);
  }
}

UnitRgba SampleBilinearWrapped(float u, float v, const ImageBuffer* buffer, int32_t level) {
  if (!LevelIsReadable(buffer, level)) return ZeroUnit();
  const float w = float(buffer->sampleWidth[level]), h = float(buffer->sampleHeight[level]);
  // The corners lie one pixel apart, and each goes through the edge mode on its own. Under a wrap
  // mode, a corner past the right edge therefore reads column 0, while the blend weights still
  // come from the unwrapped position.
  const float cornersU[4] = {u, u + 1.0f / w, u, u + 1.0f / w};
  const float cornersV[4] = {v, v, v + 1.0f / h, v + 1.0f / h};
  UnitRgba p[4];
  for (int k = 0; k < 4; ++k) {
    float cu = cornersU[k], cv = cornersV[k], lv = float(level);
    ApplyEdgeMode(&cu, &cv, &lv, buffer->edgeMode, buffer);
    p[k] = UnitRgba{0, 0, 0, 0};
    FetchPixelFloat(TruncateToInt(w * cu - 0.5f), TruncateToInt(h * cv - 0.5f), buffer, level, &p[k]);
  }
  // The weights come from the position relative to pixel centres: w × u - 0.5 = 3.25 gives fx
  // 0.25.
  const float fx = Fraction(w * u - 0.5f), fy = Fraction(h * v - 0.5f);
  auto blend = [&](float a, float b, float c, float d) {
    const float top = a + (b - a) * fx;
    const float bottom = c + (d - c) * fx;
    return top + (bottom - top) * fy;
  };
  return UnitRgba{blend(p[0].r, p[1].r, p[2].r, p[3].r), blend(p[0].g, p[1].g, p[2].g, p[3].g),
                  blend(p[0].b, p[1].b, p[2].b, p[3].b), blend(p[0].a, p[1].a, p[2].a, p[3].a)};
}

// Prepares derivatives for level choice. On wrapping axes, a step beyond half the image is folded
// the short way round, so 0.9 becomes -0.1. On clamped axes such a jump marks the footprint
// discontinuous instead. Every derivative is then multiplied by its axis factor and by the common
// scale.
void NormalizeSampleFootprint(SampleFootprintRecord* f) {
  f->discontinuous = false;
  auto beyond = [](float d) { return std::fabs(d) > 0.5f; };
  auto fold = [](float d) { return d > 0.5f ? d - 1.0f : (d < -0.5f ? d + 1.0f : d); };
  switch (f->edgeMode) {
    case EdgeTransparent:
    case EdgeClampAndBlur:
    case EdgeClamp:
      f->discontinuous = beyond(f->dudx) || beyond(f->dvdx) || beyond(f->dudy) || beyond(f->dvdy);
      break;
    case EdgeWrapUV:
      f->dudx = fold(f->dudx);
      f->dvdx = fold(f->dvdx);
      f->dudy = fold(f->dudy);
      f->dvdy = fold(f->dvdy);
      break;
    case EdgeWrapU:
    case EdgeBrickMirror:
      f->dudx = fold(f->dudx);
      f->dudy = fold(f->dudy);
      // Brick mirror and u-wrap fold only u; v still clamps, so a large step in v marks a
      // discontinuity.
      f->discontinuous = beyond(f->dvdx) || beyond(f->dvdy);
      break;
    default:
      break;
  }
  f->dudx = f->dudx * f->uScale * f->scale;
  f->dudy = f->dudy * f->uScale * f->scale;
  f->dvdx = f->dvdx * f->vScale * f->scale;
  f->dvdy = f->dvdy * f->vScale * f->scale;
}

namespace {

// Derivatives in level-0 texels, normalised for the buffer's edge mode.
SampleFootprintRecord TexelFootprint(float dudx, float dvdx, float dudy, float dvdy, const ImageBuffer* buffer) {
  SampleFootprintRecord f{
      1.0f, float(buffer->levelWidth[0]), float(buffer->levelHeight[0]), buffer->edgeMode, dudx, dvdx, dudy, dvdy,
      false};
  NormalizeSampleFootprint(&f);
  return f;
}

UnitRgba EdgeModeRead(float u, float v, int32_t level, const ImageBuffer* buffer) {
  float c[4];
  SampleWithEdgeMode(u, v, float(level), buffer, buffer->edgeMode, c);
  if (buffer->pixelType == RgbaFloat) return UnitRgba{c[0], c[1], c[2], c[3]};
  return ScaleToUnit(c, buffer);
}

// Differences to the right and lower neighbours; a missing one (negative u) is
// replaced by the other axis's differences.
int32_t NeighbourDerivatives(float u, float v, float rightU, float rightV, float belowU, float belowV, float d[4]) {
  // A negative u marks a missing neighbour. With one missing, the other axis's differences stand
  // in for both. With both missing, all four are zero, and the caller takes its level from the
  // cache, or 0 without one.
  const bool noRight = rightU < 0.0f, noBelow = belowU < 0.0f;
  float dxu = rightU - u, dxv = rightV - v, dyu = belowU - u, dyv = belowV - v;
  if (noRight && !noBelow) {
    dxu = dyu;
    dxv = dyv;
  } else if (noBelow && !noRight) {
    dyu = dxu;
    dyv = dxv;
  } else if (noRight && noBelow) {
    dxu = dxv = dyu = dyv = 0.0f;
  }
  d[0] = dxu;
  d[1] = dxv;
  d[2] = dyu;
  d[3] = dyv;
  if (noRight && noBelow) return NeighboursMissing;
  if (noRight) return NeighbourRightMissing;
  if (noBelow) return NeighbourBelowMissing;
  return NeighboursBoth;
}

}  // namespace

// Picks a level from the mean of the larger spans per axis: m = 4 and n = 8 give s = 6, and
// FastLog2(6) = 2.6, where the exact log2 is 2.585. An s of 1 or less gives level 0, and the
// result is capped at lastLevel.
float FootprintLevel(float dudx, float dvdx, float dudy, float dvdy, const ImageBuffer* buffer) {
  const float m = dudx > dvdx ? dudx : dvdx;
  const float n = dudy > dvdy ? dudy : dvdy;
  const float s = (n - m) * 0.5f + m;
  if (!(s > 1.0f)) return 0.0f;
  const float level = FastLog2(s);
  const float last = buffer ? float(buffer->lastLevel) : 0.0f;
  return level > last ? last : level;
}

UnitRgba SampleFootprint(float dudx, float dvdx, float dudy, float dvdy, float u, float v, int32_t rule,
                         const ImageBuffer* buffer, FootprintLevelCache* cache) {
  if (!buffer || !buffer->tiles) return ZeroUnit();
  float level0 = 0.0f;
  if (ApplyEdgeMode(&u, &v, &level0, buffer->edgeMode, buffer)) return ZeroUnit();
  int32_t level;
  // A valid cache wins over fresh derivatives, and its level is reused whatever they are. A call
  // with both neighbours missing reads cache->level even when the cache is not yet valid.
  if (rule == NeighboursMissing || (cache && cache->valid)) {
    level = cache ? cache->level : 0;
  } else {
    const SampleFootprintRecord f = TexelFootprint(dudx, dvdx, dudy, dvdy, buffer);
    // The fractional level is truncated, so this read never blends two levels.
    level = TruncateToInt(
        FootprintLevel(std::fabs(f.dudx), std::fabs(f.dvdx), std::fabs(f.dudy), std::fabs(f.dvdy), buffer));
    if (cache) *cache = FootprintLevelCache{level, true};
  }
  level = ClampLevel(buffer, level);
  UnitRgba colour = ZeroUnit();
  // Unlike the other reads, there is no -0.5 offset here: u = 0.5 on width 8 fetches pixel 4.
  FetchPixelFloat(TruncateToInt(float(buffer->sampleWidth[level]) * u),
                  TruncateToInt(float(buffer->sampleHeight[level]) * v), buffer, level, &colour);
  return colour;
}

UnitRgba SampleFootprintFromNeighbours(float u, float v, float rightU, float rightV, float belowU, float belowV,
                                       const ImageBuffer* buffer, FootprintLevelCache* cache) {
  float d[4];
  const int32_t rule = NeighbourDerivatives(u, v, rightU, rightV, belowU, belowV, d);
  return SampleFootprint(d[0], d[1], d[2], d[3], u, v, rule, buffer, cache);
}

namespace {

// Footprint size s from two neighbours, in level-0 texels; false when the first is missing.
bool NeighbourFootprintSize(float firstU, float firstV, float secondU, float secondV, float u, float v,
                            const ImageBuffer* buffer, float* s) {
  // A missing first neighbour returns false, and callers fall back to the cache or level 0. A
  // missing second neighbour just leaves the first neighbour's distances.
  if (firstU < 0.0f) return false;
  const int32_t w = buffer->levelWidth[0], h = buffer->levelHeight[0];
  float m = WeightedDistance(firstU, u, w), n = WeightedDistance(firstV, v, h);
  if (secondU >= 0.0f) {
    const float m2 = WeightedDistance(secondU, u, w), n2 = WeightedDistance(secondV, v, h);
    if (m2 > m) m = m2;
    if (n2 > n) n = n2;
  }
  *s = (n - m) * 0.5f + m;
  return true;
}

}  // namespace

int32_t ChooseFootprintLevel(float firstU, float firstV, float secondU, float secondV, float u, float v,
                             const ImageBuffer* buffer, float bias, FootprintLevelCache* cache) {
  float s = 0.0f;
  // A valid cache returns before any distance work is done, and so does a missing first neighbour.
  if ((cache && cache->valid) || !buffer || !NeighbourFootprintSize(firstU, firstV, secondU, secondV, u, v, buffer, &s))
    return cache ? cache->level : 0;
  int32_t level = 0;
  if (s > 1.0f) {
    // The float exponent takes the floor of log2: s = 6 with bias 0 gives level 2, while bias 1
    // halves s to 3 and gives level 1. The level is held to coarseLevel rather than to lastLevel.
    level = GetFloatExponent((1.0f - bias * 0.5f) * s);
    if (level < 0) level = 0;
    if (level > buffer->coarseLevel) level = buffer->coarseLevel;
  }
  if (cache) *cache = FootprintLevelCache{level, true};
  return level;
}

float ComputeFootprintLevel(float firstU, float firstV, float secondU, float secondV, float u, float v,
                            const ImageBuffer* buffer) {
  float s = 0.0f;
  // Gives the continuous form of the same choice, capped at lastLevel, and never touches a cache.
  if (!buffer || !NeighbourFootprintSize(firstU, firstV, secondU, secondV, u, v, buffer, &s) || !(s > 1.0f))
    return 0.0f;
  const float level = FastLog2(s);
  return level > float(buffer->lastLevel) ? float(buffer->lastLevel) : level;
}

UnitRgba SampleTrilinearWithEdgeMode(int32_t level, float fraction, float u, float v, const ImageBuffer* buffer) {
  if (!buffer) return ZeroUnit();
  // Level and fraction are joined so that clamp-and-blur can raise them, then split again: 2.5
  // pushed halfway toward lastLevel 10 becomes 6.25, which reads levels 6 and 7 at fraction 0.25.
  float lv = float(level) + fraction;
  if (ApplyEdgeMode(&u, &v, &lv, buffer->edgeMode, buffer)) return ZeroUnit();
  const int32_t l = TruncateToInt(lv);
  UnitRgba colour = ZeroUnit();
  SampleTrilinearUnit(buffer, l, lv - float(l), u, v, &colour);
  return colour;
}

UnitRgba SampleAnisotropic(float dudx, float dvdx, float dudy, float dvdy, float u, float v, int32_t rule,
                           const ImageBuffer* buffer, float bias, FootprintLevelCache* cache) {
  if (!buffer || !buffer->tiles) return ZeroUnit();
  // Cached or missing-neighbour calls take the nearest-pixel edge-mode read at a single level,
  // with no anisotropy.
  if (rule == NeighboursMissing || (cache && cache->valid)) return EdgeModeRead(u, v, cache ? cache->level : 0, buffer);
  const SampleFootprintRecord f = TexelFootprint(dudx, dvdx, dudy, dvdy, buffer);
  // Axes of the ellipse that the two derivative vectors span.
  double p = double(f.dudx) * f.dudx + double(f.dvdx) * f.dvdx;
  double q = double(f.dudy) * f.dudy + double(f.dvdy) * f.dvdy;
  const double r = double(f.dudx) * f.dudy + double(f.dvdx) * f.dvdy;
  // p and q are the squared lengths of the x and y derivative vectors in texels, and r is their
  // dot product. p and q are held to at least 1, so the footprint never falls below one texel.
  if (!(p >= 1.0)) p = 1.0;
  if (!(q >= 1.0)) q = 1.0;
  // major and minor are the square roots of the eigenvalues (p + q ± root) / 2. Derivatives (8, 0)
  // and (0, 2) give p 64, q 4, r 0 and root 60, so major is 8 and minor 2 before the bias shrink.
  double root = std::sqrt((p - q) * (p - q) + 4.0 * r * r);
  if (!(root >= 1e-6)) root = 1e-6;
  const float shrink = 1.0f - bias / 2.0f;
  const float major = float(std::sqrt((p + q + root) * 0.5)) * shrink;
  float minor = float(std::sqrt((p + q - root > 0.0 ? p + q - root : 0.0) * 0.5)) * shrink;
  if (!(minor >= 0.5f)) minor = 0.5f;
  // The level follows the minor axis, with minor held to at least 0.5: minor 2 gives level 1
  // exactly.
  float levelF = std::log2(minor);
  if (!(levelF > 0.0f)) levelF = 0.0f;
  if (levelF > float(buffer->lastLevel)) levelF = float(buffer->lastLevel);
  const int32_t level = int32_t(levelF);
  // The level is cached before the branches below, so every path from here on leaves the cache
  // valid.
  if (cache) *cache = FootprintLevelCache{level, true};
  const float fraction = levelF - float(level);
  const float ratio = major / minor;
  // Nearly round footprints, with a ratio under 1.25, take a single trilinear read.
  if (ratio < 1.25f) return SampleTrilinearWithEdgeMode(level, fraction, u, v, buffer);
  // A footprint that jumped across a clamped edge gets one trilinear read, with no edge handling
  // and no taps.
  if (f.discontinuous) {
    UnitRgba colour = ZeroUnit();
    SampleTrilinearUnit(buffer, level, fraction, u, v, &colour);
    return colour;
  }
  if (major <= 1.0f && minor <= 1.0f) return EdgeModeRead(u, v, 0, buffer);
  int32_t count;
  float spacingScale = 1.0f;
  // Between ratios 1.25 and 1.5, two taps are used and their spacing grows from 0 to full, so at
  // 1.25 they land on the same point. Above 1.5 the tap count is the rounded ratio, at most 20.
  if (ratio < 1.5f) {
    count = 2;
    spacingScale = (ratio - 1.25f) * 4.0f;
  } else {
    count = TruncateToInt(std::floor(ratio + 0.5f));
  }
  if (count < 1) count = 1;
  if (count > 20) count = 20;
  // Major-axis direction in texels: the eigenvector of the larger eigenvalue.
  const double lambda = (p + q + root) * 0.5;
  double ex = r, ey = lambda - p;
  // With r = 0 and p ≥ q, the vector (r, lambda - p) is zero, so the x axis is used instead.
  if (std::fabs(ex) + std::fabs(ey) < 1e-12) {
    ex = p >= q ? 1.0 : 0.0;
    ey = p >= q ? 0.0 : 1.0;
  }
  const double length = std::sqrt(ex * ex + ey * ey);
  const float spacing = major / float(count) * spacingScale;
  // The ellipse axes live in (x, y) screen space; map the step back to texels.
  const float stepX = float(ex / length) * spacing, stepY = float(ey / length) * spacing;
  // The screen-space step is mapped to texels through the derivatives and divided by major. For
  // the (8, 0), (0, 2) case with 4 taps, spacing is 8 / 4 = 2 along x, so stepU = 8 × 2 / 8 = 2
  // texels.
  const float stepU = (f.dudx * stepX + f.dudy * stepY) / (major > 0 ? major : 1.0f);
  const float stepV = (f.dvdx * stepX + f.dvdy * stepY) / (major > 0 ? major : 1.0f);
  const float du = stepU * buffer->invLevelWidth[0], dv = stepV * buffer->invLevelHeight[0];
  UnitRgba sum = ZeroUnit();
  for (int32_t k = 0; k < count; ++k) {
    // Offsets are centred on u, v: four taps sit at -1.5, -0.5, 0.5 and 1.5 steps.
    const float offset = float(k) - float(count - 1) * 0.5f;
    const UnitRgba c = SampleTrilinearWithEdgeMode(level, fraction, u + du * offset, v + dv * offset, buffer);
    sum.r += c.r;
    sum.g += c.g;
    sum.b += c.b;
    sum.a += c.a;
  }
  const float inv = 1.0f / float(count);
  return UnitRgba{sum.r * inv, sum.g * inv, sum.b * inv, sum.a * inv};
}

UnitRgba SampleAnisotropicFromNeighbours(float u, float v, float rightU, float rightV, float belowU, float belowV,
                                         const ImageBuffer* buffer, float bias, FootprintLevelCache* cache) {
  float d[4];
  const int32_t rule = NeighbourDerivatives(u, v, rightU, rightV, belowU, belowV, d);
  return SampleAnisotropic(d[0], d[1], d[2], d[3], u, v, rule, buffer, bias, cache);
}

namespace {

void Rgba8At(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level, int32_t out[4]) {
  GetPixelRgba8(x, y, buffer, level, &out[0], &out[1], &out[2], &out[3]);
}

void Average4(int32_t a[4], const int32_t b[4]) {
  // Halving with >> 1 truncates, so 3 and 4 average to 3.
  for (int c = 0; c < 4; ++c) a[c] = (a[c] + b[c]) >> 1;
}

// One row of a doubled read: pixel c of row d, averaged with the next column when a is odd.
void DoubledRow(int32_t a, int32_t c, int32_t next, int32_t d, const ImageBuffer* buffer, int32_t level,
                int32_t out[4]) {
  Rgba8At(c, d, buffer, level, out);
  if (a & 1) {
    int32_t q[4];
    Rgba8At(next, d, buffer, level, q);
    Average4(out, q);
  }
}

// Reads a level at half-pixel resolution. a and b are doubled coordinates: a = 5 gives column 2
// averaged with column 3, while an even a reads column a / 2 alone, and b works the same way over
// rows.
void DoubledRgba8(int32_t a, int32_t b, bool wrap, const ImageBuffer* buffer, int32_t level, int32_t out[4]) {
  out[0] = out[1] = out[2] = out[3] = 0;
  if (!LevelIsReadable(buffer, level)) return;
  const int32_t c = a >> 1, d = b >> 1;
  // Only the wrapped form wraps the neighbour into the level. Otherwise c + 1 is passed as it is,
  // which is one past the last column at the right edge.
  const int32_t nextC = wrap ? WrapCoordinate(c + 1, buffer->levelWidth[level]) : c + 1;
  const int32_t nextD = wrap ? WrapCoordinate(d + 1, buffer->levelHeight[level]) : d + 1;
  DoubledRow(a, c, nextC, d, buffer, level, out);
  if (b & 1) {
    int32_t q[4];
    DoubledRow(a, c, nextC, nextD, buffer, level, q);
    Average4(out, q);
  }
}

// Taps and weights of one axis of the smooth doubled read.
int32_t SmoothTaps(int32_t a, int32_t taps[3], int32_t weights[3]) {
  const int32_t c = a >> 1;
  if (a & 1) {
    taps[0] = c;
    taps[1] = c + 1;
    weights[0] = weights[1] = 1;
    return 2;
  }
  taps[0] = c - 1;
  taps[1] = c;
  taps[2] = c + 1;
  weights[0] = 1;
  weights[1] = 16;
  weights[2] = 1;
  return 3;
}

// The divisor is the product of the per-axis weight totals: 2 × 2 = 4 when both coordinates are
// odd, 2 × 18 = 36 when one is, and 18 × 18 = 324 when neither is.
int32_t SmoothDivisor(int32_t a, int32_t b) {
  const bool oddA = a & 1, oddB = b & 1;
  if (oddA && oddB) return 4;
  if (oddA || oddB) return 36;
  return 324;
}

}  // namespace

void ReadDoubledRgba8(int32_t a, int32_t b, const ImageBuffer* buffer, int32_t level, int32_t out[4]) {
  DoubledRgba8(a, b, false, buffer, level, out);
}

void ReadDoubledRgba8Wrapped(int32_t a, int32_t b, const ImageBuffer* buffer, int32_t level, int32_t out[4]) {
  DoubledRgba8(a, b, true, buffer, level, out);
}

int32_t ReadDoubledGrey8Wrapped(int32_t a, int32_t b, const ImageBuffer* buffer, int32_t level) {
  if (!LevelIsReadable(buffer, level)) return 0;
  const int32_t c = a >> 1, d = b >> 1;
  const int32_t nextC = WrapCoordinate(c + 1, buffer->levelWidth[level]);
  const int32_t nextD = WrapCoordinate(d + 1, buffer->levelHeight[level]);
  auto row = [&](int32_t y) {
    int32_t p = GetPixelGrey8(c, y, buffer, level);
    if (a & 1) p = (p + GetPixelGrey8(nextC, y, buffer, level)) >> 1;
    return p;
  };
  int32_t p = row(d);
  if (b & 1) p = (p + row(nextD)) >> 1;
  return p;
}

void ReadDoubledSmooth(int32_t a, int32_t b, const ImageBuffer* buffer, int32_t level, int32_t out[4]) {
  int32_t tx[3], wx[3], ty[3], wy[3];
  const int32_t nx = SmoothTaps(a, tx, wx), ny = SmoothTaps(b, ty, wy);
  int64_t sums[4] = {0, 0, 0, 0};
  for (int32_t j = 0; j < ny; ++j) {
    for (int32_t i = 0; i < nx; ++i) {
      int32_t c[4] = {0, 0, 0, 0};
      GetPixelChannels(tx[i], ty[j], buffer, level, &c[0], &c[1], &c[2], &c[3]);
      // Sums are kept in int64 and divided once at the end; the integer division truncates toward
      // zero.
      for (int k = 0; k < 4; ++k) sums[k] += int64_t(wx[i]) * wy[j] * c[k];
    }
  }
  const int32_t divisor = SmoothDivisor(a, b);
  for (int k = 0; k < 4; ++k) out[k] = int32_t(sums[k] / divisor);
}

int32_t ReadDoubledSmoothChannel(int32_t a, int32_t b, const ImageBuffer* buffer, int32_t level) {
  int32_t tx[3], wx[3], ty[3], wy[3];
  const int32_t nx = SmoothTaps(a, tx, wx), ny = SmoothTaps(b, ty, wy);
  int64_t sum = 0;
  for (int32_t j = 0; j < ny; ++j)
    for (int32_t i = 0; i < nx; ++i) sum += int64_t(wx[i]) * wy[j] * GetPixelSingleChannel(tx[i], ty[j], buffer, level);
  return int32_t(sum / SmoothDivisor(a, b));
}

// Fills a band of level n + 1 from level n, for the four-channel types only. Each destination
// pixel sums a 6×6 grid of bilinear reads, spaced half a pixel apart from -1.25 to +1.25 around
// its centre, weighted by kReduceWeights and divided by kReduceWeightTotal. The band is clipped in
// place to the size of level n + 1, so the caller sees the rectangle that was actually written.
void ResampleReduceBand(ImageBuffer* buffer, int32_t n, Rect* band) {
  if (!LevelIsReadable(buffer, n) || n + 1 > buffer->lastLevel || !band) return;
  const int32_t type = buffer->pixelType;
  if (type != Rgba8 && type != Rgba16 && type != RgbaFloat) return;
  if (band->left < 0) band->left = 0;
  if (band->top < 0) band->top = 0;
  if (band->right > buffer->levelWidth[n + 1]) band->right = int16_t(buffer->levelWidth[n + 1]);
  if (band->bottom > buffer->levelHeight[n + 1]) band->bottom = int16_t(buffer->levelHeight[n + 1]);
  const float invW = buffer->invLevelWidth[n + 1], invH = buffer->invLevelHeight[n + 1];
  const float inverseTotal = 1.0f / float(kReduceWeightTotal);
  for (int32_t i = band->top; i < band->bottom; ++i) {
    for (int32_t j = band->left; j < band->right; ++j) {
      float sum[4] = {0, 0, 0, 0};
      for (int t = 0; t < 6; ++t) {
        // For t = 0 the row position is i - 0.75, which is 1.25 above the centre i + 0.5, and t =
        // 5 gives i + 1.75. Scaling by invLevelHeight[n + 1] gives a v that level n reads at the
        // same place.
        const float v = ((float(i) + 0.5f * float(t) - 1.25f) + 0.5f) * invH;
        for (int s = 0; s < 6; ++s) {
          const int32_t w = kReduceWeights[t][s];
          if (w == 0) continue;
          const float u = ((float(j) + 0.5f * float(s) - 1.25f) + 0.5f) * invW;
          const UnitRgba c = SampleBilinearWrapped(u, v, buffer, n);
          sum[0] += float(w) * c.r;
          sum[1] += float(w) * c.g;
          sum[2] += float(w) * c.b;
          sum[3] += float(w) * c.a;
        }
      }
      UnitRgba out{sum[0] * inverseTotal, sum[1] * inverseTotal, sum[2] * inverseTotal, sum[3] * inverseTotal};
      auto limit = [](float x, float top) { return !(x > 0.0f) ? 0.0f : (x > top ? top : x); };
      // Colour channels are kept within 0..65535 and alpha within 0..1 before writing, and NaN
      // becomes 0.
      out = UnitRgba{limit(out.r, 65535.0f), limit(out.g, 65535.0f), limit(out.b, 65535.0f), limit(out.a, 1.0f)};
      SetPixelFromUnit(j, i, buffer, n + 1, out);
    }
  }
}

float FastLog2(float x) {
  // Values up to 1, and NaN, give 0.
  if (!(x > 1.0f)) return 0.0f;
  uint32_t bits;
  std::memcpy(&bits, &x, 4);
  const int32_t e = int32_t((bits >> 23) & 255u);
  // m is the mantissa fraction in [0, 1); for example, m = 0.5 adds 0.6 against the exact 0.585.
  const float m = float(bits & 0x7FFFFFu) / 8388608.0f;
  const float centred = m - 0.5f;
  // e - 126.9 taken as (e - 127) + 0.1: 0.4f * 0.25f is exactly 0.1f, so a
  // power of two (m = 0) comes out whole.
  return float(e - 127) + ((0.1f + m) - 0.4f * (centred * centred));
}

// Negative inputs are treated as 0, and 0 and 1 give 0. Values 2..20 come from a table of log2
// values, and larger n uses ln(n) × 1/ln 2.
float Log2Small(int32_t n) {
  if (n < 0) n = 0;
  if (n <= 1) return 0.0f;
  if (n <= 20) {
    static const float kTable[21] = {0.0f,
                                     0.0f,
                                     1.0f,
                                     float(1.584962500721156),
                                     2.0f,
                                     float(2.321928094887362),
                                     float(2.584962500721156),
                                     float(2.807354922057604),
                                     3.0f,
                                     float(3.169925001442312),
                                     float(3.321928094887362),
                                     float(3.459431618637297),
                                     float(3.584962500721156),
                                     float(3.700439718141092),
                                     float(3.807354922057604),
                                     float(3.906890595608519),
                                     4.0f,
                                     float(4.087462841250339),
                                     float(4.169925001442312),
                                     float(4.247927513443585),
                                     float(4.321928094887363)};
    return kTable[n];
  }
  return float(std::log(double(n)) * 1.442695040888963);
}

bool IsOutsideLevel(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t n) {
  // A null buffer or a level outside 0..kMaxImageLevels - 1 counts as outside. Levels past
  // lastLevel but below kMaxImageLevels are still checked against their stored sizes.
  if (!buffer || n < 0 || n >= kMaxImageLevels) return true;
  return x < 0 || y < 0 || x >= buffer->levelWidth[n] || y >= buffer->levelHeight[n];
}

void UnitToPixel(float* x, float* y, float u, float v, float width, float height) {
  *x = u * width - 0.5f;
  *y = v * height - 0.5f;
}

// Moves the origin to the image centre and scales by the aspect: u 0.75 with aspectX 2 gives 0.5.
void UnitToCentredAspect(float* u, float* v, const ImageBuffer* buffer) {
  *u = (*u - 0.5f) * buffer->aspectX;
  *v = (*v - 0.5f) * buffer->aspectY;
}

void PixelToCentredAspect(float x, float y, float scale, float offsetX, float offsetY, float offsetU, float offsetV,
                          const ImageBuffer* buffer, float* u, float* v, float* cu, float* cv) {
  // px + 0.5 is divided by the level-0 width: with scale 1, zero offsets and width 100, x = 0
  // gives px 0.5 and u = 2 / 200 = 0.01.
  const float px = x * scale + offsetX + 0.5f;
  const float py = y * scale + offsetY + 0.5f;
  *u = (2.0f * px + 1.0f) / (2.0f * float(buffer->levelWidth[0])) - offsetU;
  *v = (2.0f * py + 1.0f) / (2.0f * float(buffer->levelHeight[0])) - offsetV;
  *cu = *u;
  *cv = *v;
  UnitToCentredAspect(cu, cv, buffer);
}

void PixelCentreToCentredAspect(float x, float y, float scale, float offsetX, float offsetY, float offsetU,
                                float offsetV, const ImageBuffer* buffer, float* u, float* v, float* cu, float* cv) {
  // Adds half a pixel before the same mapping, so x = 0 gives u = 0.015 at width 100.
  PixelToCentredAspect(x + 0.5f, y + 0.5f, scale, offsetX, offsetY, offsetU, offsetV, buffer, u, v, cu, cv);
}
