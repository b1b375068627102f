/*
 * Renders the effect over a whole image into an offscreen buffer and moves host pixels and masks
 * into image buffers. RenderWholeImage saves the rectangles, pan, render target and settings, then
 * copies the host image in. It points the run at the buffer with render target 2 and steps rows
 * while advancing the host strip by strip. Afterwards it restores everything and requests the
 * preview tile again. Each copy routine follows one pattern: save the host rectangles, set a strip
 * per row, call advanceState, read inData or maskData, then restore the rectangles.
 */
#include "render/whole_image_render.h"

#include <algorithm>
#include <cstring>

#include "effect/texture_render.h"
#include "image/image_buffer.h"
#include "image/level_fills.h"
#include "image/pixel_accessors.h"
#include "records/live_settings.h"
#include "records/plugin_records.h"
#include "records/window_side.h"
#include "render/preview_tiles.h"
#include "render/row_step.h"
#include "render/texture_rows.h"
#include "sdk/band_jobs.h"
#include "sdk/host_calls.h"
#include "sdk/host_kit.h"
#include "sdk/rect16.h"

namespace {
enum HostPixelKind { HostPixels8, HostPixels16, HostPixelsFloat, HostPixelsOther };

// Float covers image modes 16 and 17 or any depth of 32. 16-bit needs modes 10 or 11, and 8-bit
// needs modes 1 or 3 at depth 8 or less. Everything else is HostPixelsOther.
HostPixelKind GetHostPixelKind(const FilterRecord* record) {
  const int16_t mode = record->imageMode;
  if (mode == 16 || mode == 17 || record->depth == 32) return HostPixelsFloat;
  if ((mode == 10 || mode == 11) && record->depth == 16) return HostPixels16;
  if ((mode == 1 || mode == 3) && record->depth <= 8) return HostPixels8;
  return HostPixelsOther;
}

bool IsColourMode(int16_t imageMode) { return imageMode == 3 || imageMode == 11 || imageMode == 16; }

bool HasTiles(const ImageBuffer* image) { return image && image->tiles && image->tileCount > 0; }
}  // namespace

void BuildLookupTables(PluginGlobals* globals) {
  int32_t* ramp = globals->workBlock->triangleRamp;
  // Builds a triangle: it rises by 2 from 0 at index 0 to 254 at index 127, then falls from 255 at
  // index 128 to 1 at index 255.
  for (int32_t i = 0; i < 256; ++i) ramp[i] = i < 128 ? 2 * i : 511 - 2 * i;
}

void RenderAllRows(PluginGlobals* globals) {
  // An earlier failure ends the run without rendering any row.
  if (*globals->result != 0) {
    globals->rowsPending = 0;
    return;
  }
  while (*globals->result == 0 && globals->rowsPending) RenderNextRow(globals);
  // A failure mid-run also clears rowsPending, so a later call does not resume the run.
  if (*globals->result != 0) globals->rowsPending = 0;
}

ImageBuffer* GetOffscreenTarget(PluginGlobals* globals) {
  if (GetParameterBlock(globals)->slots[Slot::renderTarget] != 2) return nullptr;
  return globals->workBlock->renderTargetImage;
}

int32_t GetHostPixelType(PluginGlobals* globals) {
  switch (GetHostPixelKind(globals->filterRecord)) {
    case HostPixelsFloat:
      return RgbaFloat;
    case HostPixels16:
      return Rgba16;
    // HostPixelsOther falls back to 8-bit RGBA here.
    default:
      return Rgba8;
  }
}

bool HasEditableTransparency(PluginGlobals* globals) {
  const int16_t filterCase = globals->filterRecord->filterCase;
  return filterCase == 4 || filterCase == 5;
}

void SaveRects(RenderStateSnapshot* snapshot, PluginGlobals* globals) {
  const FilterRecord* record = globals->filterRecord;
  snapshot->inRect = record->inRect;
  snapshot->outRect = record->outRect;
  snapshot->maskRect = record->maskRect;
  snapshot->previewReduction = GetParameterBlock(globals)->slots[Slot::previewReduction];
  snapshot->rowCounter = globals->rowCounter;
}

void RestoreRects(const RenderStateSnapshot* snapshot, PluginGlobals* globals) {
  FilterRecord* record = globals->filterRecord;
  ParameterBlock* block = GetParameterBlock(globals);
  record->inRect = snapshot->inRect;
  record->outRect = snapshot->outRect;
  record->maskRect = snapshot->maskRect;
  block->slots[Slot::previewReduction] = snapshot->previewReduction;
  globals->rowCounter = snapshot->rowCounter;
  // With render target 1, the preview tile is requested again at the saved reduction.
  if (block->slots[Slot::renderTarget] == 1) RequestPreviewTile(globals, snapshot->previewReduction);
}

void RestoreRectsAndRowBounds(const RenderStateSnapshot* snapshot, PluginGlobals* globals) {
  RestoreRects(snapshot, globals);
  const FilterRecord* record = globals->filterRecord;
  const int32_t top = record->filterRect.top;
  // Uses the same inclusive, filter-relative bounds as FinishHostRects, recomputed from the
  // restored rectangles.
  globals->maskFirstRow = record->maskRect.top - top;
  globals->maskLastRow = record->maskRect.bottom - top - 1;
  globals->inFirstRow = record->inRect.top - top;
  globals->inLastRow = record->inRect.bottom - top - 1;
}

void SaveRenderState(RenderStateSnapshot* snapshot, PluginGlobals* globals) {
  const ParameterBlock* block = GetParameterBlock(globals);
  SaveRects(snapshot, globals);
  snapshot->panX = block->slots[Slot::panX];
  snapshot->panY = block->slots[Slot::panY];
  snapshot->renderTarget = block->slots[Slot::renderTarget];
}

void RestoreRenderState(const RenderStateSnapshot* snapshot, PluginGlobals* globals) {
  ParameterBlock* block = GetParameterBlock(globals);
  // Pan and target are restored before RestoreRects, so its tile request sees the saved render
  // target.
  block->slots[Slot::panX] = snapshot->panX;
  block->slots[Slot::panY] = snapshot->panY;
  block->slots[Slot::renderTarget] = snapshot->renderTarget;
  RestoreRects(snapshot, globals);
}

void CopyHostRowToBuffer(ImageBuffer* image, int32_t y, bool fromRowStart, PluginGlobals* globals) {
  if (!HasTiles(image) || y < 0 || y >= image->levelHeight[0]) return;
  const FilterRecord* record = globals->filterRecord;
  const HostPixelKind kind = GetHostPixelKind(record);
  if (kind == HostPixelsOther) return;  // modes the effect leaves alone are not copied either
  const int32_t wanted = kind == HostPixelsFloat ? RgbaFloat : kind == HostPixels16 ? Rgba16 : Rgba8;
  if (image->pixelType != wanted || !record->inData) return;
  // step is the number of interleaved planes per pixel. Offsets count in samples, so 16-bit
  // offsets index uint16 values.
  const int32_t step = record->inHiPlane - record->inLoPlane + 1;
  const bool colour = IsColourMode(record->imageMode);
  // Alpha is read from plane inLayerPlanes only when transparency is editable and that plane lies
  // within the delivered planes; otherwise every pixel is opaque.
  const bool alphaPlane = HasEditableTransparency(globals) && record->inLayerPlanes < step;
  // Never write past the image, whatever the host's rectangle says.
  const int32_t width = std::min<int32_t>(Rect16Width(&record->inRect), image->levelWidth[0]);
  // With fromRowStart, inData holds several rows and row y begins y × inRowBytes in; otherwise
  // inData already starts at the row to copy.
  const auto* row = static_cast<const uint8_t*>(record->inData) + (fromRowStart ? int64_t{y} * record->inRowBytes : 0);
  auto channel = [&](int32_t i, int32_t c) -> int32_t {
    if (kind == HostPixels16) return reinterpret_cast<const uint16_t*>(row)[int64_t{i} * step + c];
    return row[int64_t{i} * step + c];
  };
  for (int32_t i = 0; i < width; ++i) {
    if (kind == HostPixelsFloat) {
      const auto* pixel = reinterpret_cast<const float*>(row) + int64_t{i} * step;
      const float r = pixel[0];
      // Grey modes repeat the single channel into green and blue.
      const float g = colour ? pixel[1] : r, b = colour ? pixel[2] : r;
      const float a = alphaPlane ? pixel[record->inLayerPlanes] : 1.0f;
      SetPixelRgbaFloat(i, y, image, 0, r, g, b, a);
      continue;
    }
    // Opaque alpha is 32768 for 16-bit samples and 255 for 8-bit samples.
    const int32_t full = kind == HostPixels16 ? 32768 : 255;
    const int32_t r = channel(i, 0);
    const int32_t g = colour ? channel(i, 1) : r, b = colour ? channel(i, 2) : r;
    const int32_t a = alphaPlane ? channel(i, record->inLayerPlanes) : full;
    if (kind == HostPixels16) {
      PutPixelRgba16(i, y, image, 0, r, g, b, a);
    } else {
      PutPixelRgba8(i, y, image, 0, r, g, b, a);
    }
  }
}

void CopyHostImageToBuffer(ImageBuffer* image, PluginGlobals* globals) {
  const Rect saved = globals->savedFilterRect;
  // Needs a four-channel buffer at least as large as the saved filter rectangle.
  if (!HasTiles(image) || image->channelCount != 4 || image->levelWidth[0] < Rect16Width(&saved) ||
      image->levelHeight[0] < Rect16Height(&saved)) {
    return;
  }
  FilterRecord* record = globals->filterRecord;
  RenderStateSnapshot snapshot;
  SaveRects(&snapshot, globals);
  SetWorkArea(globals, &record->filterRect, 1);
  for (int32_t i = 0; i < Rect16Height(&saved); ++i) {
    globals->rowCounter = i;
    // Each row gets a one-row strip, so after advanceState inData begins at that row. That is why
    // the copy passes fromRowStart as false.
    SetStripRects(globals);
    *globals->result = CallHostProc(record->advanceState);
    if (*globals->result != noErr) {
      globals->rowsPending = 0;
      break;
    }
    CopyHostRowToBuffer(image, i, false, globals);
  }
  // The preview needs its rectangles back whether or not the copy finished,
  // and the tile request that brings them back must not hide a failed copy.
  const int16_t copyResult = *globals->result;
  RestoreRects(&snapshot, globals);
  if (copyResult != noErr) *globals->result = copyResult;
}

void RenderWholeImage(PluginGlobals* globals, ImageBuffer* image, int32_t, uint8_t* cancel) {
  if (!image) return;
  FilterRecord* record = globals->filterRecord;
  ParameterBlock* block = GetParameterBlock(globals);
  WorkBlock* work = globals->workBlock;
  const bool advance = HostHasAdvanceState(record);
  // A new or resized image holds whatever memory it was given.
  ClearImageLevel(image, 0);
  if (advance) CopyHostImageToBuffer(image, globals);

  RenderStateSnapshot state;
  SaveRenderState(&state, globals);
  SettingsSnapshot settings;
  SaveSettingsSnapshot(&settings, globals);
  const Rect keptFilterRect = record->filterRect;
  // The filter rectangle becomes the image's size and pan is zeroed, so the run covers the whole
  // image from its origin. keptFilterRect puts the old rectangle back after the loop.
  SetRect16(&record->filterRect, 0, 0, image->levelWidth[0], image->levelHeight[0]);
  block->slots[Slot::panX] = block->slots[Slot::panY] = 0;
  SetWholeRects(globals);
  block->slots[Slot::renderTarget] = 2;
  // Render target 2 sends rows to the offscreen image through GetOffscreenTarget and the composite
  // source.
  work->renderTargetImage = &work->offscreenImage;
  BuildLookupTables(globals);
  // A failed copy stands: nothing after it may pass for success.
  if (*globals->result == noErr) SetUpTextureRender(globals);

  for (int32_t pass = 0; *globals->result == noErr; ++pass) {
    if (advance) {
      // With advanceState, the host delivers the strip for rowCounter before that row renders.
      SetStripRects(globals);
      *globals->result = CallHostProc(record->advanceState);
      if (*globals->result != noErr) break;
    }
    // Once cancelled, no further row renders, and the check below ends the loop.
    if (!*cancel) RenderNextRow(globals);
    // Abort is tested only on passes that are not multiples of 8, and TestAbort itself asks the
    // host only on every 32nd call. The progress dialog's cancel flag also stops the run.
    if (pass % 8 != 0 && (TestAbort(globals) || (IsProgressDialogOpen() && work->exportCancel))) {
      *cancel = 1;
      ShowProgressCancelling(globals);
    }
    if (!globals->rowsPending || *cancel) break;
  }
  // A cancel with no other error is reported as userCanceledErr.
  if (*cancel && *globals->result == noErr) *globals->result = userCanceledErr;
  OnRenderFinished(&globals->bandJobs);

  record->filterRect = keptFilterRect;
  const int16_t renderResult = *globals->result;
  RestoreRenderState(&state, globals);
  RestoreSettingsSnapshot(&settings, globals);
  *globals->result = noErr;
  RequestPreviewTile(globals, block->slots[Slot::previewReduction]);
  // Report the first failure of the render, not the answer of the tile request.
  if (renderResult != noErr) *globals->result = renderResult;
}

void RenderWholeImageForExport(PluginGlobals* globals, ImageBuffer* image, int32_t frame, uint8_t* cancel,
                               int32_t exportSizeMode) {
  // Only export size modes 3 and 6 render; every other mode leaves the image untouched.
  if (exportSizeMode == 3 || exportSizeMode == 6) RenderWholeImage(globals, image, frame, cancel);
}

void CopyHostMaskToBuffer(ImageBuffer* mask, PluginGlobals* globals, bool zeroBorder) {
  if (!HasTiles(mask) || mask->pixelType != Grey8) return;
  FilterRecord* record = globals->filterRecord;
  const int32_t width = mask->levelWidth[0], height = mask->levelHeight[0];
  const int32_t border = zeroBorder ? 1 : 0;
  RenderStateSnapshot snapshot;
  SaveRects(&snapshot, globals);
  for (int32_t y = 0; y < height; ++y) {
    // Starts from an all-zero mask when a border is wanted, else all 255. With a border, a 102 by
    // 52 mask holds the filter's mask in its 100 by 50 interior at offset 1.
    for (int32_t x = 0; x < width; ++x) SetPixelGrey8(x, y, mask, 0, zeroBorder ? 0 : 255);
  }
  const int32_t rows = std::min(Rect16Height(&record->filterRect), height - 2 * border);
  const int32_t columns = std::min(Rect16Width(&record->filterRect), width - 2 * border);
  for (int32_t i = 0; i < rows; ++i) {
    // Without a host mask, the covered area is filled as fully selected.
    if (!record->haveMask) {
      for (int32_t x = 0; x < columns; ++x) SetPixelGrey8(x + border, i + border, mask, 0, 255);
      continue;
    }
    globals->rowCounter = i;
    globals->maskWanted = 1;
    SetStripRects(globals);
    // Narrows the mask rectangle to row i alone, replacing the window SetStripRects chose, so
    // maskData holds just that row.
    record->maskRect.top = static_cast<int16_t>(record->filterRect.top + i);
    record->maskRect.bottom = static_cast<int16_t>(record->maskRect.top + 1);
    *globals->result = CallHostProc(record->advanceState);
    // A failed advance or missing mask data stops the copy; later rows keep the fill value.
    if (*globals->result != noErr || !record->maskData) break;
    const auto* bytes = static_cast<const uint8_t*>(record->maskData);
    for (int32_t x = 0; x < columns; ++x) SetPixelGrey8(x + border, i + border, mask, 0, bytes[x]);
  }
  RestoreRects(&snapshot, globals);
}

void CopyHostTileToBuffer(ImageBuffer* image, PluginGlobals* globals) {
  if (!HasTiles(image)) return;
  const FilterRecord* record = globals->filterRecord;
  const ImageTile& tile = image->tiles[0];
  // Copies the rows of the host's current input rectangle, capped at the first tile's height,
  // stepping through inData by inRowBytes.
  const int32_t rows = std::min<int32_t>(Rect16Height(&record->inRect), tile.height);
  for (int32_t y = 0; y < rows; ++y) CopyHostRowToBuffer(image, y, true, globals);
}
