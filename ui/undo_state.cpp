#include "ui/undo_state.h"

#include <cstring>

#include "files/paths.h"
#include "files/preset_file.h"
#include "params/effect_settings.h"
#include "records/plugin_records.h"

void SaveSettingsSnapshot(SettingsSnapshot* snapshot, PluginGlobals* globals) {
  const ParameterBlock* block = GetParameterBlock(globals);
  std::memcpy(snapshot->presetName, block->presetName, sizeof snapshot->presetName);
  ReadSettingValues(*block, snapshot);
  for (int i = 0; i < 6; ++i) snapshot->gradientColours[i] = GetSlotInt16(block, Slot::gradientColours, i);
}

void RestoreSettingsSnapshot(const SettingsSnapshot* snapshot, PluginGlobals* globals) {
  ParameterBlock* block = GetParameterBlock(globals);
  std::memcpy(block->presetName, snapshot->presetName, sizeof block->presetName);
  block->presetName[kPathFieldSize - 1] = '\0';
  WriteSettingValues(*snapshot, block);
  for (int i = 0; i < 6; ++i) SetSlotInt16(block, Slot::gradientColours, i, snapshot->gradientColours[i]);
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
    if (MakeTempPath(&path, index == 0 ? "Quillabrand undo 0" : "Quillabrand undo 1") == noErr &&
        SavePresetFile(globals, &path) == kPresetFileDone) {
      slot->hasFile = 1;
    }
  }
  slot->valid = 1;
}
