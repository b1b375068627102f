/*
 * Starts and ends one filter run over the host's FilterRecord, and copies input rows to output
 * unchanged. BeginFiltering restores the filter rectangle saved at Prepare, builds tables and the
 * texture render, then sets the strip rectangles and, when the host offers advanceState, asks for
 * the first data. EndFilterRun writes the memory-dot map before the run's buffers are freed.
 */
#include "core/filter_run.h"

#include <algorithm>
#include <cstring>

#include "files/state_files.h"
#include "records/plugin_records.h"
#include "render/row_step.h"
#include "render/run_buffers.h"
#include "render/texture_rows.h"
#include "render/whole_image_render.h"
#include "sdk/host_calls.h"
#include "sdk/rect16.h"

void EndFilterRun(PluginGlobals* globals) {
  WriteMemdotMap(globals);
  OnFilterRunEnded(globals);
  FreeRunBuffers(globals);
}

void OnFilterRunEnded(PluginGlobals*) {}

void BeginFiltering(PluginGlobals* globals) {
  ParameterBlock* block = GetParameterBlock(globals);
  FilterRecord* record = globals->filterRecord;
  block->slots[Slot::panX] = block->slots[Slot::panY] = 0;
  BuildLookupTables(globals);
  record->filterRect = globals->savedFilterRect;
  SetWorkArea(globals, &record->filterRect, 1);
  SetUpTextureRender(globals);
  // A failed texture setup returns before maskWanted and the strip rectangles are set, so no data
  // is requested.
  if (*globals->result != noErr) return;
  globals->maskWanted = 1;
  SetStripRects(globals);
  if (HasAdvanceState(globals)) *globals->result = CallHostProc(record->advanceState);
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
  // inStep counts the planes the host delivered, from inLoPlane to inHiPlane inclusive, and may
  // differ from planes; each pixel copies the smaller count, so 4 planes in and 3 out copies 3
  // bytes.
  const int32_t inStep = record->inHiPlane - record->inLoPlane + 1;
  const auto* in = static_cast<const uint8_t*>(record->inData) + int64_t{y} * record->inRowBytes;
  auto* out = static_cast<uint8_t*>(record->outData) + int64_t{y} * record->outRowBytes;
  // Never copy more pixels than either buffer's rectangle holds.
  const int32_t width = std::min({globals->workWidth, Rect16Width(&record->inRect), Rect16Width(&record->outRect)});
  for (int32_t x = 0; x < width; ++x) std::memcpy(out + x * planes, in + x * inStep, std::min(planes, inStep));
}

void CopyInputToOutput(PluginGlobals* globals) {
  // The loop stops at the first row that leaves an error, such as a missing buffer.
  for (int32_t y = 0; y < globals->workHeight && *globals->result == noErr; ++y) CopyInputRowToOutput(globals, y);
}
