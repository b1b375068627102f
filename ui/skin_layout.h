// Where every control of the main dialog sits on the 889 x 616 skin picture,
// the captions of the painted labels and the slider arithmetic. This table is
// the one copy of the layout (resources/art/skin_geometry.py repeats it for
// the art generator).
#pragma once

#include <cstdint>

#include "ui/dialog_seam.h"  // SkinRect

constexpr int kSkinWidth = 889;
constexpr int kSkinHeight = 616;
constexpr int kSkinEntryCount = 146;  // ids 0 to 145
constexpr int kDroppedListHeight = 616;

// The rectangle of an id with the module's adjustments (64-bit: buttons grow
// 2 pixels up and left, "%" 2 up, lists 19 wider); zero above 145.
void SkinItemRect(int id, SkinRect* rect);
// The caption of a label kind; "-undef string-" for unknown kinds.
const char* GetLabelText(int32_t labelKind);

// The x of a slider's thumb for a value.
int32_t SliderThumbX(const SkinRect* slider, int32_t value, int32_t minimum, int32_t maximum);
// The value under mouse x (already moved 4 to the left) on a slider, clamped.
int32_t SliderValueAt(const SkinRect* slider, int32_t x, int32_t minimum, int32_t maximum);
// Where a picture of width x height sits when centred in rect.
SkinRect CentreInRect(const SkinRect* rect, int32_t width, int32_t height);
// A screen's dots per inch as the dialog takes it: 96 for a value below 10,
// which no real screen reports.
int32_t UsableResolution(int32_t dotsPerInch);
// Whether a point lies in a rectangle (right and bottom outside).
bool SkinRectContains(const SkinRect* rect, int32_t x, int32_t y);
