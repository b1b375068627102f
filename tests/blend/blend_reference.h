// A second, independent transcription of the glue formula table, used only
// to check the production mode switches. Results are raw: no clamping
// beyond what a formula itself does.
#pragma once

#include <cstdint>

#include "effect/colour_models.h"

// The per-channel formula of `glue` (1..62 minus the pixel modes), or -1 when
// the mode is not per channel. Full scale 255 or 32768.
int64_t ReferenceChannel8(int glue, int64_t e, int64_t s);
int64_t ReferenceChannel16(int glue, int64_t e, int64_t s);
bool IsPerChannelMode(int glue);

// Whole-pixel modes (luma choices, cross-channel mixes, colour models,
// dextrous), built from the colour-model primitives.
IntRgb ReferencePixel(int glue, IntRgb e, IntRgb s, bool eightBit);
