// The batch re-render: every preset in a folder whose name carries "z7z" or
// "z3z" is loaded, rendered in the preview, given a fresh thumbnail and saved
// in place; "z7z" files then take the extension ".z3z".
#pragma once

struct PluginGlobals;

// folder: the folder chosen by the user (null or empty: the choice was
// cancelled). The settings are as before afterwards. One run at a time.
void RerenderTaggedPresets(PluginGlobals* globals, void* dialog, const char* folder);

// Whether a re-render is under way (the dialog then ignores OK and Cancel).
bool IsBatchRerenderRunning();

// The new name of a finished "z7z" file: the file name cut at its last "."
// (the whole name when it has none) with ".z3z"; false when it would not fit.
bool MakeFinishedPresetName(char* out, int capacity, const char* name);
