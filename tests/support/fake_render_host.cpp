/*
 * Drives the effect's row renderer against in-memory images. Set fills the parameter block, the
 * host record and the render globals for one image and points them at the in and out vectors.
 * SetMask adds a mask on first use, UseOffscreen swaps the target for an image buffer, and
 * SetUpRender then RenderRow run the effect. Set must come first, since the other calls read the
 * width, height and records it fills.
 */
#include "tests/support/fake_render_host.h"

#include <cstring>

#include "image/image_buffer.h"
#include "render/texture_rows.h"
#include "render/whole_image_render.h"
#include "sdk/host_buffers.h"

void FakeRenderHost::Set(int16_t imageMode, int32_t depth, int16_t planes, int32_t w, int32_t h, int32_t target) {
  std::memset(&block, 0, sizeof(ParameterBlock));
  width = w;
  height = h;
  // Depth 32 gives 4 bytes a channel, 16 gives 2, anything else 1.
  channelBytes = depth == 32 ? 4 : (depth == 16 ? 2 : 1);
  record.imageMode = imageMode;
  record.depth = depth;
  record.planes = planes;
  record.inLoPlane = 0;
  record.inHiPlane = planes - 1;
  record.outLoPlane = 0;
  record.outHiPlane = planes - 1;
  // Only the preview target (1) holds every row. For example, w 4, three planes at depth 16 give
  // inRowBytes 4 * 3 * 2 = 24.
  const int32_t rows = target == 1 ? h : 1;
  record.inRowBytes = w * planes * channelBytes;
  record.outRowBytes = record.inRowBytes;
  in.assign(static_cast<size_t>(record.inRowBytes) * rows, 0);
  out.assign(static_cast<size_t>(record.outRowBytes) * rows, 0);
  // Taken after assign, which may reallocate, so a second Set refreshes both pointers.
  record.inData = in.data();
  record.outData = out.data();
  record.outRect = {0, 0, static_cast<int16_t>(rows), static_cast<int16_t>(w)};
  record.haveMask = 0;
  record.maskData = nullptr;
  globals.firstRow = 0;
  globals.lastRow = h - 1;
  globals.firstColumn = 0;
  globals.lastColumn = w - 1;
  globals.workWidth = w;
  globals.workHeight = h;
  // The band jobs buffer points at this object's own job member.
  globals.bandJobs.buffer.data = &job;
  block.slots[Slot::renderTarget] = target;
  block.slots[Slot::glue] = 1;
  block.slots[Slot::previewReduction] = 1;
  BuildLookupTables(&globals);
}

void FakeRenderHost::SetMask(int32_t x, int32_t y, uint8_t value) {
  if (mask.empty()) {
    // One byte a pixel, width bytes a row, zero until set; maskRowBytes matches.
    mask.assign(static_cast<size_t>(width) * height, 0);
    record.haveMask = 1;
    record.maskData = mask.data();
    record.maskRowBytes = width;
    globals.maskFirstRow = 0;
    globals.maskLastRow = height - 1;
  }
  // There is no bounds check, so x must lie in [0, width) and y in [0, height).
  mask[static_cast<size_t>(y) * width + x] = value;
}

void FakeRenderHost::UseOffscreen(int32_t pixelType, int32_t w, int32_t h) {
  // Target 2 renders into the offscreen image set up below.
  block.slots[Slot::renderTarget] = 2;
  AttachImageBuffer(&work->offscreenImage, &globals, &work->kernelTables);
  CreateImageBuffer(&work->offscreenImage, w, h, pixelType, 0, false);
  work->renderTargetImage = &work->offscreenImage;
}

void FakeRenderHost::SetUpRender() {
  result = 0;
  SetUpTextureRender(&globals);
}

void FakeRenderHost::RenderRow(int32_t row) {
  globals.currentRow = row;
  RenderCurrentRow(&globals);
}

FakeRenderHost::~FakeRenderHost() {
  // Only UseOffscreen sets renderTargetImage here, so only then is the offscreen image freed.
  if (work->renderTargetImage != nullptr) FreeImageBuffer(&work->offscreenImage);
  FreeHostBuffer(&globals.rowBuffer.data, &globals.rowBuffer.id, nullptr);
}

TextureSettings DefaultTextureSettings() {
  // The block starts zeroed, then takes the effect's defaults before the settings are read from
  // it.
  ParameterBlock block{};
  WriteEffectDefaults(&block);
  return ReadTextureSettings(block);
}
