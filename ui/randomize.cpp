/*
 * Draws random dialog settings and perturbs colours. RandomizeParameters moves each slider slot
 * toward a random target by the fraction t and sometimes replaces a choice slot outright.
 * RandomizeUntilAcceptable repeats this at t = 1 until IsRejectedCombination accepts the result or
 * 20 tries are used. The HSL jitter draws from the same RandomInRange stream as the settings, so
 * the order of calls decides their values. RandomUnitVectorFromLattice reads its vectors from the
 * lattice table instead.
 */
#include "ui/randomize.h"

#include <cmath>

#include "effect/random_numbers.h"
#include "files/text_strings.h"
#include "records/plugin_records.h"

namespace {

constexpr int32_t kMaxRandomizeAttempts = 20;
constexpr double kByteToUnit = 0.003921568627451;

void MoveSlotToward(ParameterBlock* block, int slot, int32_t n, float t) {
  block->slots[slot] = MoveSettingToward(block->slots[slot], n, t);
}

// Scales a channel by a random factor within 1 +- amount, clamped to 0..1.
float JitterScale(float value, float amount) {
  // A draw r in 0..255 scaled by 1/255 gives a factor from 1 - amount to 1 + amount. With amount
  // 0.5 and r = 255, the factor is 1.5.
  const float factor = static_cast<float>(RandomInRange(0, 255) * kByteToUnit * 2.0 * amount + 1.0 - amount);
  const float scaled = value * factor;
  return scaled < 0.0f ? 0.0f : (scaled > 1.0f ? 1.0f : scaled);
}

}  // namespace

int32_t MoveSettingToward(int32_t s, int32_t n, float t) {
  // t = 0 keeps s and t = 1 reaches n. The cast truncates: s = 10, n = 20, t = 0.25 gives 12.5,
  // stored as 12.
  const float moved = static_cast<float>(n - s) * t + static_cast<float>(s);
  return static_cast<int32_t>(moved);
}

void RandomizeParameters(PluginGlobals* globals, float t) {
  ParameterBlock* block = GetParameterBlock(globals);
  if (block == nullptr) return;
  // The draws happen in exactly this order, so a given generator state always
  // gives the same settings.
  MoveSlotToward(block, Slot::overlap, RandomInRange(0, 100), t);
  MoveSlotToward(block, Slot::warping, RandomInRange(0, 100), t);
  MoveSlotToward(block, Slot::softness, RandomInRange(0, 100), t);
  MoveSlotToward(block, Slot::doublure, RandomInRange(0, 100), t);
  int32_t zoom = RandomInRange(8, 80);
  // A draw above 90 swaps the usual 8..80 zoom target for one drawn from 0..100.
  if (RandomInRange(0, 100) > 90) zoom = RandomInRange(0, 100);
  MoveSlotToward(block, Slot::zoom, zoom, t);
  MoveSlotToward(block, Slot::hue, RandomInRange(0, 100), t);
  MoveSlotToward(block, Slot::color, RandomInRange(0, 100), t);
  // p grows with the square of t. At t = 1 it is 100, the top of the 0..100 draw; at t = 0.5 it is
  // 25.
  const float p = t * t * 100.0f;
  // Choice slots are replaced, not blended, and only when the draw is at most p; otherwise they
  // keep their value.
  if (static_cast<float>(RandomInRange(0, 100)) <= p) block->slots[Slot::merge] = RandomInRange(1, 4);
  MoveSlotToward(block, Slot::stripes, RandomInRange(0, 100), t);
  if (static_cast<float>(RandomInRange(0, 100)) <= p) block->slots[Slot::shape] = RandomInRange(1, 7);
  int32_t complexity = 0;
  // The complexity target stays 0 unless a draw exceeds 95, so repeated calls pull complexity
  // toward 0.
  if (RandomInRange(0, 100) > 95) complexity = RandomInRange(0, 50);
  MoveSlotToward(block, Slot::complexity, complexity, t);
  // The low two bits plus one give a stripe kind from 1 to 4.
  if (static_cast<float>(RandomInRange(0, 100)) <= p) block->slots[Slot::stripeKind] = (NextRandom() & 3) + 1;
}

bool IsRejectedCombination(PluginGlobals* globals) {
  const ParameterBlock* block = GetParameterBlock(globals);
  if (block == nullptr) return false;
  const int32_t kind = block->slots[Slot::stripeKind];
  const int32_t merge = block->slots[Slot::merge];
  const int32_t s = block->slots[Slot::stripes];
  const int32_t d = block->slots[Slot::doublure];
  // The key joins kind and merge. For example, kind 3 with merge 4 gives 34, which is rejected
  // when stripes < doublure / 5 + 40; a doublure of 50 makes that threshold 50.
  switch (kind * 10 + merge) {
    case 11:
    case 14:
      return s < 60 && d >= 40;
    case 21:
      return s < 25 && d >= 50;
    case 31:
      return s < 50 && d >= 50;
    case 33:
      return s < 33;
    case 34:
      return s < d / 5 + 40;
    case 41:
    case 44:
      return s < 17;
    default:
      return false;
  }
}

bool RandomizeUntilAcceptable(PluginGlobals* globals) {
  bool rejected = true;
  // The loop stops at the first accepted draw. It returns true only when all 20 were rejected, and
  // the last rejected settings stay in the block.
  for (int32_t attempt = 0; attempt < kMaxRandomizeAttempts && rejected; ++attempt) {
    RandomizeParameters(globals, 1.0f);
    rejected = IsRejectedCombination(globals);
  }
  return rejected;
}

void SetRandomSettingsName(PluginGlobals* globals) {
  ParameterBlock* block = GetParameterBlock(globals);
  if (block == nullptr) return;
  // Only the preset name changes; the settings themselves are left as they are.
  CopyText(block->presetName, "random settings.kv7");
}

int32_t RandomUnitVectorFromLattice(float* v, int32_t cursor, const TextureTables& tables) {
  for (int32_t attempt = 0; attempt < 16; ++attempt) {
    for (int32_t i = 0; i < 3; ++i) {
      const int32_t byte = tables.latticeBytes[(cursor + i) & kLatticeMask];
      // byte * 2 / 255 - 1 maps 0..255 onto -1..1.
      v[i] = static_cast<float>(byte * 0.007843137254902 - 1.0);
    }
    // The cursor advances by 3 on each try, accepted or not, so the returned cursor lets the
    // caller keep reading the table.
    cursor += 3;
    const float lengthSq = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    // Points outside the unit ball, or at its centre, are drawn again; accepted points are scaled
    // to length 1.
    if (lengthSq <= 1.0f && lengthSq > 0.0f) {
      const float s = 1.0f / std::sqrt(lengthSq);
      for (int32_t i = 0; i < 3; ++i) v[i] = v[i] * s;
      return cursor;
    }
  }
  // After 16 failed tries the vector falls back to (0, 0, 1), with the cursor moved on by 48.
  v[0] = 0;
  v[1] = 0;
  v[2] = 1;
  return cursor;
}

float JitterHue(float h, float amount) {
  h = h + static_cast<float>(RandomInRange(0, 255) * kByteToUnit * 2.0 * amount - amount);
  // The hue shifts by -amount..+amount and floor wraps it back into [0, 1): 1.2 becomes 0.2 and
  // -0.1 becomes 0.9.
  return h - std::floor(h);
}

void JitterSaturation(UnitHsl* hsl, float amount) { hsl->s = JitterScale(hsl->s, amount); }

void JitterLightness(UnitHsl* hsl, float amount) { hsl->l = JitterScale(hsl->l, amount); }

// Draws are made in hue, saturation, lightness order, each consuming one value from the random
// stream.
void JitterHsl(UnitHsl* hsl, float dh, float ds, float dl) {
  hsl->h = JitterHue(hsl->h, dh);
  JitterSaturation(hsl, ds);
  JitterLightness(hsl, dl);
}
