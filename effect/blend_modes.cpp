/*
 * Blends an effect pixel over a source pixel by a numbered glue mode, at 8-bit or 16-bit depth.
 * BlendPixel8 and BlendPixel16 clamp both pixels to the depth's range and try the whole-pixel
 * modes in BlendPixelKernel first. Next come the four cross-channel mixes, 48 to 51; any other
 * mode applies the same per-channel formula from BlendChannel8 or BlendChannel16 to red, green and
 * blue. Glue values with no case leave the effect as clamped, and every result is clamped once
 * more.
 */
#include "effect/blend_modes.h"

#include <cmath>
#include <cstdlib>

#include "effect/blend_shorthands.h"

namespace {

constexpr int32_t O = kFullScale16;

int32_t Square(int32_t v) { return v * v; }

IntRgb ClampRgb(IntRgb c, int32_t fullScale) {
  return {std::clamp(c.r, 0, fullScale), std::clamp(c.g, 0, fullScale), std::clamp(c.b, 0, fullScale)};
}

// 1 / S computed in double, kept as single.
float InverseScale(int32_t fullScale) { return static_cast<float>(1.0 / fullScale); }

// Single-precision 1 / 65025 and 2^-30, the unit of a product of two
// channels on each path.
const float kInverseProduct8 = static_cast<float>(1.0 / 65025.0);
constexpr double kInverseProduct16 = 9.3132257462e-10;

// Below 128 it burns against 2e, above it dodges against 2e - 255: e = 64, s = 200 gives -14080 /
// 129 + 255 = 146; e = 192, s = 100 gives 25600 / 127 = 201. Callers clamp the result.
int32_t VividA8(int32_t e, int32_t s) {
  return e < 128 ? (256 * s - 65280) / (2 * e + 1) + 255 : (256 * s) / (511 - 2 * e);
}

// A 16-bit channel narrowed to a byte: 32767 and 32768 give 255.
int32_t Narrow16(int32_t v) { return ((v + 1) & 32768) ? 255 : ((v + 1) >> 7) & 511; }

// triangleRamp is indexed by the source channel, so it must hold at least 256 entries; only mode 2
// reads it.
int32_t BlendChannel8(int32_t glue, int32_t e, int32_t s, const int32_t* triangleRamp) {
  switch (glue) {
    case 2: {
      const int32_t w = triangleRamp[s];
      return (e * w + (255 - w) * s) >> 8;
    }
    case 3:
      return std::min(e + ((e * s) >> 8), 255);
    case 4:
      // e = 200, s = 100 gives (31000 + 5500) >> 8 = 142.
      return ((255 - s) * e + (255 - e) * s) >> 8;
    case 5:
      return std::max(e, s);
    case 6:
      return std::min(e, s);
    case 7:
      return std::min(e + s, 255);
    case 8:
      return std::max(e - s, 0);
    case 9:
      return (e * s) >> 8;
    case 10:
      return e + (((255 - e) * s) >> 8);
    case 11:
      return HardLight8(e, s);
    case 12:
      return Overlay8(e, s);
    case 13: {
      const int32_t a = Square(255 - ((e * s) >> 8));
      const int32_t d = 255 - (((255 - e) * s) >> 8) - e;
      return a < 32768 ? 255 - (((a >> 8) * ((d * d) >> 8)) >> 7) : ((255 - ((d * d) >> 8)) * (255 - (a >> 8))) >> 7;
    }
    case 14:
      // Differs from mode 4 only in 256 - e; the 16-bit path merges the two.
      return ((255 - s) * e + (256 - e) * s) >> 8;
    case 17:
      // Split at 128: the lower half subtracts from a doubled effect, the upper half adds to it,
      // each clamped.
      return e < 128 ? std::max(s + 2 * e - 256, 0) : std::min(s + 2 * e - 255, 255);
    case 18:
      return e < 128 ? std::min(s, 2 * e) : std::max(s, 2 * e - 255);
    case 19:
      return PinLight8(e, s);
    case 20:
      return std::clamp(VividA8(e, s), 0, 255);
    case 21:
      return std::clamp(2 * e - s, 0, 255);
    case 24:
      // e = 200, s = 100 gives 255 - |45| = 210.
      return 255 - std::abs(e + s - 255);
    case 25:
      // Compares squared distances from mid-grey, scaled down by 64, and inverts their difference.
      return std::max(255 - std::abs(Square(e - 128) / 64 - Square(s - 128) / 64), 0);
    case 26:
      return std::abs(e - s);
    case 27:
      if (e < 128) return (e * s + (s * s / 256) * (128 - e)) >> 7;
      return 255 - (((e - 130) * (Square(255 - s) / 256) + (258 - e) * (255 - s)) >> 7);
    case 30:
      // After the entry clamp e is at most 255, so 256 - e is at least 1 and the division is
      // defined; likewise e + 1 in mode 31.
      return std::clamp((256 * s) / (256 - e), 0, 255);
    case 31:
      return std::clamp((256 * (s - 255)) / (e + 1) + 255, 0, 255);
    case 32:
      return ((256 - e) * s + e * e) >> 8;
    case 33:
      return (s * (e - s + 256)) >> 8;
    case 34:
      return (s * (e + 1) + (255 - e) * e) >> 8;
    case 35:
      return ((255 - s) * e + s * (s + 1)) >> 8;
    case 36:
      return e & s;
    case 37:
      return e | s;
    case 38:
      return e ^ s;
    case 39: {
      // x is the channel product in 0..1, screened with itself: e = s = 255 gives x = 1 and 255.
      const float x = static_cast<float>(e * s) * kInverseProduct8;
      return static_cast<int32_t>((2.0 - x) * 255.0 * x);
    }
    case 40:
      return PinLight8(PinLight8(255 - e, s), PinLight8(e, s));
    case 41:
      return PinLight8(PinLight8(255 - s, e), PinLight8(s, e));
    case 42:
      return PinLight8(255 - HardLight8(e, 255 - s), Overlay8(e, s));
    case 43:
      return PinLight8(HardLight8(e, s), Overlay8(255 - e, s));
    case 44:
      return PinLight8(Overlay8(e, s), HardLight8(e, s));
    case 45:
      return PinLight8(HardLight8(e, s), Overlay8(e, s));
    case 52:
      // A hard threshold: a channel sum of 256 or more gives 255, any less gives 0.
      return e + s < 256 ? 0 : 255;
    case 62: {
      // The inverted product of the inverses, squared: either channel at 255 gives 255.
      const float x = 1.0f - static_cast<float>((255 - e) * (255 - s)) * kInverseProduct8;
      return static_cast<int32_t>(x * x * 255.0f);
    }
    default:
      return e;
  }
}

int32_t BlendChannel16(int32_t glue, int32_t e, int32_t s) {
  switch (glue) {
    case 2: {
      // Half the 8-bit effect weight at most (8192 of 16384): the 16-bit look.
      const int32_t w = s < 16384 ? s / 2 : 16384 - s / 2;
      return (e * w + (16384 - w) * s) >> 14;
    }
    case 3:
      return std::min(e + ((e * s) >> 15), O);
    case 4:
    case 14:
      return ((O - e) * s + (O - s) * e) >> 15;
    case 5:
      return std::max(e, s);
    case 6:
      return std::min(e, s);
    case 7:
      return std::min(e + s, O);
    case 8:
      return std::max(e - s, 0);
    case 9:
      return (e * s) >> 15;
    case 10:
      return e + (((O - e) * s) >> 15);
    case 11:
      return HardLight16(e, s);
    case 12:
      return Overlay16(e, s);
    case 13: {
      const int32_t a = Square(O - ((e * s) >> 15));
      const int32_t d = O - (((O - e) * s) >> 15) - e;
      return a < 536903680 ? O - (((a >> 15) * ((d * d) >> 15)) >> 14)
                           : ((O - ((d * d) >> 15)) * (O - (a >> 15))) >> 14;
    }
    case 17:
      return e < 16384 ? std::max(s + 2 * e - O, 0) : std::min(s + 2 * e - O, O);
    case 18:
      return e < 16384 ? std::min(s, 2 * e) : std::max(s, 2 * e - O);
    case 19:
      return PinLight16(e, s);
    case 20: {
      // Computed at byte precision and widened back by copying bits: r = 200 gives 100 | 25600 =
      // 25700, and anything above 254 gives full scale.
      const int32_t r = VividA8(Narrow16(e), Narrow16(s));
      if (r < 0) return 0;
      if (r > 254) return O;
      return (r >> 1) | (r << 7);
    }
    case 21:
      return std::clamp(2 * e - s, 0, O);
    case 24:
      return O - std::abs(e + s - O);
    case 25:
      return std::max(O - std::abs(Square(e - 16384) / 8192 - Square(s - 16384) / 8192), 0);
    case 26:
      return std::abs(e - s);
    case 27: {
      if (e < 16384) return (e * s + (s * s / O) * (16384 - e)) >> 14;
      // The upper half is computed on both channels narrowed by 128 and scaled back up by 128.
      const int32_t wide = e / 128;
      const int32_t t = 255 - s / 128;
      return (255 - (((wide - 130) * (t * t / 256) + (258 - wide) * t) >> 7)) * 128;
    }
    case 30:
      // e equal to O is handled first because O - e would then be zero.
      return e == O ? O : std::clamp((O * s) / (O - e), 0, O);
    case 31:
      return std::clamp((O * (s - O)) / (e + 1) + O, 0, O);
    case 32:
      return ((O - e) * s + e * e) >> 15;
    case 33:
      return (s * (e - s + O)) >> 15;
    case 34:
      return ((s - e + O) * e) >> 15;
    case 35:
      return ((O - s) * e + s * s) >> 15;
    case 36:
      return e & s;
    case 37:
      return e | s;
    case 38:
      return e ^ s;
    case 39: {
      // The product is taken as an integer and scaled in double before narrowing to float.
      const float x = static_cast<float>(static_cast<double>(e * s) * kInverseProduct16);
      return static_cast<int32_t>((2.0 - x) * 32768.0 * x);
    }
    case 40:
      return PinLight16(PinLight16(O - e, s), PinLight16(e, s));
    case 41:
      return PinLight16(PinLight16(O - s, e), PinLight16(s, e));
    case 42:
      return PinLight16(O - HardLight16(e, O - s), Overlay16(e, s));
    case 43:
      return PinLight16(HardLight16(e, s), Overlay16(O - e, s));
    case 44:
      return PinLight16(Overlay16(e, s), HardLight16(e, s));
    case 45:
      return PinLight16(HardLight16(e, s), Overlay16(e, s));
    case 52:
      return e + s < 32769 ? 0 : O;
    case 62: {
      const float x = static_cast<float>(1.0 - static_cast<double>((O - e) * (O - s)) * kInverseProduct16);
      return static_cast<int32_t>(static_cast<float>(x * x) * 32768.0f);
    }
    default:
      return e;
  }
}

int32_t DextrousChannel(int32_t e, int32_t s, int32_t fullScale, float invS) {
  // The source is passed first and the effect second, matching the operand order of BlendSinister.
  const float r = BlendDextrous(static_cast<float>(s) * invS, static_cast<float>(e) * invS);
  return static_cast<int32_t>(static_cast<float>(fullScale) * r);
}

// The modes shared by both paths that need a whole pixel or a colour model;
// returns false for the per-channel modes and the cross-channel mixes.
bool BlendPixelKernel(int32_t glue, IntRgb* e, const IntRgb& s, int32_t fullScale) {
  // invS is 1 / full scale, shared by every colour-model conversion below.
  const float invS = InverseScale(fullScale);
  const bool eightBit = fullScale == kFullScale8;
  switch (glue) {
    case 15:
      BlendColor(e, s.r, s.g, s.b, fullScale, invS);
      return true;
    case 16:
      BlendLuminance(e, s.r, s.g, s.b, fullScale, invS);
      return true;
    case 22:
      BlendSaturation(e, s.r, s.g, s.b, fullScale, invS);
      return true;
    case 23:
      BlendHue(e, s.r, s.g, s.b, fullScale, invS);
      return true;
    case 28:
      // The whole pixel is replaced when the source's LumaKey is higher; on a tie the effect
      // stays.
      if (LumaKey(*e) < LumaKey(s)) *e = s;
      return true;
    case 29:
      // The darker pixel by LumaKey wins, again keeping the effect on a tie.
      if (LumaKey(s) < LumaKey(*e)) *e = s;
      return true;
    case 46:
      BlendWax(e, s.r, s.g, s.b, invS);
      return true;
    case 47:
      BlendWane(e, s.r, s.g, s.b, invS);
      return true;
    case 53:
      BlendFrontal(e, s.r, s.g, s.b, fullScale, invS);
      return true;
    case 54:
      BlendParietal(e, s.r, s.g, s.b, eightBit);
      return true;
    case 55:
      BlendTemporal(e, s.r, s.g, s.b, eightBit);
      return true;
    case 56:
      BlendOccipital(e, s.r, s.g, s.b, eightBit);
      return true;
    case 57:
      BlendLimbic(e, s.r, s.g, s.b, eightBit);
      return true;
    case 58:
      *e = {DextrousChannel(e->r, s.r, fullScale, invS), DextrousChannel(e->g, s.g, fullScale, invS),
            DextrousChannel(e->b, s.b, fullScale, invS)};
      return true;
    case 59:
      BlendSinister(e, s.r, s.g, s.b, fullScale, invS);
      return true;
    case 60:
      BlendAnteriorPosterior(e, s, fullScale, invS, true);
      return true;
    case 61:
      BlendAnteriorPosterior(e, s, fullScale, invS, false);
      return true;
    default:
      return false;
  }
}

}  // namespace

// The clamps on entry keep every formula's operands in range, such as the divisors of modes 30 and
// 31.
IntRgb BlendPixel8(int32_t glue, IntRgb effect, IntRgb source, const int32_t* triangleRamp) {
  IntRgb e = ClampRgb(effect, kFullScale8);
  const IntRgb s = ClampRgb(source, kFullScale8);
  if (!BlendPixelKernel(glue, &e, s, kFullScale8)) {
    switch (glue) {
      case 48:
        BlendNorth8(&e, s.r, s.g, s.b);
        break;
      case 49:
        BlendSouth8(&e, s.r, s.g, s.b);
        break;
      case 50:
        BlendEast8(&e, s.r, s.g, s.b);
        break;
      case 51:
        BlendWest8(&e, s.r, s.g, s.b);
        break;
      default:
        e = {BlendChannel8(glue, e.r, s.r, triangleRamp), BlendChannel8(glue, e.g, s.g, triangleRamp),
             BlendChannel8(glue, e.b, s.b, triangleRamp)};
    }
  }
  return ClampRgb(e, kFullScale8);
}

// The 16-bit path takes no ramp; mode 2 derives its weight from the source value.
IntRgb BlendPixel16(int32_t glue, IntRgb effect, IntRgb source) {
  IntRgb e = ClampRgb(effect, kFullScale16);
  const IntRgb s = ClampRgb(source, kFullScale16);
  if (!BlendPixelKernel(glue, &e, s, kFullScale16)) {
    switch (glue) {
      case 48:
        BlendNorth16(&e, s.r, s.g, s.b);
        break;
      case 49:
        BlendSouth16(&e, s.r, s.g, s.b);
        break;
      case 50:
        BlendEast16(&e, s.r, s.g, s.b);
        break;
      case 51:
        BlendWest16(&e, s.r, s.g, s.b);
        break;
      default:
        e = {BlendChannel16(glue, e.r, s.r), BlendChannel16(glue, e.g, s.g), BlendChannel16(glue, e.b, s.b)};
    }
  }
  return ClampRgb(e, kFullScale16);
}
