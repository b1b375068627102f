// The memory dots as the dialog shows them. Storing, recalling and the
// thumbnails of stored dots come with the dialog's commands.
#include "core/plugin_records.h"
#include "ui/memory_dots.h"
#include "ui/skin_paint.h"

void PaintMemoryDots(void* window, PluginGlobals* globals) {
  for (int i = 0; i < kMemoryDotCount; ++i) RepaintControl(window, globals->workBlock->dotControlIds[i]);
}

void StoreMemoryDot(PluginGlobals*, void*, int) {}
void ShowDotThumbnail(PluginGlobals*, void*, int) {}
void UnmarkCurrentDot(PluginGlobals*, void*) {}
