// The commands that begin with a file prompt: Save and Load of settings
// files, the PSD export, the two HTML pages and the batch re-render. Each
// asks the user through the file dialogs, then hands the chosen path to its
// worker; a dismissed prompt changes nothing.
#pragma once

#include <cstdint>

#include "files/paths.h"

struct PluginGlobals;

// Save: the preset name without its extension is offered in the settings
// folder; the chosen file's name and folder are kept.
void SavePresetWithDialog(PluginGlobals* globals);
// Load: true when the chosen file loaded (defaults, then the file); a
// dismissed prompt or a file that cannot be read changes nothing.
bool OpenPresetWithDialog(PluginGlobals* globals);

// folderText (260 bytes) starts the open dialog and becomes the folder of
// the file the user picks; false when dismissed.
bool ChooseSourceFolder(PluginGlobals* globals, char* folderText, int32_t filterType);
// 0 with the record holding the folder, 99 when dismissed, 97 without a record.
int16_t ChooseFolderIntoRecord(PluginGlobals* globals, PathRecord* record);

// After the PSD size dialog's OK: the custom size, then the prompt; nothing
// when the main dialog ended while the size dialog ran.
void StartPsdExport(PluginGlobals* globals);
// "Save a PSD file", then the export in the progress dialog: 199 when
// dismissed, busy or cancelled, else the progress dialog's result.
int16_t PromptAndExportPsd(PluginGlobals* globals, const char* defaultName);

// The presets page of a folder ("^"): the folder, then "Save an HTML page".
int16_t ExportPresetsPage(PluginGlobals* globals, void* dialog, int32_t kind);
// The memory-dots page: "Save an HTML page", then the page; 199 when dismissed.
int16_t ExportMemoryDotsPage(PluginGlobals* globals, void* dialog);
// The batch re-render of the tagged presets of a folder the user picks.
void RerenderTaggedPresets(PluginGlobals* globals, void* dialog);
