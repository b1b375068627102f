/*
 * Holds a second transcription of the glue formulas, which the tests clamp and compare against the
 * production switches. Per-channel formulas that read the same at 8 and 16 bits live in Shared and
 * are written with a Scale record of depth constants. ReferenceChannel8 and ReferenceChannel16 try
 * Shared first, then their own switch, and return -1 for a glue they do not hold. IsPerChannelMode
 * splits glue 1..62 into the per-channel set and 21 whole-pixel modes. ReferencePixel builds those
 * pixel modes from the colour-model primitives and hands the Lab modes to the Lab helper.
 */
#include "blend_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "effect/effect_maths.h"

namespace {

// At 8 bits, unit (256) differs from top (255) because weights are taken out of 256 while samples
// stop at 255. At 16 bits the two coincide.
struct Scale {
  int64_t top;       // 255 or 32768 (O)
  int64_t unit;      // 256 or 32768: weights out of this
  int64_t half;      // 128 or 16384
  int64_t halfLess;  // 127 or 16383
  int shift;         // 8 or 15
  int shiftHalf;     // 7 or 14
};
const Scale k8{255, 256, 128, 127, 8, 7};
const Scale k16{32768, 32768, 16384, 16383, 15, 14};

// Clamps to 0..top; formulas that can overshoot call it themselves, since results are otherwise
// raw.
int64_t Lim(int64_t v, const Scale& k) { return v < 0 ? 0 : (v > k.top ? k.top : v); }
// With blend above halfLess the result is at least 2 x blend - top, otherwise at most 2 x blend.
// At 8 bits, base 100 and blend 200 give max(100, 145) = 145.
int64_t Pin(int64_t base, int64_t blend, const Scale& k) {
  if (blend > k.halfLess) return std::max(base, 2 * blend - k.top);
  return std::min(base, 2 * blend);
}
int64_t Hard(int64_t e, int64_t s, const Scale& k) {
  // Shifting by shiftHalf rather than shift doubles the product: at 8 bits, e = 64 and s = 200
  // give 12800 >> 7 = 100.
  if (e < k.half) return (e * s) >> k.shiftHalf;
  return k.top - (((k.top - e) * (k.top - s)) >> k.shiftHalf);
}
int64_t Over(int64_t e, int64_t s, const Scale& k) {
  // Same two halves as Hard, but the branch is chosen by s instead of e.
  if (s > k.halfLess) return k.top - (((k.top - e) * (k.top - s)) >> k.shiftHalf);
  return (e * s) >> k.shiftHalf;
}

// Formulas identical at both scales once written with the Scale record.
int64_t Shared(int glue, int64_t e, int64_t s, const Scale& k, bool* known) {
  *known = true;
  // Each case returns before the known flag is cleared, so reaching default is the only way a
  // caller learns that the glue is depth-specific or not per channel.
  switch (glue) {
    case 1:
      return e;
    case 5:
      return e > s ? e : s;
    case 6:
      return e < s ? e : s;
    case 7:
      return std::min(e + s, k.top);
    case 8:
      return std::max(e - s, int64_t{0});
    case 9:
      return (e * s) >> k.shift;
    case 10:
      // (top - e) x s >> shift adds part of the headroom above e: at 8 bits, e = 100 and s = 128
      // give 100 + 77 = 177.
      return e + (((k.top - e) * s) >> k.shift);
    case 11:
      return Hard(e, s, k);
    case 12:
      return Over(e, s, k);
    case 18:
      return e < k.half ? std::min(s, 2 * e) : std::max(s, 2 * e - k.top);
    case 19:
      return Pin(e, s, k);
    case 21:
      return Lim(2 * e - s, k);
    case 24:
      // top - |e + s - top|: at 8 bits, e = 200 and s = 100 give 255 - 45 = 210.
      return k.top - std::llabs(e + s - k.top);
    case 26:
      return std::llabs(e - s);
    case 36:
      return e & s;
    case 37:
      return e | s;
    case 38:
      return e ^ s;
    case 40:
      return Pin(Pin(k.top - e, s, k), Pin(e, s, k), k);
    case 41:
      // Mirrors case 40 with effect and source swapped.
      return Pin(Pin(k.top - s, e, k), Pin(s, e, k), k);
    case 42:
      return Pin(k.top - Hard(e, k.top - s, k), Over(e, s, k), k);
    case 43:
      return Pin(Hard(e, s, k), Over(k.top - e, s, k), k);
    case 44:
      return Pin(Over(e, s, k), Hard(e, s, k), k);
    case 45:
      return Pin(Hard(e, s, k), Over(e, s, k), k);
    default:
      *known = false;
      return -1;
  }
}

// The divisors never reach zero for e in 0..255: 2e + 1 is at least 1, and 511 - 2e is 1 at e =
// 255. At e = 0, s = 0 the result is -65025, and the caller clamps it.
int64_t Vivid8(int64_t e, int64_t s) {
  // C++ division truncates toward zero, as the formula asks.
  if (e < 128) return (256 * s - 65280) / (2 * e + 1) + 255;
  return (256 * s) / (511 - 2 * e);
}

int64_t Ramp(int64_t v) { return v < 128 ? 2 * v : 511 - 2 * v; }

}  // namespace

bool IsPerChannelMode(int glue) {
  static const int kPixelModes[] = {15, 16, 22, 23, 28, 29, 46, 47, 48, 49, 50, 51, 53, 54, 55, 56, 57, 58, 59, 60, 61};
  if (glue < 1 || glue > 62) return false;
  return std::find(std::begin(kPixelModes), std::end(kPixelModes), glue) == std::end(kPixelModes);
}

int64_t ReferenceChannel8(int glue, int64_t e, int64_t s) {
  bool known;
  const int64_t shared = Shared(glue, e, s, k8, &known);
  if (known) return shared;
  switch (glue) {
    case 2:
      // Ramp(s) weights the effect out of 256 and the rest goes to the source; s = 50 gives weight
      // 100.
      return (e * Ramp(s) + (255 - Ramp(s)) * s) >> 8;
    case 3:
      return std::min<int64_t>(e + ((e * s) >> 8), 255);
    case 4:
      return ((255 - s) * e + (255 - e) * s) >> 8;
    case 13: {
      int64_t t = 255 - ((e * s) >> 8);
      int64_t a = t * t;
      int64_t d = 255 - (((255 - e) * s) >> 8) - e;
      // The branch is chosen by the size of a = t x t, with t in 0..255.
      if (a < 32768) return 255 - (((a >> 8) * ((d * d) >> 8)) >> 7);
      return ((255 - ((d * d) >> 8)) * (255 - (a >> 8))) >> 7;
    }
    case 14:
      return ((255 - s) * e + (256 - e) * s) >> 8;
    case 17:
      // e = 127, s = 0 gives 254 - 256 = -2, which is raised to 0; e = 128 gives 256 - 255 = 1.
      return e < 128 ? std::max<int64_t>(s + 2 * e - 256, 0) : std::min<int64_t>(s + 2 * e - 255, 255);
    case 20:
      return Lim(Vivid8(e, s), k8);
    case 25: {
      int64_t v = 255 - std::llabs((e - 128) * (e - 128) / 64 - (s - 128) * (s - 128) / 64);
      return v > 0 ? v : 0;
    }
    case 27:
      if (e < 128) return (e * s + (s * s / 256) * (128 - e)) >> 7;
      return 255 - (((e - 130) * ((255 - s) * (255 - s) / 256) + (258 - e) * (255 - s)) >> 7);
    case 30:
      // 256 - e is at least 1, so the division is defined for every 8-bit e.
      return Lim((256 * s) / (256 - e), k8);
    case 31:
      return Lim((256 * (s - 255)) / (e + 1) + 255, k8);
    case 32:
      return ((256 - e) * s + e * e) >> 8;
    case 33:
      return (s * (e - s + 256)) >> 8;
    case 34:
      return (s * (e + 1) + (255 - e) * e) >> 8;
    case 35:
      return ((255 - s) * e + s * (s + 1)) >> 8;
    case 39: {
      // Both the constant and the product are floats, so rounding follows float arithmetic before
      // the truncation.
      float k = 1.53787e-5f;
      float x = float(e * s) * k;
      return int64_t(std::trunc((2.0 - double(x)) * 255.0 * double(x)));
    }
    case 52:
      // A hard threshold: a pair summing below 256 gives 0, anything else 255.
      return e + s < 256 ? 0 : 255;
    case 62: {
      float k = 1.53787e-5f;
      float x = 1.0f - float((255 - e) * (255 - s)) * k;
      float y = x * x;
      y = y * 255.0f;
      return int64_t(std::trunc(y));
    }
    default:
      return -1;
  }
}

int64_t ReferenceChannel16(int glue, int64_t e, int64_t s) {
  const int64_t O = 32768;
  bool known;
  const int64_t shared = Shared(glue, e, s, k16, &known);
  if (known) return shared;
  switch (glue) {
    case 2: {
      // The weight rises to 8191 at s = 16383, then falls as 16384 - s / 2 (s = 20000 gives 6384);
      // it is taken out of 16384 by the shift of 14.
      int64_t w = s < 16384 ? s / 2 : 16384 - s / 2;
      return (e * w + (16384 - w) * s) >> 14;
    }
    case 3:
      return std::min(e + ((e * s) >> 15), O);
    // Glue 4 and 14 share one formula at 16 bits though they differ at 8, which is why the host
    // test expects equal rgb48 pictures for them.
    case 4:
    case 14:
      return ((O - e) * s + (O - s) * e) >> 15;
    case 13: {
      int64_t t = O - ((e * s) >> 15);
      int64_t a = t * t;
      int64_t d = O - (((O - e) * s) >> 15) - e;
      if (a < 536903680) return O - (((a >> 15) * ((d * d) >> 15)) >> 14);
      return ((O - ((d * d) >> 15)) * (O - (a >> 15))) >> 14;
    }
    case 17:
      return e < 16384 ? std::max<int64_t>(s + 2 * e - O, 0) : std::min<int64_t>(s + 2 * e - O, O);
    case 20: {
      // narrow maps 32767 and 32768 to 255 and otherwise takes (v + 1) >> 7, so 16384 becomes 128.
      // The 8-bit result r widens back as (r >> 1) | (r << 7): 128 becomes 16448, and anything
      // above 254 becomes full scale.
      auto narrow = [](int64_t v) -> int64_t { return ((v + 1) & 32768) ? 255 : (((v + 1) >> 7) & 511); };
      int64_t r = Vivid8(narrow(e), narrow(s));
      if (r < 0) return 0;
      if (r > 254) return O;
      return (r >> 1) | (r << 7);
    }
    case 25: {
      int64_t v = O - std::llabs((e - 16384) * (e - 16384) / 8192 - (s - 16384) * (s - 16384) / 8192);
      return v > 0 ? v : 0;
    }
    case 27: {
      if (e < 16384) return (e * s + (s * s / O) * (16384 - e)) >> 14;
      int64_t E = e / 128, T = 255 - s / 128;
      // The upper branch is computed at 8-bit scale (E = e / 128, T from s / 128) and shifted back
      // up by 7.
      return (255 - (((E - 130) * (T * T / 256) + (258 - E) * T) >> 7)) << 7;
    }
    case 30:
      // The e == O guard keeps the divisor O - e away from zero.
      return e == O ? O : Lim((O * s) / (O - e), k16);
    case 31:
      return Lim((O * (s - O)) / (e + 1) + O, k16);
    case 32:
      return ((O - e) * s + e * e) >> 15;
    case 33:
      return (s * (e - s + O)) >> 15;
    case 34:
      return ((s - e + O) * e) >> 15;
    case 35:
      return ((O - s) * e + s * s) >> 15;
    case 39: {
      float x = float(double(e * s) * 9.3132257462e-10);
      return int64_t(std::trunc((2.0 - double(x)) * 32768.0 * double(x)));
    }
    case 52:
      // A threshold like the 8-bit one: e + s of 32769 or more gives full scale.
      return e + s < 32769 ? 0 : O;
    case 62: {
      float x = float(1.0 - double((O - e) * (O - s)) * 9.3132257462e-10);
      float y = x * x;
      return int64_t(std::trunc(y * 32768.0f));
    }
    default:
      return -1;
  }
}

namespace {

// Truncates toward zero, so a unit value just under 1 lands one step below top.
int ToFull(float u, int top) { return int(float(top) * u); }

struct Hsl3 {
  float h, s, l;
};
Hsl3 Hsl(const IntRgb& c, float inv) {
  Hsl3 o;
  ConvertRgbToHsl(float(c.r) * inv, float(c.g) * inv, float(c.b) * inv, &o.h, &o.s, &o.l);
  return o;
}
Hsl3 Hsb(const IntRgb& c, float inv) {
  Hsl3 o;
  ConvertRgbToHslAtBrightness(float(c.r) * inv, float(c.g) * inv, float(c.b) * inv, &o.h, &o.s, &o.l);
  return o;
}
IntRgb FromHsb(float h, float s, float v, int top) {
  float r, g, b;
  ConvertHslToRgbAtBrightness(h, s, v, &r, &g, &b);
  return {ToFull(r, top), ToFull(g, top), ToFull(b, top)};
}
// Folds 2L onto 0..1 and returns 1 - (1 - t)^4: 0 at L = 0 and L = 1, 1 at L = 0.5; L = 0.25 gives
// 1 - 0.0625 = 0.9375.
float Bump(float L) {
  float t = float(2.0 * double(L));
  if (t > 1) t = 2 - t;
  t = 1 - t;
  return 1 - t * t * t * t;
}
// Below b, a / b is halved; above it, the ratio b / a is halved and taken from 1. a = 0 with b = 0
// falls to 1, and the min caps the result at 1.
float Dex(float a, float b) {
  float r = a < b ? float(a * 0.5 / b) : (a > 0 ? float(1.0 - b * 0.5 / a) : 1.0f);
  return std::min(r, 1.0f);
}
float Bright(const Hsl3& c) {
  double hb = ComputeHueBrightness(c.h, c.s);
  // Up to lightness 0.5 it scales the hue brightness from 0; above that it runs linearly from the
  // hue brightness at 0.5 to 1 at lightness 1.
  return float(c.l <= 0.5f ? 2.0 * c.l * hb : (c.l - 0.5) * 2.0 * (1.0 - hb) + hb);
}
// The weights sum to 255, and the luma is truncated to a multiple of 256. Colours in the same
// bucket tie, and with the strict comparisons below a tie keeps the effect in both glue 28 and 29.
int32_t Key(const IntRgb& c) { return (77 * c.r + 150 * c.g + 28 * c.b) / 256 * 256; }

IntRgb Lab(int glue, IntRgb e, IntRgb s, bool eightBit) {
  const Scale& k = eightBit ? k8 : k16;
  int32_t E[3], S[3], R[3];
  ConvertRgbToLab(e.r, e.g, e.b, &E[0], &E[1], &E[2], eightBit);
  ConvertRgbToLab(s.r, s.g, s.b, &S[0], &S[1], &S[2], eightBit);
  switch (glue) {
    case 54:
    case 55:
      // Glue 54 multiplies the first channel and glue 55 screens it; both overlay the other two
      // channels with the source deciding the branch.
      R[0] = glue == 54 ? int32_t((int64_t(S[0]) * E[0]) >> k.shift)
                        : int32_t(k.top - (((k.top - S[0]) * (k.top - E[0])) >> k.shift));
      R[1] = int32_t(Over(E[1], S[1], k));
      R[2] = int32_t(Over(E[2], S[2], k));
      break;
    case 56:
      // Glue 56 pins the source against the effect; the default (glue 57) pins the effect against
      // the source.
      for (int n = 0; n < 3; ++n) R[n] = int32_t(Pin(S[n], E[n], k));
      break;
    default:
      for (int n = 0; n < 3; ++n) R[n] = int32_t(Pin(E[n], S[n], k));
  }
  IntRgb out;
  ConvertLabToRgb(R[0], R[1], R[2], &out.r, &out.g, &out.b, eightBit);
  return out;
}

}  // namespace

IntRgb ReferencePixel(int glue, IntRgb e, IntRgb s, bool eightBit) {
  const int top = eightBit ? 255 : 32768;
  const int unit = eightBit ? 256 : 32768;
  const int sh = eightBit ? 8 : 15;
  const float inv = float(1.0 / top);
  // The source is weighted w out of unit and the effect takes the rest, so w = unit gives the
  // source and w = 0 the effect.
  auto mix = [&](int src, int w, int eff) { return (src * w + (unit - w) * eff) >> sh; };
  // Integer luma shifted down by 8, then scaled to 0..1.
  auto lumaUnit = [&](const IntRgb& c) { return float((77 * c.r + 150 * c.g + 28 * c.b) >> 8) * inv; };
  switch (glue) {
    case 28:
      return Key(e) < Key(s) ? s : e;
    case 29:
      return Key(s) < Key(e) ? s : e;
    case 48:
      // Glue 48 to 51 weight each channel by a rotated channel of the effect (48, 49) or of the
      // source (50, 51).
      return {mix(s.r, e.g, e.r), mix(s.g, e.b, e.g), mix(s.b, e.r, e.b)};
    case 49:
      return {mix(s.r, e.b, e.r), mix(s.g, e.r, e.g), mix(s.b, e.g, e.b)};
    case 50:
      return {mix(s.r, s.g, e.r), mix(s.g, s.b, e.g), mix(s.b, s.r, e.b)};
    case 51:
      return {mix(s.r, s.b, e.r), mix(s.g, s.r, e.g), mix(s.b, s.g, e.b)};
    case 15: {
      Hsl3 a = Hsb(e, inv);
      return FromHsb(a.h, a.s, lumaUnit(s), top);
    }
    case 16: {
      Hsl3 b = Hsb(s, inv);
      return FromHsb(b.h, b.s, lumaUnit(e), top);
    }
    case 22: {
      Hsl3 a = Hsb(e, inv), b = Hsb(s, inv);
      return FromHsb(b.h, a.s, b.l, top);
    }
    case 23: {
      Hsl3 a = Hsb(e, inv), b = Hsb(s, inv);
      return FromHsb(a.h, b.s, b.l, top);
    }
    case 46:
    case 47: {
      Hsl3 a = Hsl(e, inv);
      // Glue 46 weights the effect by its saturation, glue 47 by one minus it; both are damped by
      // Bump, so black and white effects leave the source.
      float w = (glue == 46 ? a.s : 1 - a.s) * Bump(a.l);
      auto ch = [&](int sv, int ev) { return int(float(sv) * (1 - w) + float(ev) * w); };
      return {ch(s.r, e.r), ch(s.g, e.g), ch(s.b, e.b)};
    }
    case 53: {
      Hsl3 a = Hsl(e, inv), b = Hsl(s, inv);
      float ax, ay, bx, by, ang, rad;
      // The hue becomes an angle and the saturation a radius, so the two colours mix as points on
      // a disc rather than along the wrapping hue scale.
      ConvertPolarToCartesian(&ax, &ay, a.h * 6.2831855f, a.s);
      ConvertPolarToCartesian(&bx, &by, b.h * 6.2831855f, b.s);
      float w = Bump(a.l) * Bump(b.l);
      ConvertCartesianToPolar(ax + (bx - ax) * w, ay + (by - ay) * w, &ang, &rad);
      float r, g, bb;
      ConvertHslToRgb(ang / 6.2831855f, rad, std::min(a.l, b.l), &r, &g, &bb);
      return {ToFull(r, top), ToFull(g, top), ToFull(bb, top)};
    }
    case 54:
    case 55:
    case 56:
    case 57:
      return Lab(glue, e, s, eightBit);
    case 58: {
      // Dex takes the source first: black over black gives Dex(0, 0) = 1, so the result is full
      // scale.
      auto ch = [&](int ev, int sv) { return ToFull(Dex(float(sv) * inv, float(ev) * inv), top); };
      return {ch(e.r, s.r), ch(e.g, s.g), ch(e.b, s.b)};
    }
    case 59: {
      Hsl3 a = Hsl(e, inv);
      return FromHsb(a.h, a.s, Dex(lumaUnit(s), Bright(a)), top);
    }
    case 60:
    case 61: {
      Hsl3 a = Hsl(e, inv), b = Hsl(s, inv);
      float be = Bright(a), bs = Bright(b);
      float p = bs * be;
      float t = float((2.0 - p) * p);
      float r = glue == 60 ? be : bs;
      // Near either end of the kept brightness r, t is pulled linearly toward r: at r = 1 the
      // factor is 0.2 x 5 = 1, so t becomes r exactly.
      if (r > 0.8) t = float((r - 0.8) * 5.0 * double(r - t) + t);
      if (r < 0.2) t = float((0.2 - r) * 5.0 * double(r - t) + t);
      t = std::max(0.0f, std::min(1.0f, t));
      const Hsl3& keep = glue == 60 ? a : b;
      return FromHsb(keep.h, keep.s, t, top);
    }
    default:
      // The -1s mark a glue that ReferencePixel does not hold.
      return {-1, -1, -1};
  }
}
