#include "ui/memory_dots.h"

#include "records/plugin_records.h"
#include "ui/dialog_paint.h"

namespace {
constexpr int kDotThumbnailControl = 119;
}

void ClearDotThumbnail(PluginGlobals* globals, void* window) {
  WorkBlock* work = globals->workBlock;
  FreeImageBuffer(&work->dotThumbnail);
  RepaintControlFrame(window, kDotThumbnailControl);
  work->shownDot = work->hoveredDot = -1;
}
