/*
 * Plans and shows the dialog preview. It fits the preview frame to the image and picks a
 * whole-number reduction that makes the image fit the frame. It then fills the host's input,
 * output and mask rectangles, rates and planes for one tile before calling advanceState. A
 * reduction above 1 needs advanceState, displayPixels and samplingSupport; without them the
 * reduction falls back to 1. Drawing goes through the window side, does nothing without a dialog
 * window, and is thinned to every hundredth row on two hosts.
 */
#include "render/preview_tiles.h"

#include <algorithm>

#include "records/plugin_records.h"
#include "records/window_side.h"
#include "render/row_step.h"
#include "sdk/host_calls.h"
#include "sdk/host_kit.h"
#include "sdk/rect16.h"

namespace {
// Reduced input needs all three; IsPreviewAvailable asks only for the first two.
bool CanSample(const FilterRecord* record) {
  return HostHasAdvanceState(record) && HostHasDisplayPixels(record) && record->samplingSupport != 0;
}
}  // namespace

bool IsPreviewAvailable(PluginGlobals* globals) {
  return HostHasAdvanceState(globals->filterRecord) && HostHasDisplayPixels(globals->filterRecord);
}

bool PreviewCannotZoom(PluginGlobals* globals) { return !CanSample(globals->filterRecord); }

void FitPreviewFrame(PluginGlobals*, const Rect* image, Rect* frame, Rect* fitted) {
  // A 2-pixel inset on each side, then each side is cut to the image's size so the frame never
  // exceeds the image.
  InsetRect16(frame, 2, 2);
  if (Rect16Width(frame) > Rect16Width(image)) frame->right = static_cast<int16_t>(frame->left + Rect16Width(image));
  if (Rect16Height(frame) > Rect16Height(image)) {
    frame->bottom = static_cast<int16_t>(frame->top + Rect16Height(image));
  }
  *fitted = *frame;
}

void ComputePreviewReduction(const Rect* image, Rect* frame, int32_t* reduction, PluginGlobals* globals) {
  const int32_t iw = Rect16Width(image), ih = Rect16Height(image);
  // An empty frame would divide by zero: a frame is at least one pixel.
  const int32_t fw = std::max(std::min(Rect16Width(frame), iw), 1);
  const int32_t fh = std::max(std::min(Rect16Height(frame), ih), 1);
  // Ceiling divisions, taking the larger so both sides fit: image 1000x600 in frame 300x300 gives
  // max(2, 4) = 4.
  const int32_t k = std::max({(ih + fh - 1) / fh, (iw + fw - 1) / fw, 1});
  *frame = *image;
  ScaleRect16(frame, 1, k);
  // fitReduction keeps k even when the host cannot sample and the reported reduction is 1.
  globals->fitReduction = k;
  *reduction = CanSample(globals->filterRecord) ? k : 1;
}

void RequestPreviewTile(PluginGlobals* globals, int32_t reduction) {
  FilterRecord* record = globals->filterRecord;
  ParameterBlock* block = GetParameterBlock(globals);
  int32_t k = std::max(reduction, 1);
  record->inLoPlane = record->outLoPlane = 0;
  record->inHiPlane = record->outHiPlane = static_cast<int16_t>(record->planes - 1);
  // Without sampling, the stored previewReduction slot is reset to 1 as well.
  if (!CanSample(record)) {
    block->slots[Slot::previewReduction] = 1;
    k = 1;
  }
  const int32_t panX = block->slots[Slot::panX], panY = block->slots[Slot::panY];
  // In 32 bits until clipped: the filter rectangle moved by the pan passes
  // the int16 range on an image wider or taller than 16383 pixels.
  const VRect filter = WidenRect16(&record->filterRect);
  const VRect fitted = WidenRect16(&globals->fittedFrame);
  VRect tile = filter;
  OffsetRect32(&tile, panX, panY);
  ClipRect32(&tile, &filter);
  // Checked before scaling, since scaling can shrink a visible side to zero.
  const bool seen = tile.right > tile.left && tile.bottom > tile.top;
  ScaleRect32(&tile, 1, k);
  // A side shorter than the reduction (a strip 30000 wide and 40 high at the
  // fit reduction 56) would vanish and nothing would show: it keeps a pixel.
  if (seen) SetRect32Size(&tile, std::max(Rect32Width(&tile), 1), std::max(Rect32Height(&tile), 1));
  LimitRect32Size(&fitted, &tile);
  VRect out = tile, mask = tile;
  // The output keeps the tile's size but sits at the filter rectangle's origin.
  MoveRect32To(&out, filter.left, filter.top);
  if (HostSignatureIs(record, FourCharCode("PSP8")) && k > 1) MoveRect32To(&mask, panX / k, panY / k);
  record->inRect = NarrowRect32(&tile);
  record->outRect = NarrowRect32(&out);
  record->maskRect = NarrowRect32(&mask);
  // Rates are 16.16 fixed point: k 4 gives 0x40000.
  record->inputRate = record->maskRate = k * 0x10000;
  record->inputPadding = record->outputPadding = record->maskPadding = -1;
  const int32_t top = record->filterRect.top;
  // Rows are relative to the filter top, and the last row is inclusive: top 100 with mask rows 120
  // to 180 gives 20 and 79.
  globals->maskFirstRow = record->maskRect.top - top;
  globals->maskLastRow = record->maskRect.bottom - top - 1;
  globals->inFirstRow = record->inRect.top - top;
  globals->inLastRow = record->inRect.bottom - top - 1;
  if (HostHasAdvanceState(record)) {
    *globals->result = CallHostProc(record->advanceState);
    // The work area is set only when the host returns noErr; otherwise the result keeps the host's
    // error.
    if (*globals->result == noErr) SetWorkArea(globals, &record->inRect, k);
  }
}

void RenderPreview(PluginGlobals* globals) {
  SetWaitCursor();
  if (IsPreviewAvailable(globals)) RunPreviewRender(globals);
  ResetArrowCursor();
}

bool IsPreviewRowDue(uint32_t hostSig, int32_t row) {
  // These hosts redraw slowly: draw once per hundred rows there.
  const bool sparseHost = hostSig == FourCharCode("8BIM") || hostSig == FourCharCode("8ELE");
  // On those hosts only rows 99, 199 and so on draw; every row draws elsewhere.
  return !sparseHost || row % 100 == 99;
}

void DrawPreviewIfDue(PluginGlobals* globals, int32_t row) {
  const FilterRecord* record = globals->filterRecord;
  if (IsPreviewRowDue(record->hostSig, row) && IsPreviewAvailable(globals) &&
      GetParameterBlock(globals)->slots[Slot::renderTarget] == 1) {
    DrawPreviewRows(globals, row);
  }
}

void DrawPreviewRows(PluginGlobals* globals, int32_t row) {
  if (!globals->dialogWindow) return;
  DrawPreviewTileInDialog(globals, row);
}

PSPixelMap DescribeOutputTile(PluginGlobals* globals) {
  const FilterRecord* record = globals->filterRecord;
  PSPixelMap map{};
  map.version = 1;
  map.bounds = WidenRect16(&record->outRect);
  map.imageMode = record->imageMode;
  map.rowBytes = record->outRowBytes;
  // The planes are interleaved one byte apart: planes 0 to 2 give 3 bytes per column.
  map.colBytes = record->outHiPlane - record->outLoPlane + 1;
  map.planeBytes = 1;
  map.baseAddr = record->outData;
  return map;
}
