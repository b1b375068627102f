/*
 * Keeps the memory dots' bookkeeping in the WorkBlock: parallel arrays of control ids, states and
 * kept flags, plus the shown and hovered dot indexes. InitMemoryDotSlots must run before the
 * lookups, since it assigns the consecutive control ids that FindDotByControl searches.
 */
#include "ui/memory_dots.h"

#include "records/plugin_records.h"
#include "records/window_side.h"
#include "resources/resource_ids.h"

void ClearDotThumbnail(PluginGlobals* globals, void* window) {
  WorkBlock* work = globals->workBlock;
  FreeImageBuffer(&work->dotThumbnail);
  RepaintControlFrame(window, QB_IDC_DOT_THUMBNAIL);
  // Both indexes go to -1 so the next hover over any dot reloads its thumbnail.
  work->shownDot = work->hoveredDot = -1;
}

bool FindDotByControl(PluginGlobals* globals, int controlId, bool* holdsSettings, int* index) {
  const WorkBlock* work = globals->workBlock;
  for (int i = 0; i < kMemoryDotCount; ++i) {
    // The first dot with this control id answers; states 1 and 2, stored and current, are the two
    // that hold settings.
    if (work->dotControlIds[i] != controlId) continue;
    *holdsSettings = work->dotStates[i] == 1 || work->dotStates[i] == 2;
    *index = i;
    return true;
  }
  *holdsSettings = false;
  *index = -1;
  return false;
}

// Any state other than 1 or 2 draws as empty, and the kept flag only changes the picture of a dot
// that holds settings.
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

void InitMemoryDotSlots(PluginGlobals* globals, void* dialogWindow) {
  WorkBlock* work = globals->workBlock;
  for (int i = 0; i < kMemoryDotCount; ++i) {
    work->dotControlIds[i] = static_cast<int16_t>(QB_IDC_FIRST_DOT + i);
    work->dotStates[i] = 0;
  }
  work->shownDot = work->hoveredDot = -1;
  ClearDotThumbnail(globals, dialogWindow);
}
