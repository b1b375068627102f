/*
 * Converts colours between RGB and hue-based models (HSL, HSV, a brightness-weighted HSL and a
 * remapped hue wheel), interpolates 16-point-per-axis colour cubes for the Lab conversions, and
 * provides highlight limiting and 128-step ramp lookups. HSL and HSV both take their hue from
 * HueOfSpread, so they give the same hue for a colour. The brightness variants go through HSL and
 * swap lightness for a hue-weighted brightness, using the piecewise-linear pair
 * BrightnessForLightness and LightnessForBrightness. Lab conversions run the integer cube lookup
 * over ForwardColorCube or InverseColorCube, and the unit-float Lab helpers scale by 32768 into
 * its 16-bit path.
 */
#include "effect/colour_models.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Clamps to 0..1; a NaN fails both tests and comes back unchanged.
float ClampUnit(float v) {
  if (v < 0.0f) return 0.0f;
  if (v > 1.0f) return 1.0f;
  return v;
}

// (mx - c) / d formed as (mx - c) * (1 / d^3) * d^2, which sets the hue's
// last bits. When d^3 leaves the normal range the reciprocal would be
// infinite and the hue NaN, so such tiny spreads divide directly.
float SextantOffset(float mx, float c, float d, float invD3, float d2) {
  if (invD3 <= FLT_MAX) return (mx - c) * invD3 * d2;
  return (mx - c) / d;
}

// The hue of a colour with spread d = mx - mn > 0, in sixths of a turn
// scaled to 0..1; red wins ties for the maximum, pure red gives 1.
float HueOfSpread(float r, float g, float b, float mx, float mn, float d) {
  const float d2 = d * d;
  const float d3 = d2 * d;
  const float invD3 = d3 >= FLT_MIN ? 1.0f / d3 : INFINITY;
  const float rc = SextantOffset(mx, r, d, invD3, d2);
  const float gc = SextantOffset(mx, g, d, invD3, d2);
  const float bc = SextantOffset(mx, b, d, invD3, d2);
  float sextant;
  if (r == mx) {
    sextant = g == mn ? 5.0f + bc : 1.0f - gc;
  } else if (g == mx) {
    sextant = b == mn ? 1.0f + rc : 3.0f - bc;
  } else {
    sextant = r == mn ? 3.0f + gc : 5.0f - rc;
  }
  return sextant * 0.16666667f;
}

}  // namespace

// h and s start at 0, so black and greys return hue 0 and saturation 0; lightness is the mean of
// max and min. Example (1, 0.5, 0): lightness 0.5, saturation 1 / (1 + 0) = 1, hue (1 - 0.5) / 6 ≈
// 0.083.
void ConvertRgbToHsl(float r, float g, float b, float* h, float* s, float* l) {
  const float mx = std::max(r, std::max(g, b));
  const float mn = std::min(r, std::min(g, b));
  *h = 0.0f;
  *s = 0.0f;
  const float light = (mx + mn) * 0.5f;
  *l = light;
  // A lightness of 0 or less stops here, which also keeps mx + mn from being zero in the
  // saturation division below.
  if (light <= 0.0f) return;
  const float d = mx - mn;
  // A zero spread (grey) returns before dividing by 2 - mx - mn, which is zero for white.
  if (d <= 0.0f) return;
  *s = light <= 0.5f ? d / (mx + mn) : d / (2.0f - mx - mn);
  *h = HueOfSpread(r, g, b, mx, mn, d);
}

void ConvertHslToRgb(float h, float s, float l, float* r, float* g, float* b) {
  // q becomes the largest channel of the result and p = 2l - q the smallest; a q of zero or NaN
  // gives black.
  const float q = l <= 0.5f ? (s + 1.0f) * l : s + l - s * l;
  if (!(q > 0.0f)) {
    *r = *g = *b = 0.0f;
    return;
  }
  // A hue outside 0..1 (or NaN) would make the sextant index undefined;
  // such hues are held at the nearest end of the turn.
  float h6 = 6.0f * h;
  if (!(h6 >= 0.0f)) h6 = 0.0f;
  if (h6 > 6.0f) h6 = 6.0f;
  const int k = static_cast<int>(h6);
  const float p = 2.0f * l - q;
  // t is (q - p) times the fraction into the sextant; the rising channel climbs from p and the
  // falling one drops from q. Example h = 1/12, s = 1, l = 0.5: q = 1, p = 0, h6 = 0.5, k = 0, t =
  // 0.5, giving (1, 0.5, 0), which is the inverse of the ConvertRgbToHsl example.
  const float t = (q - p) / q * q * (h6 - static_cast<float>(k));
  const float down = q - t;
  const float up = p + t;
  // A hue of exactly 1 gives k = 6, painted as sextant 0 so it matches hue 0.
  switch (k >= 6 ? 0 : k) {
    case 0:
      *r = q;
      *g = up;
      *b = p;
      break;
    case 1:
      *r = down;
      *g = q;
      *b = p;
      break;
    case 2:
      *r = p;
      *g = q;
      *b = up;
      break;
    case 3:
      *r = p;
      *g = down;
      *b = q;
      break;
    case 4:
      *r = up;
      *g = p;
      *b = q;
      break;
    default:
      *r = q;
      *g = p;
      *b = down;
      break;
  }
}

// The hue's brightness is its colour at lightness 0.5, weighted per channel by kHueBrightnessRed,
// kHueBrightnessGreen and kHueBrightnessBlue.
float ComputeHueBrightness(float h, float s) {
  float r, g, b;
  ConvertHslToRgb(h, s, 0.5f, &r, &g, &b);
  return static_cast<float>(kHueBrightnessBlue * b + (kHueBrightnessRed * r + kHueBrightnessGreen * g));
}

// Maps lightness piecewise linearly so that 0 gives 0, 0.5 gives hueBrightness and 1 gives 1.
// Example hb 0.3, lightness 0.75: 0.3 + 0.7 × 0.5 = 0.65.
float BrightnessForLightness(float hueBrightness, float lightness) {
  const double hb = hueBrightness;
  if (lightness > 0.5f) return static_cast<float>(hb + (1.0 - hb) * ((lightness - 0.5) * 2.0));
  return static_cast<float>(hb * (lightness * 2.0));
}

// Inverse of BrightnessForLightness: brightness 0.65 with hb 0.3 gives (0.35 / 0.7) × 0.5 + 0.5 =
// 0.75. The end checks come first, so the upper branch runs only with hb below 1 and the lower
// only with hb above 0, and neither divides by zero.
float LightnessForBrightness(float hueBrightness, float brightness) {
  const double hb = ClampUnit(hueBrightness);
  const double v = brightness;
  if (v >= 1.0) return 1.0f;
  if (v <= 0.0) return 0.0f;
  if (v > hb) return static_cast<float>((v - hb) / (1.0 - hb) * 0.5 + 0.5);
  return static_cast<float>(v / hb * 0.5);
}

// HSL with lightness replaced by brightness; ConvertHslToRgbAtBrightness undoes it through
// LightnessForBrightness.
void ConvertRgbToHslAtBrightness(float r, float g, float b, float* h, float* s, float* brightness) {
  float l;
  ConvertRgbToHsl(r, g, b, h, s, &l);
  *brightness = BrightnessForLightness(ComputeHueBrightness(*h, *s), l);
}

void ConvertHslToRgbAtBrightness(float h, float s, float brightness, float* r, float* g, float* b) {
  ConvertHslToRgb(h, s, LightnessForBrightness(ComputeHueBrightness(h, s), brightness), r, g, b);
}

// Works on channels held to 0..1 and clamps the resulting channels the same way.
void ShiftHue(float hueShift, float* r, float* g, float* b) {
  float h, s, l;
  ConvertRgbToHsl(ClampUnit(*r), ClampUnit(*g), ClampUnit(*b), &h, &s, &l);
  h = ClampUnit(h) + hueShift;
  // Subtracting the whole part wraps a hue pushed past 1, e.g. 0.8 + 0.3 = 1.1 becomes 0.1.
  h = ClampUnit(h - std::trunc(h));
  ConvertHslToRgb(h, ClampUnit(s), ClampUnit(l), r, g, b);
  *r = ClampUnit(*r);
  *g = ClampUnit(*g);
  *b = ClampUnit(*b);
}

// Tetrahedral interpolation in a 16 × 16 × 16 cube of three-byte entries. Strides 3, 48 and 768
// step one grid point along channels 0, 1 and 2, and grid points lie step input units apart.
void InterpolateColorCube(const int32_t input[3], int32_t output[3], const uint8_t* table, float step) {
  // Inputs beyond the grid would address past the table: hold them to it.
  const int32_t top = static_cast<int32_t>(15.0f * step + 0.5f);
  int32_t index[3];
  int32_t fraction[3];
  for (int n = 0; n < 3; ++n) {
    const int32_t c = std::clamp(input[n], 0, top);
    // index is the grid point below the input and fraction is the remainder in input units.
    // Example step 10, input 25: index 2, fraction 5. An input at top gives index 15 with its
    // fraction forced to 0.
    index[n] = std::min(static_cast<int32_t>(static_cast<float>(c) / step), 15);
    fraction[n] = std::max(static_cast<int32_t>(static_cast<float>(c) - static_cast<float>(index[n]) * step), 0);
    if (index[n] == 15) fraction[n] = 0;
  }
  static const int32_t kStride[3] = {3, 48, 768};
  int order[3] = {0, 1, 2};
  // Sorting the fractions largest first picks the tetrahedron: the walk from corner 0 moves first
  // along the axis with the largest fraction, then the next, then the last.
  std::sort(order, order + 3, [&](int x, int y) { return fraction[x] > fraction[y]; });
  const int32_t fa = fraction[order[0]], fb = fraction[order[1]], fc = fraction[order[2]];
  int32_t corner[4];
  corner[0] = 3 * index[0] + 48 * index[1] + 768 * index[2];
  corner[1] = corner[0] + kStride[order[0]];
  corner[2] = corner[1] + kStride[order[1]];
  corner[3] = corner[2] + kStride[order[2]];
  // The weights step - fa, fa - fb, fb - fc and fc sum to about step, exactly when step is whole.
  // Each output is the weighted sum of table bytes divided by 17. Example fractions (5, 3, 0) with
  // step 10 give weights 5, 2, 3 and 0.
  const int32_t weight[4] = {static_cast<int32_t>(step - static_cast<float>(fa)), fa - fb, fb - fc, fc};
  for (int k = 0; k < 3; ++k) {
    int32_t sum = 0;
    for (int n = 0; n < 4; ++n) {
      // Zero-weight corners may lie past index 15; they are never read.
      if (weight[n] != 0) sum += weight[n] * table[corner[n] + k];
    }
    output[k] = sum / 17;
  }
}

// Picks the grid step by sample depth; InterpolateColorCube clamps the inputs to the grid.
void ConvertRgbToLab(int32_t r, int32_t g, int32_t b, int32_t* labL, int32_t* labA, int32_t* labB, bool eightBit) {
  const int32_t in[3] = {r, g, b};
  int32_t out[3];
  InterpolateColorCube(in, out, ForwardColorCube, eightBit ? kColorCubeStep8 : kColorCubeStep16);
  *labL = out[0];
  *labA = out[1];
  *labB = out[2];
}

void ConvertLabToRgb(int32_t labL, int32_t labA, int32_t labB, int32_t* r, int32_t* g, int32_t* b, bool eightBit) {
  const int32_t in[3] = {labL, labA, labB};
  int32_t out[3];
  InterpolateColorCube(in, out, InverseColorCube, eightBit ? kColorCubeStep8 : kColorCubeStep16);
  *r = out[0];
  *g = out[1];
  *b = out[2];
}

// Array forms read and fill three consecutive floats in the order of the scalar arguments.
void ConvertRgbToHsl(const float* rgb, float* hsl) {
  ConvertRgbToHsl(rgb[0], rgb[1], rgb[2], &hsl[0], &hsl[1], &hsl[2]);
}

void ConvertHslToRgb(const float* hsl, float* rgb) {
  ConvertHslToRgb(hsl[0], hsl[1], hsl[2], &rgb[0], &rgb[1], &rgb[2]);
}

void ConvertRgbToHslAtBrightness(const float* rgb, float* hsb) {
  ConvertRgbToHslAtBrightness(rgb[0], rgb[1], rgb[2], &hsb[0], &hsb[1], &hsb[2]);
}

void ConvertHslToRgbAtBrightness(const float* hsb, float* rgb) {
  ConvertHslToRgbAtBrightness(hsb[0], hsb[1], hsb[2], &rgb[0], &rgb[1], &rgb[2]);
}

void ConvertRgbToHsv(const float* rgb, float* hsv) {
  ConvertRgbToHsv(rgb[0], rgb[1], rgb[2], &hsv[0], &hsv[1], &hsv[2]);
}

// --- further colour routines ---

float FloorF(float x) { return std::floor(x); }

// Value is the maximum and saturation is 1 - min/max; mx + mn > 0 guarantees mx > 0 for that
// division. Hue comes from the same HueOfSpread as HSL. Example (1, 0.5, 0): h ≈ 0.083, s = 1, v =
// 1.
void ConvertRgbToHsv(float r, float g, float b, float* h, float* s, float* v) {
  const float mx = std::max(r, std::max(g, b));
  const float mn = std::min(r, std::min(g, b));
  *h = *s = *v = 0.0f;
  if (mx + mn <= 0.0f) return;
  *v = mx;
  const float d = mx - mn;
  if (d <= 0.0f) return;
  *s = 1.0f - mn / mx;
  *h = HueOfSpread(r, g, b, mx, mn, d);
}

float ComputeHslSaturation(float r, float g, float b) {
  float h, s, l;
  ConvertRgbToHsl(r, g, b, &h, &s, &l);
  return s;
}

// Table mode reads one of 256 entries by the fractional part of x. Polynomial mode evaluates x +
// 4x² - 16x³ + 20x⁴ - 8x⁵, which keeps 0, 0.5 and 1 fixed (0.5 + 1 - 2 + 1.25 - 0.25 = 0.5).
float RemapHueCurve(float x, bool useTable) {
  if (useTable) {
    const float turn = (x - std::floor(x)) * 256.0f;
    // A fraction that rounds up to a whole turn is the turn's start; NaN too.
    const int entry = turn >= 0.0f && turn < 256.0f ? static_cast<int>(turn) : 0;
    return HueCurveTable[entry];
  }
  const float x2 = x * x;
  const float x3 = x2 * x;
  return x + 4.0f * x2 - 16.0f * x3 + 20.0f * x2 * x2 - 8.0f * x3 * x2;
}

// Piecewise-linear map over eight segments between evenly spaced hues (kEven) and the kWheel
// anchors; inverse swaps the two tables. Example h = 0.25 forward: the loop stops at n = 2, giving
// 0.23 + (0.25 - 1/6) / (1/12) × 0.1104 = 0.3404.
float RemapHueWheel(float h, bool inverse) {
  static const float kEven[9] = {0.0f, 1.0f / 12, 1.0f / 6, 0.25f, 1.0f / 3, 0.5f, 2.0f / 3, 5.0f / 6, 1.0f};
  static const float kWheel[9] = {0.0f, 0.1104f, 0.23f, 0.3404f, 0.414f, 0.5336f, 0.6808f, 0.8096f, 1.0f};
  const float* from = inverse ? kWheel : kEven;
  const float* to = inverse ? kEven : kWheel;
  const float x = h - std::floor(h);
  int n = 0;
  while (n < 7 && x > from[n + 1]) ++n;
  return to[n] + (x - from[n]) / (from[n + 1] - from[n]) * (to[n + 1] - to[n]);
}

// Brightness HSL with the hue mapped through RemapHueWheel; ConvertWheelHsbToRgb applies the
// inverse map before converting back.
void ConvertRgbToWheelHsb(float r, float g, float b, float* h, float* s, float* v) {
  ConvertRgbToHslAtBrightness(r, g, b, h, s, v);
  *h = RemapHueWheel(*h, false);
}

void ConvertWheelHsbToRgb(float h, float s, float v, float* r, float* g, float* b) {
  ConvertHslToRgbAtBrightness(RemapHueWheel(h, true), s, v, r, g, b);
}

// Negatives go to 0. If the brightest channel exceeds 1, every channel is divided by it and then
// moved toward 1 by w, which is twice the weighted excess over 1, capped at 1. Example (2, 1,
// 0.5): m = 2, w = 0.6, result (1, 0.8, 0.7).
void LimitHighlights(float* r, float* g, float* b) {
  float* c[3] = {r, g, b};
  for (float* v : c) *v = std::max(*v, 0.0f);
  const float m = std::max(*r, std::max(*g, *b));
  if (m <= 1.0f) return;
  const float w = std::min(
      2.0f * (0.3f * std::max(*r - 1.0f, 0.0f) + 0.59f * std::max(*g - 1.0f, 0.0f) + 0.11f * std::max(*b - 1.0f, 0.0f)),
      1.0f);
  for (float* v : c) *v = (1.0f - *v / m) * w + *v / m;
}

// Converts to units of scale and back, truncating toward zero; LimitHighlights8 uses 255.
void LimitHighlightsScaled(int32_t* r, int32_t* g, int32_t* b, int32_t scale) {
  const float unit = static_cast<float>(scale);
  float fr = static_cast<float>(*r) / unit, fg = static_cast<float>(*g) / unit, fb = static_cast<float>(*b) / unit;
  LimitHighlights(&fr, &fg, &fb);
  *r = static_cast<int32_t>(fr * unit);
  *g = static_cast<int32_t>(fg * unit);
  *b = static_cast<int32_t>(fb * unit);
}

void LimitHighlights8(int32_t* r, int32_t* g, int32_t* b) { LimitHighlightsScaled(r, g, b, 255); }

// Blends two of 256 byte entries in 128 steps, so the result is scaled by 128. The index comes
// from (v + 1) >> 7, with anything reaching bit 15 pinned to 255, and the fraction from v's low 7
// bits. Example v = 200: i = 1, f = 72, giving 56 × t[1] + 72 × t[2].
int32_t LookupRamp16(const uint8_t* table, int32_t v, int32_t channel, bool interleaved) {
  v = std::clamp(v, 0, 32768);
  const int32_t i = ((v + 1) & 32768) ? 255 : ((v + 1) >> 7) & 511;
  const int32_t j = std::min(i + 1, 255);
  const int32_t f = v & 127;
  if (interleaved) return table[4 * i + channel] * (128 - f) + table[4 * j + channel] * f;
  return table[i + 4 * channel] * (128 - f) + table[j + 4 * channel] * f;
}

// Same indexing over 32-bit entries, summed in 64 bits and clamped to 0..INT32_MAX so that a large
// entry times 128 cannot wrap.
int32_t LookupTable16(const uint32_t* table, int32_t v) {
  if (v < 0) v = 0;
  const int64_t next = static_cast<int64_t>(v) + 1;
  const int32_t i = static_cast<int32_t>(std::min<int64_t>((next >> 7) & 511, 255));
  const int64_t f = v & 127;
  const int64_t sum =
      static_cast<int64_t>(table[i]) * (128 - f) + static_cast<int64_t>(table[std::min(i + 1, 255)]) * f;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
}

// pos / 128 picks the entry and pos's low 7 bits blend it with the next, so the table needs an
// entry past the last whole step; direct mode returns the byte at pos.
int32_t LookupHueTable(const uint8_t* table, int32_t pos, bool direct) {
  if (direct) return table[pos];
  const int32_t i = pos / 128;
  const int32_t f = pos & 127;
  return table[i] * (128 - f) + table[i + 1] * f;
}

// Unit channels are scaled by 32768 into the 16-bit cube path; only the b component is kept,
// returned in unit scale.
float ComputeLabB(float r, float g, float b) {
  int32_t labL, labA, labB;
  ConvertRgbToLab(static_cast<int32_t>(r * 32768.0f), static_cast<int32_t>(g * 32768.0f),
                  static_cast<int32_t>(b * 32768.0f), &labL, &labA, &labB, false);
  return static_cast<float>(labB) * (1.0f / 32768.0f);
}

// The same 32768 scaling, applied to Lab inputs and undone on the RGB results.
void ConvertLabToUnitRgb(float labL, float labA, float labB, float* r, float* g, float* b) {
  int32_t ir, ig, ib;
  ConvertLabToRgb(static_cast<int32_t>(labL * 32768.0f), static_cast<int32_t>(labA * 32768.0f),
                  static_cast<int32_t>(labB * 32768.0f), &ir, &ig, &ib, false);
  *r = static_cast<float>(ir) * (1.0f / 32768.0f);
  *g = static_cast<float>(ig) * (1.0f / 32768.0f);
  *b = static_cast<float>(ib) * (1.0f / 32768.0f);
}
