#include "ui/undo_state.h"

#include <cstring>

#include "files/preset_file.h"
#include "files/state_files.h"
#include "params/effect_settings.h"
#include "records/plugin_records.h"

void SaveSettingsSnapshot(SettingsSnapshot* snapshot, PluginGlobals* globals) {
  const ParameterBlock* block = GetParameterBlock(globals);
  std::memcpy(snapshot->presetName, block->presetName, sizeof snapshot->presetName);
  ReadSettingValues(*block, snapshot);
  for (int i = 0; i < 6; ++i) snapshot->gradientColours[i] = GetSlotInt16(block, Slot::gradientColours, i);
  for (int i = 0; i < kSnapshotFloatCount; ++i)
    snapshot->floatSettings[i] = GetSlotFloat(block, Slot::floatSettings + i);
}

void RestoreSettingsSnapshot(const SettingsSnapshot* snapshot, PluginGlobals* globals) {
  ParameterBlock* block = GetParameterBlock(globals);
  std::memcpy(block->presetName, snapshot->presetName, sizeof block->presetName);
  block->presetName[kPathFieldSize - 1] = '\0';
  WriteSettingValues(*snapshot, block);
  for (int i = 0; i < 6; ++i) SetSlotInt16(block, Slot::gradientColours, i, snapshot->gradientColours[i]);
  for (int i = 0; i < kSnapshotFloatCount; ++i)
    SetSlotFloat(block, Slot::floatSettings + i, snapshot->floatSettings[i]);
}

void CopySettingsSnapshot(SettingsSnapshot* snapshot, PluginGlobals* globals, int32_t direction) {
  if (direction == SnapshotFromLive) {
    SaveSettingsSnapshot(snapshot, globals);
  } else {
    RestoreSettingsSnapshot(snapshot, globals);
  }
}

void PushUndoState(PluginGlobals* globals, bool withFile) {
  const int32_t index = globals->undoIndex ^ 1;
  globals->undoIndex = index;
  UndoSlot* slot = &globals->workBlock->undoSlots[index];
  SaveSettingsSnapshot(&slot->snapshot, globals);
  slot->hasFile = 0;
  if (withFile) {
    PathRecord path{};
    if (UndoFilePath(&path, index) == 0 && SavePresetFile(globals, &path) == kPresetFileDone) slot->hasFile = 1;
  }
  slot->valid = 1;
}

int32_t SwapUndoState(PluginGlobals* globals) {
  const int32_t other = globals->undoIndex ^ 1;
  const UndoSlot* slot = &globals->workBlock->undoSlots[other];
  if (!slot->valid) return 0;
  RestoreSettingsSnapshot(&slot->snapshot, globals);
  if (slot->hasFile) {
    // The file brings back what only a settings file holds; a missing one
    // leaves the snapshot's settings.
    PathRecord path{};
    if (UndoFilePath(&path, other) == 0) LoadStateFile(globals, &path);
  }
  globals->undoIndex = other;
  return other;
}
