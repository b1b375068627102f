// The copy of the effect settings kept by the two undo slots, by the dialog
// for Cancel and around a whole-image render.
#pragma once

#include <cstdint>

struct PluginGlobals;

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

enum SnapshotDirection : int32_t { SnapshotFromLive = 0, SnapshotToLive = 1 };

void CopySettingsSnapshot(SettingsSnapshot* snapshot, PluginGlobals* globals, int32_t direction);
void SaveSettingsSnapshot(SettingsSnapshot* snapshot, PluginGlobals* globals);
void RestoreSettingsSnapshot(const SettingsSnapshot* snapshot, PluginGlobals* globals);

// Makes the other slot current and records the live settings in it; with a
// file, also writes them as a settings file in the temporary folder.
void PushUndoState(PluginGlobals* globals, bool withFile);
