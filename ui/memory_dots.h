// The 25 memory dots as the rest of the plug-in sees them.
#pragma once

struct PluginGlobals;

// Frees the dot thumbnail image, repaints its frame and forgets the shown
// and hovered dot.
void ClearDotThumbnail(PluginGlobals* globals, void* window);
