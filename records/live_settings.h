// The live settings of the ParameterBlock copied into a snapshot and back:
// for Undo, for the dialog's Cancel and around a whole-image render.
#pragma once

#include <cstdint>

#include "params/settings_snapshot.h"

struct PluginGlobals;

enum SnapshotDirection : int32_t { SnapshotFromLive = 0, SnapshotToLive = 1 };

void CopySettingsSnapshot(SettingsSnapshot* snapshot, PluginGlobals* globals, int32_t direction);
void SaveSettingsSnapshot(SettingsSnapshot* snapshot, PluginGlobals* globals);
void RestoreSettingsSnapshot(const SettingsSnapshot* snapshot, PluginGlobals* globals);
