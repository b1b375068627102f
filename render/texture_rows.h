// The run's texture rows: the render set-up from the settings, each row split
// into band jobs, and the compositing of the run's pixels.
#pragma once

#include <cstdint>

#include "effect/pixel_compositor.h"

struct PluginGlobals;
struct BandJob;

// Clamps the settings, builds the kernel and texture tables and the scalars.
void SetUpTextureRender(PluginGlobals* globals);
void RenderCurrentRow(PluginGlobals* globals);
// Band-job handler: runs texture row jobs (code 1); false for the rest.
bool RunTextureRowJob(BandJob* job);
void RenderTextureRowSpan(BandJob* job, PluginGlobals* globals);

// The compositing site of a row of the run's current render target.
CompositeRow PrepareCompositeRow(int32_t y, PluginGlobals* globals);
// One pixel: the row renderer's entry; the colour is scaled in place.
void PutEffectPixel(int32_t x, int32_t y, UnitRgba* colour, PluginGlobals* globals);
void CompositeEffectPixel(int32_t x, int32_t y, UnitRgba* colour, PluginGlobals* globals);
