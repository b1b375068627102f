// The module's random numbers: a generator of our own with the classic C
// library rand range (0..32767), identical on every platform, and the
// helpers built on it.
#pragma once

#include <cstdint>

constexpr int32_t kRandomMax = 32767;

// Next number 0..32767.
int32_t NextRandom();
// Seeds the generator (the srand role).
void SeedRandom(uint32_t seed);
// Seeds from the calendar time in seconds.
void SeedRandomFromClock();

// Tests replace the generator with a scripted source; nullptr restores it.
using RandomSource = int32_t (*)();
void SetRandomSource(RandomSource source);

// 1 for n < 2, else the smallest 2^k - 1 that is at least n.
int32_t MaskForRange(int32_t n);
// Uniform over the closed range between a and b (either order).
int32_t RandomInRange(int32_t a, int32_t b);
