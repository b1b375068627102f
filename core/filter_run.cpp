#include "core/filter_run.h"

#include <algorithm>
#include <cstring>

#include "core/preview_tiles.h"
#include "core/selector_dispatch.h"
#include "core/texture_rows.h"
#include "core/whole_image_render.h"
#include "effect/texture_render.h"
#include "files/state_files.h"
#include "image/image_buffer.h"
#include "records/plugin_records.h"
#include "sdk/band_jobs.h"
#include "sdk/host_buffers.h"
#include "sdk/host_calls.h"
#include "sdk/host_kit.h"
#include "sdk/rect16.h"
#include "ui/window_side.h"

namespace {
const BufferProcs* Procs(PluginGlobals* globals) { return globals->filterRecord->bufferProcs; }

void FreeRunBuffer(PluginGlobals* globals, HostBuffer* buffer) {
  FreeHostBuffer(&buffer->data, &buffer->id, Procs(globals));
}

bool AllocRunBuffer(PluginGlobals* globals, HostBuffer* buffer, int64_t size) {
  buffer->data = AllocHostBuffer(size, &buffer->id, Procs(globals));
  return buffer->data != nullptr;
}

int32_t RenderTarget(PluginGlobals* globals) { return GetParameterBlock(globals)->slots[Slot::renderTarget]; }
}  // namespace

void ComputeBufferSizes(PluginGlobals* globals) {
  const int32_t w = globals->workWidth, h = globals->workHeight;
  globals->rowBufferNeed = std::max(2 * (std::max(w, h) + 4), 3 * w + 2184);
}

void PlanBufferSpace(PluginGlobals* globals) {
  globals->rowBufferSize = globals->rowBufferNeed;
  globals->filterRecord->bufferSpace = globals->rowBufferNeed + 1112;
}

bool AllocRunBuffers(PluginGlobals* globals) {
  ClearRunBuffers(globals);
  const bool ok = AllocRunBuffer(globals, &globals->rowBuffer, globals->rowBufferSize) &&
                  AllocRunBuffer(globals, &globals->bandJobs.buffer, int64_t{GetBandCount()} * sizeof(BandJob)) &&
                  AllocRunBuffer(globals, &globals->workBlockBuffer, sizeof(WorkBlock));
  if (!ok) {
    FreeRunBuffers(globals);
    FailRunAlloc(globals);
    return false;
  }
  // The host's buffers are not zero-filled, and every table a read may meet
  // must exist before the first read.
  std::memset(globals->bandJobs.buffer.data, 0, int64_t{GetBandCount()} * sizeof(BandJob));
  globals->workBlock = static_cast<WorkBlock*>(globals->workBlockBuffer.data);
  std::memset(globals->workBlock, 0, sizeof(WorkBlock));
  BuildKernelTables(&globals->workBlock->kernelTables);
  return true;
}

void FailRunAlloc(PluginGlobals* globals) {
  *globals->result = kResultRunAllocFailed;
  ClearHostRects(globals);
}

void EnsureRowBuffer(PluginGlobals* globals) {
  const Rect& out = globals->filterRecord->outRect;
  globals->rowBufferNeed = (out.right - out.left) + 4;
  if (globals->rowBufferNeed <= globals->rowBufferSize) return;
  FreeRunBuffer(globals, &globals->rowBuffer);
  globals->rowBufferSize = globals->rowBufferNeed;
  if (!AllocRunBuffer(globals, &globals->rowBuffer, globals->rowBufferSize)) *globals->result = userCanceledErr;
}

void FreeRunBuffers(PluginGlobals* globals) {
  if (globals->workBlock) FreeImageBuffer(&globals->workBlock->dotThumbnail);
  FreeRunBuffer(globals, &globals->rowBuffer);
  FreeImageBuffer(&globals->thumbnail);
  FreeRunBuffer(globals, &globals->bandJobs.buffer);
  FreeRunBuffer(globals, &globals->workBlockBuffer);
  globals->workBlock = nullptr;
}

void EndFilterRun(PluginGlobals* globals) {
  WriteMemdotMap(globals);
  OnFilterRunEnded(globals);
  FreeRunBuffers(globals);
}

void OnFilterRunEnded(PluginGlobals*) {}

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
  if (!globals->maskWanted) SetRect16(&record->maskRect, record->filterRect.left, top, record->filterRect.left, top);
  record->inLoPlane = record->outLoPlane = 0;
  record->inHiPlane = record->outHiPlane = static_cast<int16_t>(record->planes - 1);
  record->inputRate = record->maskRate = 0x10000;
  record->inputPadding = record->outputPadding = record->maskPadding = -1;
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
  const int32_t y = std::clamp(globals->rowCounter, 0, std::max(height - 1, 0)) + filter.top;
  record->inRect.top = record->outRect.top = static_cast<int16_t>(y);
  record->inRect.bottom = record->outRect.bottom = static_cast<int16_t>(y + 1);
  if (record->haveMask) {
    Rect& mask = record->maskRect;
    mask = filter;
    mask.top = static_cast<int16_t>(std::max<int32_t>(y - 2, filter.top));
    mask.bottom = static_cast<int16_t>(std::min<int32_t>(y + 2, filter.bottom));
    if (mask.bottom <= mask.top) mask.bottom = static_cast<int16_t>(mask.top + 1);
  }
  FinishHostRects(globals);
  if (RenderTarget(globals) == 2) {
    OffsetRect16(&record->maskRect, globals->savedFilterRect.left, globals->savedFilterRect.top);
  }
}

void SetWholeRects(PluginGlobals* globals) {
  FilterRecord* record = globals->filterRecord;
  const Rect filter = record->filterRect;
  SetWorkArea(globals, &filter, 1);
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
  ReportProgress(globals, globals->progressDone, globals->progressTotal, globals->progressPass);
  globals->currentRow = globals->rowCounter;
  globals->progressDone += 1;
  RenderCurrentRow(globals);
  DrawPreviewIfDue(globals, globals->currentRow);
  if (globals->rowCounter >= globals->workHeight - 1) {
    globals->rowsPending = 0;
    globals->rowCounter = 0;
  } else {
    globals->rowCounter += 1;
  }
  if (TestAbort(globals)) *globals->result = userCanceledErr;
}

void BeginFiltering(PluginGlobals* globals) {
  ParameterBlock* block = GetParameterBlock(globals);
  FilterRecord* record = globals->filterRecord;
  block->slots[Slot::panX] = block->slots[Slot::panY] = 0;
  BuildLookupTables(globals);
  record->filterRect = globals->savedFilterRect;
  SetWorkArea(globals, &record->filterRect, 1);
  SetUpTextureRender(globals);
  if (*globals->result != noErr) return;
  globals->maskWanted = 1;
  SetStripRects(globals);
  if (HasAdvanceState(globals)) *globals->result = CallHostProc(record->advanceState);
}

void RunPreviewRender(PluginGlobals* globals) {
  FilterRecord* record = globals->filterRecord;
  globals->maskFirstRow = globals->inFirstRow = globals->firstRow;
  globals->maskLastRow = globals->inLastRow = globals->lastRow;
  BuildLookupTables(globals);
  SetUpTextureRender(globals);
  if (*globals->result == noErr && HostHasAdvanceState(record) && HostHasDisplayPixels(record) && record->inData) {
    RenderAllRows(globals);
  }
  OnRenderFinished(&globals->bandJobs);
}

void ResetPreviewPan(PluginGlobals* globals) {
  ParameterBlock* block = GetParameterBlock(globals);
  block->slots[Slot::panX] = block->slots[Slot::panY] = 0;
}

void OnPreviewShown(PluginGlobals*) {}

void CopyInputRowToOutput(PluginGlobals* globals, int32_t y) {
  FilterRecord* record = globals->filterRecord;
  if (!record->inData || !record->outData) {
    *globals->result = memFullErr;
    return;
  }
  const int32_t planes = record->planes;
  const int32_t inStep = record->inHiPlane - record->inLoPlane + 1;
  const auto* in = static_cast<const uint8_t*>(record->inData) + int64_t{y} * record->inRowBytes;
  auto* out = static_cast<uint8_t*>(record->outData) + int64_t{y} * record->outRowBytes;
  // Never copy more pixels than either buffer's rectangle holds.
  const int32_t width = std::min({globals->workWidth, Rect16Width(&record->inRect), Rect16Width(&record->outRect)});
  for (int32_t x = 0; x < width; ++x) std::memcpy(out + x * planes, in + x * inStep, std::min(planes, inStep));
}

void CopyInputToOutput(PluginGlobals* globals) {
  for (int32_t y = 0; y < globals->workHeight && *globals->result == noErr; ++y) CopyInputRowToOutput(globals, y);
}
