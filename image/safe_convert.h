// Float-to-integer conversions that never meet undefined behaviour: NaN gives 0 and
// values past the int32 range saturate.
#pragma once

#include <cstdint>

inline int32_t TruncateToInt(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return int32_t(value);
}

inline int32_t FloorToInt(double value) {
  const int32_t t = TruncateToInt(value);
  return (double(t) > value) ? t - 1 : t;
}

// Left pixel of a bilinear pair: x truncated for x >= 0, x - 1 truncated below.
// Bounded so that the right neighbour x0 + 1 stays representable.
inline int32_t BilinearBase(float x) {
  const float limit = 1073741824.0f;
  if (!(x == x)) return 0;
  if (x > limit) x = limit;
  if (x < -limit) x = -limit;
  return x >= 0 ? int32_t(x) : int32_t(x - 1.0f);
}
