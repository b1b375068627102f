// The values of the effect settings as plain records: the fourteen values
// alone (what the texture reads), and the copy kept by the two undo slots,
// by the dialog for Cancel and around a whole-image render, and the undo
// slot holding one.
#pragma once

#include <cstdint>

constexpr int kSnapshotFloatCount = 3;  // the float settings a preset carries

// The settings table names each setting's field here.
struct EffectSettingValues {
  int32_t overlap, stripes, glue, warping, softness, doublure, color, zoom, complexity, hue, merge;
  int32_t stripeKind, shape, randomSeed;
};

struct SettingsSnapshot : EffectSettingValues {
  char presetName[260];
  int16_t gradientColours[6];
  // Kept too, so that Cancel and Undo bring back everything a preset file
  // sets (slots 26 to 28).
  float floatSettings[kSnapshotFloatCount];
};

struct UndoSlot {
  SettingsSnapshot snapshot;
  uint8_t valid;
  uint8_t hasFile;
};
