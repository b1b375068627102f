/*
 * Copies the live settings between the ParameterBlock reached through the globals and a
 * SettingsSnapshot: the preset name, the values ReadSettingValues and WriteSettingValues handle,
 * six gradient colour entries and kSnapshotFloatCount float slots. Save and Restore mirror each
 * other, and CopySettingsSnapshot picks one by direction.
 */
#include "records/live_settings.h"

#include <cstring>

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
  // The name is terminated here so that a snapshot name filling the whole field still leaves a
  // terminated string in the block.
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
