// The pixel compositor: lays one effect colour over the pixel underneath by
// the glue mode and stores it into the current render target (the host's
// output row, the preview tile over a checkerboard, or the offscreen image).
#pragma once

#include <cstdint>

#include "effect/colour_models.h"
#include "sdk/host_interface.h"

struct PluginGlobals;

// Which arithmetic a host image takes; None leaves the image untouched.
enum class PixelPath { None, Eight, Sixteen, Float };

PixelPath ChoosePixelPath(int32_t imageMode, int32_t depth);
// The preview checkerboard's value at (x, y) on a path's scale.
int32_t CheckerboardValue8(int32_t x, int32_t y);
int32_t CheckerboardValue16(int32_t x, int32_t y);
float CheckerboardValueFloat(int32_t x, int32_t y);

// The row renderer's entry; the colour is scaled in place.
void PutEffectPixel(int32_t x, int32_t y, UnitRgba* colour, PluginGlobals* globals);
void CompositeEffectPixel(int32_t x, int32_t y, UnitRgba* colour, PluginGlobals* globals);
