// The rules of the open and save dialogs (records/window_side.h shows them): one
// file dialog at a time, a filter by file type, the folder of the chosen
// file kept for the next dialog.
#pragma once

#include <cstdint>

struct PluginGlobals;

enum FileDialogType : int32_t {
  kBitmapFiles = 0,
  kPresetFiles = 1,
  kPsdFiles = 2,
  kHtmlFiles = 3,
  kLdrawFiles = 4,
  kAllFiles = 5,
  kWavefrontFiles = 6,
};

// The filter of a dialog: pairs of description and pattern, each ending
// with a NUL, and a second NUL at the end. The save dialog offers types 0 to
// 4 and 6, the open dialog 0, 1 and 5; any other type gives an empty filter.
// The length written, the last NUL not counted.
int32_t BuildFileFilter(char* out, int32_t capacity, int32_t type, bool forSave);
// The pattern after "*.", or "" for every file.
const char* DefaultExtensionFor(int32_t type);
// After OK: fileTitle becomes the chosen file's name and folder the
// chosen path's folder part, up to its last "\" (each when given).
void KeepChosenFile(const char* chosenPath, char* fileTitle, char* folder);
