/*
 * Builds the dialog's first preview. It measures the frame, fits it to the filter rectangle, takes
 * the fitting reduction as both the block's reduction slot and the fit reduction, zeroes the pan,
 * requests the tile and renders it under a wait cursor.
 */
#include "ui/preview_opening.h"

#include "records/plugin_records.h"
#include "render/preview_tiles.h"
#include "ui/preview_pixels.h"
#include "ui/skin_paint.h"

void OpenDialogPreview(void* dialog, PluginGlobals* globals) {
  FilterRecord* record = globals->filterRecord;
  ParameterBlock* block = GetParameterBlock(globals);
  GetPreviewFrameRect(dialog, &globals->previewFrame);
  FitPreviewFrame(globals, &record->filterRect, &globals->previewFrame, &globals->fittedFrame);
  int32_t k = 1;
  ComputePreviewReduction(&record->filterRect, &globals->previewFrame, &k, globals);
  RequestPreviewTile(globals, k);
  globals->dialogFitReduction = block->slots[Slot::previewReduction] = k;
  block->slots[Slot::panX] = block->slots[Slot::panY] = 0;
  RequestPreviewTile(globals, block->slots[Slot::previewReduction]);
  SetDialogWaitCursor();
  // Only the result code shows whether the tile requests failed.
  if (*globals->result == noErr) {
    RenderPreview(globals);
  } else {
    SetSlotByte(block, Slot::previewPossible, 1, 0);
    *globals->result = noErr;
  }
  RestoreArrowCursor();
  globals->dialogFitReduction = block->slots[Slot::previewReduction];
}
