/*
 * Turns zoom into a percent scale of 100 times 2 to the power (1 minus 0.06 times zoom).
 */
#include "records/zoom_scale.h"

#include <cmath>

#include "records/plugin_records.h"

int32_t ZoomScaleFromZoom(int32_t zoom) {
  const float e = static_cast<float>(zoom * 6.0 / 100.0 + 6.0);
  // Truncated toward zero: zoom 0 gives 200, zoom 100 gives 3.125, so 3.
  return static_cast<int32_t>(std::pow(2.0, 7.0 - e) * 100.0);
}

int32_t ZoomScaleFromParameter(PluginGlobals* globals) {
  return ZoomScaleFromZoom(GetParameterBlock(globals)->slots[Slot::zoom]);
}
