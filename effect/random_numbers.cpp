#include "effect/random_numbers.h"

#include "effect/random_numbers_draw.h"
#include "platform/clock.h"

namespace {

// The classic linear congruential generator of the C standard's sample rand,
// so every platform draws the same sequence from the same seed.
uint32_t generatorState = 1;
RandomSource injectedSource = nullptr;

}  // namespace

int32_t NextRandom() {
  if (injectedSource != nullptr) return injectedSource() & kRandomMax;
  generatorState = generatorState * 1103515245u + 12345u;
  return static_cast<int32_t>((generatorState >> 16) & kRandomMax);
}

void SeedRandom(uint32_t seed) { generatorState = seed; }

void SeedRandomFromClock() { SeedRandom(static_cast<uint32_t>(ReadClock())); }

void SetRandomSource(RandomSource source) { injectedSource = source; }

int32_t MaskForRange(int32_t n) {
  int32_t mask = 1;
  while (n > mask && mask != 2147483647) mask = mask * 2 + 1;
  return mask;
}

int32_t RandomInRange(int32_t a, int32_t b) {
  // Only 11 bits reach the result: the draw is 0..2047 before the mask.
  return DrawInRange(a, b, [] { return static_cast<int32_t>(static_cast<int16_t>(NextRandom() & 0xFFFF) >> 4); });
}
