// The 25 memory dots as the rest of the plug-in sees them.
#pragma once

#include <cstdint>

struct PluginGlobals;

// Frees the dot thumbnail image, repaints its frame and forgets the shown
// and hovered dot.
void ClearDotThumbnail(PluginGlobals* globals, void* window);

// The dot of a control id: false for ids that are no dot; holds = the dot
// is stored or current.
bool FindDotByControl(PluginGlobals* globals, int controlId, bool* holdsSettings, int* index);
// The picture of a dot: state 0 empty, 1 stored, 2 current.
int GetMemoryDotBitmap(int32_t state, int32_t kept, bool pressed);
void PaintMemoryDots(void* window, PluginGlobals* globals);
// The first dot without the kept flag, -1 when all are kept.
int FindFreeDot(PluginGlobals* globals);
void StoreMemoryDot(PluginGlobals* globals, void* window, int index);
void ShowDotThumbnail(PluginGlobals* globals, void* window, int index);
void UnmarkCurrentDot(PluginGlobals* globals, void* window);
