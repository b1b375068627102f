// Painting the preset thumbnail and plain colour into the dialogs' windows.
#pragma once

#include <cstdint>

#include "files/paths.h"
#include "sdk/host_interface.h"

struct PluginGlobals;

// Nothing when no picture size is recorded (thumbnailWidth or Height 0).
void PaintThumbnail(PluginGlobals* globals, void* window, const Rect* rect);
// The Open dialog's preview of the file under the cursor: true when the
// path names a preset (".kv7", any case) and it was read.
bool PreviewPresetInOpenDialog(PluginGlobals* globals, const PathRecord* path, void* window, const Rect* rect);
void FillWindowRect(void* window, const Rect* rect, uint8_t red, uint8_t green, uint8_t blue);
