// The 62 glue modes: how the effect colour is laid over the image on the
// 8-bit (full scale 255) and 16-bit (full scale 32768) paths. Each mode's
// integer arithmetic, shifts and thresholds are its look; keep them.
#pragma once

#include <cstdint>

#include "effect/colour_models.h"

constexpr int32_t kFullScale8 = 255;
constexpr int32_t kFullScale16 = 32768;

// The mode switches, called by CompositeEffectPixel at its blend step for
// every glue value (1 and values outside 2..62 return the effect as it is).
// effect: the bounded, truncated effect channels (0..full scale);
// source: the pixel underneath as read from the image.
// The result always lies within 0..full scale: the 16-bit switch clamps the
// source channels on entry (a uint16 sample may exceed 32768) and every
// channel before it returns, so no mode can store a value above full scale.
// triangleRamp: the run's 256-entry ramp, read by mode 2 only.
IntRgb BlendPixel8(int32_t glue, IntRgb effect, IntRgb source, const int32_t* triangleRamp);
IntRgb BlendPixel16(int32_t glue, IntRgb effect, IntRgb source);

// --- kernels; each overwrites the effect with the result ---

// Cross-channel mixes, modes 48 to 51.
void BlendNorth8(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB);
void BlendSouth8(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB);
void BlendEast8(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB);
void BlendWest8(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB);
void BlendNorth16(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB);
void BlendSouth16(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB);
void BlendEast16(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB);
void BlendWest16(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB);

// Brightness-model modes 15, 16, 22, 23. invS = 1 / fullScale.
void BlendColor(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, int32_t fullScale, float invS);
void BlendLuminance(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, int32_t fullScale, float invS);
void BlendSaturation(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, int32_t fullScale, float invS);
void BlendHue(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, int32_t fullScale, float invS);

// 0 at lightness 0 and 1, 1 at 0.5: the weight curve of wax, wane, frontal.
float LightnessBump(float lightness);
void BlendWax(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, float invS);
void BlendWane(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, float invS);
void BlendFrontal(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, int32_t fullScale, float invS);

// Lab-space modes 54 to 57.
void BlendParietal(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, bool eightBit);
void BlendTemporal(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, bool eightBit);
void BlendOccipital(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, bool eightBit);
void BlendLimbic(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, bool eightBit);

// Mode 58 per channel: a the source, b the effect, both 0..1; gives 0..1.
float BlendDextrous(float a, float b);
void BlendSinister(IntRgb* effect, int32_t sR, int32_t sG, int32_t sB, int32_t fullScale, float invS);
// Modes 60 (anterior) and 61 (posterior).
void BlendAnteriorPosterior(IntRgb* effect, const IntRgb& source, int32_t fullScale, float invS, bool anterior);
