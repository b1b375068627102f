/*
 * Gives the size and aspect of the area being rendered. When the renderTarget slot is 2 they come
 * from level 0 of the work block's render target image. Otherwise the size comes from the host's
 * output rectangle and the aspect from the saved filter rectangle. Selection weights are read
 * through a SelectionMaskView built from the globals' row, column and mask bounds.
 */
#include "records/run_area.h"

#include <algorithm>

#include "records/plugin_records.h"

namespace {
int32_t RenderTarget(PluginGlobals* globals) { return GetParameterBlock(globals)->slots[Slot::renderTarget]; }
}  // namespace

int32_t GetWorkingWidth(PluginGlobals* globals) {
  // With target 2 the work block and its renderTargetImage must be set.
  if (RenderTarget(globals) == 2) return globals->workBlock->renderTargetImage->levelWidth[0];
  const Rect& out = globals->filterRecord->outRect;
  return out.right - out.left;
}

int32_t GetWorkingHeight(PluginGlobals* globals) {
  if (RenderTarget(globals) == 2) return globals->workBlock->renderTargetImage->levelHeight[0];
  const Rect& out = globals->filterRecord->outRect;
  return out.bottom - out.top;
}

SelectionMaskView GetSelectionMaskView(const PluginGlobals* globals) {
  return SelectionMaskView{globals->filterRecord, globals->lastColumn,   globals->firstRow,
                           globals->lastRow,      globals->maskFirstRow, globals->maskLastRow};
}

int32_t GetSelectionMaskValue(int32_t x, int32_t y, PluginGlobals* globals) {
  return ReadSelectionMask(GetSelectionMaskView(globals), x, y);
}

FilterAspect GetFilterAspect(PluginGlobals* globals) {
  float width, height;
  if (RenderTarget(globals) == 2) {
    width = static_cast<float>(globals->workBlock->renderTargetImage->levelWidth[0]);
    height = static_cast<float>(globals->workBlock->renderTargetImage->levelHeight[0]);
  } else {
    width = static_cast<float>(globals->savedFilterRect.right - globals->savedFilterRect.left);
    height = static_cast<float>(globals->savedFilterRect.bottom - globals->savedFilterRect.top);
  }
  // Clamped to 1 so an empty rectangle cannot divide by zero: width 0 and height 50 give width 1
  // and heightOverWidth 50.
  width = std::max(width, 1.0f);
  height = std::max(height, 1.0f);
  return {width, height, height / width, 1.0f / width, 1.0f / height};
}
