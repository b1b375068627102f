// The rule shared by the ranged draws of both generators.
#pragma once

#include <algorithm>
#include <cstdint>

#include "effect/random_numbers.h"

// lo + (draw & mask), redrawn until it lies in the closed range between a
// and b; mask is the smallest 2^k - 1 covering the range's span.
template <typename Draw>
int32_t DrawInRange(int32_t a, int32_t b, Draw draw) {
  const int32_t lo = std::min(a, b);
  const int32_t hi = std::max(a, b);
  const int64_t span = static_cast<int64_t>(hi) - lo;
  const int32_t mask = MaskForRange(static_cast<int32_t>(std::min<int64_t>(span, 2147483647)));
  for (;;) {
    const int64_t r = static_cast<int64_t>(lo) + (draw() & mask);
    if (r <= hi) return static_cast<int32_t>(r);
  }
}
