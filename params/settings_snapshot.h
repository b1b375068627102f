// The copy of the effect settings kept by the two undo slots, by the dialog
// for Cancel and around a whole-image render.
#pragma once

#include <cstdint>

constexpr int kSnapshotFloatCount = 3;  // the float settings a preset carries

struct SettingsSnapshot {
  char presetName[260];
  int32_t overlap, stripes, glue, warping, softness, doublure, color, zoom, complexity, hue, merge;
  int16_t gradientColours[6];
  int32_t stripeKind, shape, randomSeed;
  // Kept too, so that Cancel and Undo bring back everything a preset file
  // sets (slots 26 to 28).
  float floatSettings[kSnapshotFloatCount];
};
