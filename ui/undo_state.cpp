/*
 * A two-slot undo. PushUndoState flips undoIndex and records the live settings, and a preset file
 * when asked, in the slot that is now current. SwapUndoState restores the other slot and makes it
 * current. Both slots live in workBlock and share undoIndex, so a push after a swap overwrites the
 * slot that the swap moved away from.
 */
#include "ui/undo_state.h"

#include "files/preset_file.h"
#include "files/state_files.h"
#include "records/live_settings.h"
#include "records/plugin_records.h"

void PushUndoState(PluginGlobals* globals, bool withFile) {
  const int32_t index = globals->undoIndex ^ 1;
  globals->undoIndex = index;
  UndoSlot* slot = &globals->workBlock->undoSlots[index];
  SaveSettingsSnapshot(&slot->snapshot, globals);
  slot->hasFile = 0;
  if (withFile) {
    PathRecord path{};
    // hasFile is set only when both the path and the save succeed, so a failed write still leaves
    // a valid snapshot-only slot.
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
