// The two undo slots: the live settings recorded in one and brought back
// from the other.
#pragma once

#include <cstdint>

#include "params/settings_snapshot.h"

struct PluginGlobals;

// Makes the other slot current and records the live settings in it; with a
// file, also writes them as a settings file in the temporary folder.
void PushUndoState(PluginGlobals* globals, bool withFile);
// Undo: the other slot's settings come back (with its file, when it has
// one) and it becomes current, so a second call goes forward again. The new
// index; 0, with nothing changed, when the other slot holds no state.
int32_t SwapUndoState(PluginGlobals* globals);
