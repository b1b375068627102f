#include "ui/memory_dots.h"

#include "records/plugin_records.h"
#include "resources/resource_ids.h"
#include "ui/window_side.h"

void ClearDotThumbnail(PluginGlobals* globals, void* window) {
  WorkBlock* work = globals->workBlock;
  FreeImageBuffer(&work->dotThumbnail);
  RepaintControlFrame(window, QB_IDC_DOT_THUMBNAIL);
  work->shownDot = work->hoveredDot = -1;
}

void InitMemoryDotSlots(PluginGlobals* globals, void* dialogWindow) {
  WorkBlock* work = globals->workBlock;
  for (int i = 0; i < kMemoryDotCount; ++i) {
    work->dotControlIds[i] = static_cast<int16_t>(QB_IDC_FIRST_DOT + i);
    work->dotStates[i] = 0;
  }
  work->shownDot = work->hoveredDot = -1;
  ClearDotThumbnail(globals, dialogWindow);
}
