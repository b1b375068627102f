// The area being rendered: its size, the selection weight of its pixels and
// the aspect of the filter rectangle.
#pragma once

#include <cstdint>

#include "sdk/selection_mask.h"

struct PluginGlobals;

int32_t GetWorkingWidth(PluginGlobals* globals);
int32_t GetWorkingHeight(PluginGlobals* globals);
SelectionMaskView GetSelectionMaskView(const PluginGlobals* globals);
int32_t GetSelectionMaskValue(int32_t x, int32_t y, PluginGlobals* globals);

struct FilterAspect {
  float width, height, heightOverWidth, inverseWidth, inverseHeight;
};
FilterAspect GetFilterAspect(PluginGlobals* globals);
