/*
 * Drives one render a row at a time against the host. SetWorkArea sizes the run from a rectangle,
 * and SetStripRects or SetWholeRects set the host's input, output and mask rectangles plus the row
 * bounds into them. RenderNextRow renders the row at rowCounter, draws the preview when due, and
 * advances the counter or ends the run. Progress and abort polling depend on the render target in
 * the parameter block: target 0 throttles the host's progress callback, target 2 shows its own
 * percentage, and target 1 never polls abort. RunPreviewRender runs these steps over the whole
 * work area once the tables are built.
 */
#include "render/row_step.h"

#include <algorithm>

#include "records/plugin_records.h"
#include "records/window_side.h"
#include "render/preview_tiles.h"
#include "render/texture_rows.h"
#include "render/whole_image_render.h"
#include "sdk/band_jobs.h"
#include "sdk/host_calls.h"
#include "sdk/host_kit.h"
#include "sdk/rect16.h"

namespace {
int32_t RenderTarget(PluginGlobals* globals) { return GetParameterBlock(globals)->slots[Slot::renderTarget]; }
}  // namespace

// Also stores the reduction in the parameter block, where the row renderer divides zoom and pan by
// it. Bounds are inclusive, so an empty rectangle gives lastRow and lastColumn of -1.
void SetWorkArea(PluginGlobals* globals, const Rect* rect, int32_t reduction) {
  GetParameterBlock(globals)->slots[Slot::previewReduction] = reduction;
  globals->workWidth = rect->right - rect->left;
  globals->workHeight = rect->bottom - rect->top;
  globals->firstRow = 0;
  globals->lastRow = globals->workHeight - 1;
  globals->firstColumn = 0;
  globals->lastColumn = globals->workWidth - 1;
}

namespace {
// Steps shared by the strip and whole rectangles: planes, rates, padding and
// the row bounds of the input and mask buffers.
void FinishHostRects(PluginGlobals* globals) {
  FilterRecord* record = globals->filterRecord;
  const int32_t top = record->filterRect.top;
  // Without maskWanted, the mask collapses to an empty rectangle at the filter's top-left corner,
  // so no mask rows are requested.
  if (!globals->maskWanted) SetRect16(&record->maskRect, record->filterRect.left, top, record->filterRect.left, top);
  record->inLoPlane = record->outLoPlane = 0;
  record->inHiPlane = record->outHiPlane = static_cast<int16_t>(record->planes - 1);
  record->inputRate = record->maskRate = 0x10000;
  record->inputPadding = record->outputPadding = record->maskPadding = -1;
  // Row bounds are inclusive and measured from the filter's top. For example, an inRect with top
  // 15 and bottom 16 under a filter top of 10 gives inFirstRow and inLastRow of 5.
  globals->maskFirstRow = record->maskRect.top - top;
  globals->maskLastRow = record->maskRect.bottom - top - 1;
  globals->inFirstRow = record->inRect.top - top;
  globals->inLastRow = record->inRect.bottom - top - 1;
}
}  // namespace

void SetStripRects(PluginGlobals* globals) {
  FilterRecord* record = globals->filterRecord;
  const Rect filter = record->filterRect;
  const int32_t height = filter.bottom - filter.top;
  SetWorkArea(globals, &filter, 1);
  record->inRect = record->outRect = filter;
  SetRect16(&record->maskRect, filter.left, filter.top, filter.left, filter.top);
  // rowCounter is clamped into the filter's rows, so an out-of-range counter repeats the first or
  // last row instead of asking for rows outside it. A zero-height filter pins it to the top.
  const int32_t y = std::clamp(globals->rowCounter, 0, std::max(height - 1, 0)) + filter.top;
  record->inRect.top = record->outRect.top = static_cast<int16_t>(y);
  record->inRect.bottom = record->outRect.bottom = static_cast<int16_t>(y + 1);
  if (record->haveMask) {
    Rect& mask = record->maskRect;
    mask = filter;
    // The mask runs from two rows above the output row to two below it, with an exclusive bottom,
    // and is cut to the filter. With filter rows 10 to 20 and rowCounter 9, y is 19 and the mask
    // runs from 17 to 20.
    mask.top = static_cast<int16_t>(std::max<int32_t>(y - 2, filter.top));
    mask.bottom = static_cast<int16_t>(std::min<int32_t>(y + 2, filter.bottom));
    // Keeps at least one mask row when the clipping leaves none.
    if (mask.bottom <= mask.top) mask.bottom = static_cast<int16_t>(mask.top + 1);
  }
  FinishHostRects(globals);
  // Applied after FinishHostRects, so the mask row bounds stay measured from filterRect.top while
  // the mask rectangle itself moves by the saved filter origin.
  if (RenderTarget(globals) == 2) {
    OffsetRect16(&record->maskRect, globals->savedFilterRect.left, globals->savedFilterRect.top);
  }
}

void SetWholeRects(PluginGlobals* globals) {
  FilterRecord* record = globals->filterRecord;
  const Rect filter = record->filterRect;
  SetWorkArea(globals, &filter, 1);
  // Hands the host the whole filter rectangle at once; the mask matches it only when the host has
  // one.
  record->inRect = record->outRect = filter;
  if (record->haveMask) {
    record->maskRect = filter;
  } else {
    SetRect16(&record->maskRect, filter.left, filter.top, filter.left, filter.top);
  }
  FinishHostRects(globals);
}

void ClearHostRects(PluginGlobals* globals) {
  FilterRecord* record = globals->filterRecord;
  SetRect16(&record->inRect, 0, 0, 0, 0);
  SetRect16(&record->outRect, 0, 0, 0, 0);
  SetRect16(&record->maskRect, 0, 0, 0, 0);
}

bool HasAdvanceState(PluginGlobals* globals) { return HostHasAdvanceState(globals->filterRecord); }

void ReportProgress(PluginGlobals* globals, int32_t done, int32_t total, int32_t pass) {
  const int32_t target = RenderTarget(globals);
  if (target == 0) {
    WorkBlock* work = globals->workBlock;
    // progressProc fires on the first row, on every 32nd call, or after a jump of five or more
    // rows since the last call. With done counting 0, 1, 2 and so on, it fires at 0, 32, 64.
    work->progressCount %= 32;
    if (done - work->lastProgressRow >= 5) work->progressCount = 0;
    if ((work->progressCount == 0 || done == 0) && HostHasProgressProc(globals->filterRecord)) {
      globals->filterRecord->progressProc(done, total);
    }
    work->progressCount += 1;
    work->lastProgressRow = done;
  } else if (target == 2) {
    ShowProgressPercent(globals, done, total, pass);
  }
}

bool TestAbort(PluginGlobals* globals) {
  if (RenderTarget(globals) == 1) return false;
  WorkBlock* work = globals->workBlock;
  // The counter lives in the WorkBlock across rows, so only every 32nd call asks the host and the
  // rest return false at once.
  work->abortCount = (work->abortCount + 1) % 32;
  if (work->abortCount != 0) return false;
  // No abort procedure means nothing can ask us to stop.
  return HostHasAbortProc(globals->filterRecord) && globals->filterRecord->abortProc();
}

void RenderNextRow(PluginGlobals* globals) {
  if (globals->workHeight <= 0 || globals->workWidth <= 0) {
    // Nothing to render: end the run instead of counting rows forever.
    globals->rowsPending = 0;
    return;
  }
  // Progress is reported before the row renders, so the first report passes 0.
  ReportProgress(globals, globals->progressDone, globals->progressTotal, globals->progressPass);
  globals->currentRow = globals->rowCounter;
  globals->progressDone += 1;
  RenderCurrentRow(globals);
  DrawPreviewIfDue(globals, globals->currentRow);
  // The last row clears rowsPending and rewinds rowCounter, so the next run starts at row 0.
  if (globals->rowCounter >= globals->workHeight - 1) {
    globals->rowsPending = 0;
    globals->rowCounter = 0;
  } else {
    globals->rowCounter += 1;
  }
  // Abort is tested after the counter advances. Callers stop once the result is no longer noErr.
  if (TestAbort(globals)) *globals->result = userCanceledErr;
}

void RunPreviewRender(PluginGlobals* globals) {
  FilterRecord* record = globals->filterRecord;
  // The preview run reads the whole work area, so input and mask row bounds come from firstRow and
  // lastRow rather than from host rectangles.
  globals->maskFirstRow = globals->inFirstRow = globals->firstRow;
  globals->maskLastRow = globals->inLastRow = globals->lastRow;
  BuildLookupTables(globals);
  SetUpTextureRender(globals);
  // Rows render only when setup succeeded, the host can advance state and display pixels, and
  // input data is present. OnRenderFinished runs either way.
  if (*globals->result == noErr && HostHasAdvanceState(record) && HostHasDisplayPixels(record) && record->inData) {
    RenderAllRows(globals);
  }
  OnRenderFinished(&globals->bandJobs);
}
