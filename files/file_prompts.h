// What the file prompts of the dialog do with the path the user chose:
// Save and Open of settings files with the folder and name memory of the
// ParameterBlock, the source folder of the page and batch commands, and
// numbered output names beside a chosen file.
#pragma once
#include <cstdint>

#include "files/paths.h"

struct PluginGlobals;

// The name offered by the save prompt: the preset name without its extension.
void GetSavePromptName(const PluginGlobals* globals, char* name);
// presetName becomes the chosen file's name, settingsFolder its folder.
void RememberChosenSettingsFile(PluginGlobals* globals, const char* chosenPath);
// Save: the chosen path is remembered and the settings saved there.
int16_t SavePresetToChosenPath(PluginGlobals* globals, const char* chosenPath);
// Load: the file over the defaults, so that fields an older file lacks take
// them; name and folder are remembered. False when the file cannot be read,
// and then nothing changes.
bool OpenPresetFromChosenPath(PluginGlobals* globals, const char* chosenPath);
// The folder of the chosen file, ending with "\"; false when it does not fit.
bool TakeSourceFolder(char* folderText, const char* chosenPath);

// An output path beside the source: name, then " 007" (number in three
// digits when count is 2 or more) or the suffix, then the extension.
int16_t MakeNumberedOutputPath(const PathRecord* source, PathRecord* out, int number, int count,
                               const char* newExtension, int webSafe, const char* suffix, bool blank);
int16_t ChangePathExtension(const PathRecord* source, PathRecord* out, const char* newExtension, int webSafe);
// Copies a file over another; the target is replaced only by a complete copy.
int16_t CopyFileTo(const PathRecord* from, const PathRecord* to);
