// The 25 memory dots as the rest of the plug-in sees them.
#pragma once

struct PluginGlobals;

// Numbers the dots' controls, clears their states and the dot thumbnail.
void InitMemoryDotSlots(PluginGlobals* globals, void* dialogWindow);
// Frees the dot thumbnail image, repaints its frame and forgets the shown
// and hovered dot.
void ClearDotThumbnail(PluginGlobals* globals, void* window);
