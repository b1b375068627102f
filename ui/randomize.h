// The dialog's random steps: move every effect setting part of the way toward
// a fresh random value, the full randomization that avoids a few dull
// combinations, and small random colour jitters.
#pragma once

#include <cstdint>

#include "effect/colour_models.h"
#include "effect/texture_render.h"

struct PluginGlobals;
struct ParameterBlock;

// s moved a fraction t toward n, truncated toward zero.
int32_t MoveSettingToward(int32_t s, int32_t n, float t);

// t in 0..1: every effect setting moves a fraction t toward a random value;
// merge, shape and stripe kind are redrawn with probability about t^2.
void RandomizeParameters(PluginGlobals* globals, float t);
bool IsRejectedCombination(PluginGlobals* globals);
// Returns whether the last attempt was still rejected.
bool RandomizeUntilAcceptable(PluginGlobals* globals);
void SetRandomSettingsName(PluginGlobals* globals);

// --- further random routines ---
// v: three floats; returns the advanced cursor.
int32_t RandomUnitVectorFromLattice(float* v, int32_t cursor, const TextureTables& tables);
float JitterHue(float h, float amount);
void JitterSaturation(UnitHsl* hsl, float amount);
void JitterLightness(UnitHsl* hsl, float amount);
void JitterHsl(UnitHsl* hsl, float dh, float ds, float dl);
