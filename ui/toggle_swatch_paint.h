// The two-state toggle and the colour swatches: flat faces inside bevelled
// one-pixel frames, drawn through the dialog seam. Rectangles have their
// right and bottom edges outside, as every skin rectangle.
#pragma once

#include <cstdint>

#include "ui/dialog_seam.h"

struct PluginGlobals;

// Raised with a light face when off, sunken with a darker face when on.
void DrawToggle(void* dc, const SkinRect* rect, bool on);
// A colour (0x00BBGGRR; the top byte is ignored) inside a sunken frame.
void DrawColourSwatch(void* dc, const SkinRect* rect, uint32_t colour);
// The colour of gradient colour `which` (0 or 1) of the settings as
// 0x00BBGGRR, each channel clamped to 0..255; black for another index.
uint32_t GradientColour(PluginGlobals* globals, int which);
// The swatch of gradient colour `which`.
void DrawGradientSwatch(void* dc, const SkinRect* rect, PluginGlobals* globals, int which);
