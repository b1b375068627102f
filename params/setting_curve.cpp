/*
 * Square-root curve; a negative root argument counts as zero, giving -50.
 */
#include "params/setting_curve.h"

#include <cmath>

int32_t ApplySettingCurve(int32_t value) {
  double root = value * 0.01 + 0.25;
  return int32_t((std::sqrt(root > 0.0 ? root : 0.0) - 0.5) * 100.0);
}
