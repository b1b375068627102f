// The blend modes that need more than one channel at a time: cross-channel
// mixes, the brightness-model, HSL-wheel and Lab-space modes, and the
// floating-point modes built on dextrous.
#include <algorithm>

#include "effect/blend_modes.h"
#include "effect/blend_shorthands.h"
#include "effect/effect_maths.h"

namespace {

// 2π as the nearest float: hue in 0..1 is scaled by it to an angle and divided back after the
// wheel maths.
constexpr float kTwoPi = 6.2831855f;

// A result u in 0..1 back at full scale, the product in single precision.
int32_t ToScale(float u, int32_t fullScale) { return static_cast<int32_t>(static_cast<float>(fullScale) * u); }

// Each unit value is multiplied by full scale in single precision and truncated toward zero.
void StoreUnit(IntRgb* effect, float r, float g, float b, int32_t fullScale) {
  *effect = {ToScale(r, fullScale), ToScale(g, fullScale), ToScale(b, fullScale)};
}

// Scales each channel by invS into 0..1 before conversion, so an 8-bit channel at full scale
// becomes 1.0.
UnitHsl HslOf(int32_t r, int32_t g, int32_t b, float invS) {
  UnitHsl hsl;
  ConvertRgbToHsl(static_cast<float>(r) * invS, static_cast<float>(g) * invS, static_cast<float>(b) * invS, &hsl.h,
                  &hsl.s, &hsl.l);
  return hsl;
}

// The l field here holds what ConvertRgbToHslAtBrightness returns in place of lightness.
UnitHsl HsbOf(int32_t r, int32_t g, int32_t b, float invS) {
  UnitHsl hsb;
  ConvertRgbToHslAtBrightness(static_cast<float>(r) * invS, static_cast<float>(g) * invS, static_cast<float>(b) * invS,
                              &hsb.h, &hsb.s, &hsb.l);
  return hsb;
}

void StoreFromBrightness(IntRgb* effect, float h, float s, float brightness, int32_t fullScale) {
  float r, g, b;
  ConvertHslToRgbAtBrightness(h, s, brightness, &r, &g, &b);
  StoreUnit(effect, r, g, b, fullScale);
}

// Luma of the pixel, scaled into 0..1 by invS.
float LumaUnit(int32_t r, int32_t g, int32_t b, float invS) { return static_cast<float>(Luma(r, g, b)) * invS; }

// Each channel moves from the effect toward the source by a weight out of
// `unit`; w names the weight channel of red, green and blue in turn.
void MixChannels(IntRgb* effect, const int32_t source[3], const int32_t weight[3], int32_t unit, int shift) {
  // Worked on the 8-bit path (unit 256, shift 8): source 200, weight 64, effect 100 gives (12800 +
  // 19200) >> 8 = 125.
  effect->r = (source[0] * weight[0] + (unit - weight[0]) * effect->r) >> shift;
  effect->g = (source[1] * weight[1] + (unit - weight[1]) * effect->g) >> shift;
  effect->b = (source[2] * weight[2] + (unit - weight[2]) * effect->b) >> shift;
}

void North(IntRgb* e, int32_t sR, int32_t sG, int32_t sB, int32_t unit, int shift) {
  const int32_t source[3] = {sR, sG, sB};
  // The weights are copied before MixChannels runs, so updating effect->r does not change the
  // weight used for blue.
  const int32_t weight[3] = {e->g, e->b, e->r};
  MixChannels(e, source, weight, unit, shift);
}

void South(IntRgb* e, int32_t sR, int32_t sG, int32_t sB, int32_t unit, int shift) {
  const int32_t source[3] = {sR, sG, sB};
  // Red is weighted by the effect's blue, green by its red, blue by its green.
  const int32_t weight[3] = {e->b, e->r, e->g};
  MixChannels(e, source, weight, unit, shift);
}

void East(IntRgb* e, int32_t sR, int32_t sG, int32_t sB, int32_t unit, int shift) {
  const int32_t source[3] = {sR, sG, sB};
  // Unlike North and South, the weights come from the source: red by source green, green by source
  // blue, blue by source red.
  const int32_t weight[3] = {sG, sB, sR};
  MixChannels(e, source, weight, unit, shift);
}

void West(IntRgb* e, int32_t sR, int32_t sG, int32_t sB, int32_t unit, int shift) {
  const int32_t source[3] = {sR, sG, sB};
  // Red is weighted by source blue, green by source red, blue by source green.
  const int32_t weight[3] = {sB, sR, sG};
  MixChannels(e, source, weight, unit, shift);
}

// The brightness of a colour from its HSL triple, as the brightness model
// defines it.
float BrightnessOf(const UnitHsl& hsl) { return BrightnessForLightness(ComputeHueBrightness(hsl.h, hsl.s), hsl.l); }

enum class LabMix { kParietal, kTemporal, kOccipital, kLimbic };

// Converts both pixels to Lab, combines L, a and b by the chosen mix, and converts the result back
// into the effect.
void BlendInLab(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, bool eightBit, LabMix mix) {
  int32_t le, ae, be, ls, as, bs;
  ConvertRgbToLab(effect->r, effect->g, effect->b, &le, &ae, &be, eightBit);
  ConvertRgbToLab(sR, sG, sB, &ls, &as, &bs, eightBit);
  const int32_t full = eightBit ? kFullScale8 : kFullScale16;
  const int shift = eightBit ? 8 : 15;
  int32_t (*overlay)(int32_t, int32_t) = eightBit ? Overlay8 : Overlay16;
  int32_t (*pin)(int32_t, int32_t) = eightBit ? PinLight8 : PinLight16;
  int32_t l, a, b;
  switch (mix) {
    case LabMix::kParietal:
    case LabMix::kTemporal:
      // Parietal multiplies the two L values; Temporal screens them; both then overlay a and b
      // with the effect as base.
      l = mix == LabMix::kParietal ? (ls * le) >> shift : full - (((full - ls) * (full - le)) >> shift);
      a = overlay(ae, as);
      b = overlay(be, bs);
      break;
    case LabMix::kOccipital:
      l = pin(ls, le);
      a = pin(as, ae);
      b = pin(bs, be);
      break;
    // Limbic is Occipital with the pin-light arguments swapped, the effect value first.
    default:
      l = pin(le, ls);
      a = pin(ae, as);
      b = pin(be, bs);
      break;
  }
  ConvertLabToRgb(l, a, b, &effect->r, &effect->g, &effect->b, eightBit);
}

}  // namespace

// The 8-bit mixes weigh out of 256 with shift 8; the 16-bit ones out of 32768 with shift 15.
void BlendNorth8(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB) { North(effect, sR, sG, sB, 256, 8); }
void BlendSouth8(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB) { South(effect, sR, sG, sB, 256, 8); }
void BlendEast8(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB) { East(effect, sR, sG, sB, 256, 8); }
void BlendWest8(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB) { West(effect, sR, sG, sB, 256, 8); }
void BlendNorth16(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB) { North(effect, sR, sG, sB, 32768, 15); }
void BlendSouth16(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB) { South(effect, sR, sG, sB, 32768, 15); }
void BlendEast16(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB) { East(effect, sR, sG, sB, 32768, 15); }
void BlendWest16(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB) { West(effect, sR, sG, sB, 32768, 15); }

// Keeps the effect's hue and saturation and takes the source's luma as the new brightness.
void BlendColor(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, int32_t fullScale, float invS) {
  const UnitHsl e = HsbOf(effect->r, effect->g, effect->b, invS);
  StoreFromBrightness(effect, e.h, e.s, LumaUnit(sR, sG, sB, invS), fullScale);
}

// Takes the source's hue and saturation with the effect's luma as brightness.
void BlendLuminance(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, int32_t fullScale, float invS) {
  const UnitHsl s = HsbOf(sR, sG, sB, invS);
  StoreFromBrightness(effect, s.h, s.s, LumaUnit(effect->r, effect->g, effect->b, invS), fullScale);
}

// Takes the source's hue and brightness with the effect's saturation.
void BlendSaturation(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, int32_t fullScale, float invS) {
  const UnitHsl e = HsbOf(effect->r, effect->g, effect->b, invS);
  const UnitHsl s = HsbOf(sR, sG, sB, invS);
  StoreFromBrightness(effect, s.h, e.s, s.l, fullScale);
}

// Keeps the effect's hue and takes the source's saturation and brightness.
void BlendHue(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, int32_t fullScale, float invS) {
  const UnitHsl e = HsbOf(effect->r, effect->g, effect->b, invS);
  const UnitHsl s = HsbOf(sR, sG, sB, invS);
  StoreFromBrightness(effect, e.h, s.s, s.l, fullScale);
}

// Peaks at 1 for lightness 0.5 and falls to 0 at 0 and 1; at 0.25, t = 0.5 and the result is 1 -
// 0.0625 = 0.9375.
float LightnessBump(float lightness) {
  float t = static_cast<float>(2.0 * lightness);
  if (t > 1.0f) t = 2.0f - t;
  t = 1.0f - t;
  return 1.0f - t * t * t * t;
}

namespace {

void WaxOrWane(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, float invS, bool wax) {
  const UnitHsl e = HslOf(effect->r, effect->g, effect->b, invS);
  // Near black or white the bump is 0, so w is 0 and the source replaces the effect entirely.
  const float w = (wax ? e.s : 1.0f - e.s) * LightnessBump(e.l);
  const float keep = 1.0f - w;
  effect->r = static_cast<int32_t>(static_cast<float>(sR) * keep + static_cast<float>(effect->r) * w);
  effect->g = static_cast<int32_t>(static_cast<float>(sG) * keep + static_cast<float>(effect->g) * w);
  effect->b = static_cast<int32_t>(static_cast<float>(sB) * keep + static_cast<float>(effect->b) * w);
}

}  // namespace

void BlendWax(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, float invS) {
  WaxOrWane(effect, sR, sG, sB, invS, true);
}

void BlendWane(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, float invS) {
  WaxOrWane(effect, sR, sG, sB, invS, false);
}

// Places each hue and saturation on a wheel (angle from hue, radius from saturation), moves the
// effect point toward the source's by the product of the two lightness bumps, and uses the lower
// lightness; at mid lightness on both sides the source's hue and saturation are taken whole.
void BlendFrontal(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, int32_t fullScale, float invS) {
  const UnitHsl e = HslOf(effect->r, effect->g, effect->b, invS);
  const UnitHsl s = HslOf(sR, sG, sB, invS);
  float ex, ey, sx, sy;
  ConvertPolarToCartesian(&ex, &ey, e.h * kTwoPi, e.s);
  ConvertPolarToCartesian(&sx, &sy, s.h * kTwoPi, s.s);
  const float w = LightnessBump(e.l) * LightnessBump(s.l);
  float angle, radius;
  ConvertCartesianToPolar(ex + (sx - ex) * w, ey + (sy - ey) * w, &angle, &radius);
  float r, g, b;
  ConvertHslToRgb(angle / kTwoPi, radius, std::min(e.l, s.l), &r, &g, &b);
  StoreUnit(effect, r, g, b, fullScale);
}

void BlendParietal(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, bool eightBit) {
  BlendInLab(effect, sR, sG, sB, eightBit, LabMix::kParietal);
}

void BlendTemporal(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, bool eightBit) {
  BlendInLab(effect, sR, sG, sB, eightBit, LabMix::kTemporal);
}

void BlendOccipital(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, bool eightBit) {
  BlendInLab(effect, sR, sG, sB, eightBit, LabMix::kOccipital);
}

void BlendLimbic(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, bool eightBit) {
  BlendInLab(effect, sR, sG, sB, eightBit, LabMix::kLimbic);
}

// For a < b the result is a / 2b, in 0..0.5; otherwise 1 - b / 2a, in 0.5..1. Examples: 0.2 and
// 0.8 give 0.125, 0.8 and 0.2 give 0.875, equal values give 0.5, and both zero gives 1.
float BlendDextrous(float a, float b) {
  float r;
  if (a < b) {
    r = static_cast<float>(a * 0.5 / b);
  } else if (a > 0.0f) {
    r = static_cast<float>(1.0 - b * 0.5 / a);
  } else {
    r = 1.0f;
  }
  return r > 1.0f ? 1.0f : r;
}

void BlendSinister(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, int32_t fullScale, float invS) {
  const UnitHsl e = HslOf(effect->r, effect->g, effect->b, invS);
  // Source luma against the effect's model brightness, with the effect's hue and saturation kept.
  const float v = BlendDextrous(LumaUnit(sR, sG, sB, invS), BrightnessOf(e));
  StoreFromBrightness(effect, e.h, e.s, v, fullScale);
}

void BlendAnteriorPosterior(IntRgb* effect, const IntRgb& source, int32_t fullScale, float invS, bool anterior) {
  const UnitHsl e = HslOf(effect->r, effect->g, effect->b, invS);
  const UnitHsl s = HslOf(source.r, source.g, source.b, invS);
  const float be = BrightnessOf(e);
  const float bs = BrightnessOf(s);
  const float p = bs * be;
  // The product of the two brightnesses, screened: p = 0.5 gives 0.75.
  float t = static_cast<float>((2.0 - p) * p);
  const float r = anterior ? be : bs;
  // Near the ends, t moves toward the kept side's brightness r with weight 5(r - 0.8) or 5(0.2 -
  // r); r = 0.9 and t = 0.5 give 0.5 * 0.4 + 0.5 = 0.7.
  if (r > 0.8) t = static_cast<float>((r - 0.8) * 5.0 * (r - t) + t);
  if (r < 0.2) t = static_cast<float>((0.2 - r) * 5.0 * (r - t) + t);
  t = std::clamp(t, 0.0f, 1.0f);
  const UnitHsl& keep = anterior ? e : s;
  StoreFromBrightness(effect, keep.h, keep.s, t, fullScale);
}
