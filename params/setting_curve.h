// The square-root curve over a setting's 0..100 scale.
#pragma once

#include <cstdint>

// (sqrt(value / 100 + 1/4) - 1/2) x 100, truncated; 0 maps to 0, 100 to 61.
int32_t ApplySettingCurve(int32_t value);
