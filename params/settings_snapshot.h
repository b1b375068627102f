// The copy of the effect settings kept by the two undo slots, by the dialog
// for Cancel and around a whole-image render, and the undo slot holding one.
#pragma once

#include <cstdint>

struct SettingsSnapshot {
  char presetName[260];
  int32_t overlap, stripes, glue, warping, softness, doublure, color, zoom, complexity, hue, merge;
  int16_t gradientColours[6];
  int32_t stripeKind, shape, randomSeed;
};

struct UndoSlot {
  SettingsSnapshot snapshot;
  uint8_t valid;
  uint8_t hasFile;
};
