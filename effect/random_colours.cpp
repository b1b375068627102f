/*
 * Random 16-bit colours drawn from NextRandom, either plain or pulled toward grey, plus a small
 * bucket function.
 */
#include "effect/random_colours.h"

#include <algorithm>

#include "effect/random_numbers.h"

namespace {
// A random byte times 256, giving 0..65280; values from 32768 up show as negative in the int16.
int16_t RandomChannel16() { return static_cast<int16_t>((NextRandom() & 255) * 256); }
}  // namespace

void RandomColour16(int16_t colour[3]) {
  for (int i = 0; i < 3; ++i) colour[i] = RandomChannel16();
}

void RandomDesaturatedColour16(int16_t colour[3], int32_t weight) {
  int32_t channel[3];
  for (int i = 0; i < 3; ++i) channel[i] = static_cast<uint16_t>(RandomChannel16());
  const int32_t grey = (77 * channel[0] + 150 * channel[1] + 28 * channel[2]) / 256;
  for (int i = 0; i < 3; ++i) {
    const int32_t mixed = (weight * grey + (256 - weight) * channel[i]) / 256;
    // The channels are unsigned 16-bit values kept in int16 fields.
    colour[i] = static_cast<int16_t>(static_cast<uint16_t>(std::clamp(mixed, 0, 65535)));
  }
}

// For example, 13 gives 15 / 15 = 1 and 50 gives 52 / 15 = 3; negative sums round toward zero and
// clamp to 0.
int32_t ColourBucket(int32_t a) { return std::clamp((a + 2) / 15, 0, 3); }
