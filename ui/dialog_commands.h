// What the main dialog's buttons do: undo classes and states, the zoom
// buttons, and the handlers of the other commands. Each handler looks only at
// the ids it owns and sets *refresh when the preview must be rendered again.
#pragma once

#include <cstdint>

struct PluginGlobals;

constexpr int kEditRefreshCommand = 777;  // the pseudo command of the edit refresh timer

// 0 none, 1 an undo state, 2 an undo state with its file; evaluated after the
// command's handler has run.
int32_t GetUndoClass(int id, PluginGlobals* globals);
// Controls into settings, then an undo state by the id's class.
void PushUndoForCommand(PluginGlobals* globals, int id, void* dialog);
// An undo state of the live settings by class: none, without or with its file.
void PushUndoStateOfClass(PluginGlobals* globals, int32_t undoClass);

void StepPreviewZoom(PluginGlobals* globals, void* dialog, int id, bool* refresh);
void UpdateZoomButtons(void* dialog, PluginGlobals* globals);
// The caption of the "%" button at reduction k: "100%", "50%", "33%"...
void FormatZoomCaption(char* out, int capacity, int32_t reduction);

void OnFileAndDotCommand(PluginGlobals* globals, void* dialog, int id, bool* refresh);
void OnUndoCommand(PluginGlobals* globals, void* dialog, int id, bool* refresh);
void OnGlueStepAndDiceCommand(PluginGlobals* globals, void* dialog, int id, bool* refresh);
void OnRandomSeedCommand(PluginGlobals* globals, void* dialog, int id, bool* refresh);
void OnResetCommand(PluginGlobals* globals, void* dialog, int id, bool* refresh);

// The settings into the controls, a refresh, the name "random settings.kv7".
void ApplyRandomizedSettings(PluginGlobals* globals, void* dialog, bool* refresh);
// The preset name becomes "plain settings.kv7".
void SetPlainPresetName(PluginGlobals* globals);
// An empty name becomes "Quillabrand settings.kv7"; the extension is cut at
// the last "." and ".kv7" appended (name holds 260 bytes).
void NormalizePresetFileName(char* name);
