#include "ui/memory_dots.h"

#include "core/plugin_records.h"
#include "resources/resource_ids.h"
#include "ui/dialog_paint.h"

namespace {
constexpr int kDotThumbnailControl = QB_IDC_DOT_THUMBNAIL;
}

void ClearDotThumbnail(PluginGlobals* globals, void* window) {
  WorkBlock* work = globals->workBlock;
  FreeImageBuffer(&work->dotThumbnail);
  RepaintControlFrame(window, kDotThumbnailControl);
  work->shownDot = work->hoveredDot = -1;
}

bool FindDotByControl(PluginGlobals* globals, int controlId, bool* holdsSettings, int* index) {
  const WorkBlock* work = globals->workBlock;
  for (int i = 0; i < kMemoryDotCount; ++i) {
    if (work->dotControlIds[i] != controlId) continue;
    *holdsSettings = work->dotStates[i] == 1 || work->dotStates[i] == 2;
    *index = i;
    return true;
  }
  *holdsSettings = false;
  *index = -1;
  return false;
}

int GetMemoryDotBitmap(int32_t state, int32_t kept, bool pressed) {
  switch (state) {
    case 1:
      return kept ? (pressed ? QB_BMP_DOT_KEPT_PRESSED : QB_BMP_DOT_KEPT)
                  : (pressed ? QB_BMP_DOT_STORED_PRESSED : QB_BMP_DOT_STORED);
    case 2:
      return kept ? (pressed ? QB_BMP_DOT_CURRENT_KEPT_PRESSED : QB_BMP_DOT_CURRENT_KEPT)
                  : (pressed ? QB_BMP_DOT_CURRENT_PRESSED : QB_BMP_DOT_CURRENT);
    default:
      return pressed ? QB_BMP_DOT_EMPTY_PRESSED : QB_BMP_DOT_EMPTY;
  }
}

int FindFreeDot(PluginGlobals* globals) {
  for (int i = 0; i < kMemoryDotCount; ++i)
    if (!globals->workBlock->dotKept[i]) return i;
  return -1;
}
