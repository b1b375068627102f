// The two undo slots and the copies of the live settings in and out of a
// snapshot.
#pragma once

#include <cstdint>

#include "params/settings_snapshot.h"

struct PluginGlobals;

enum SnapshotDirection : int32_t { SnapshotFromLive = 0, SnapshotToLive = 1 };

void CopySettingsSnapshot(SettingsSnapshot* snapshot, PluginGlobals* globals, int32_t direction);
void SaveSettingsSnapshot(SettingsSnapshot* snapshot, PluginGlobals* globals);
void RestoreSettingsSnapshot(const SettingsSnapshot* snapshot, PluginGlobals* globals);

// Makes the other slot current and records the live settings in it; with a
// file, also writes them as a settings file in the temporary folder.
void PushUndoState(PluginGlobals* globals, bool withFile);
// Undo: the other slot's settings come back (with its file, when it has
// one) and it becomes current, so a second call goes forward again. The new
// index; 0, with nothing changed, when the other slot holds no state.
int32_t SwapUndoState(PluginGlobals* globals);
