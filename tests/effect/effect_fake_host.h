// A host stand-in for the renderer and compositor tests: the three records
// and the host's pixel, mask and row buffers of one small image.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "sdk/band_jobs.h"
#include "sdk/host_buffers.h"
#include "records/plugin_records.h"
#include "core/whole_image_render.h"
#include "image/image_buffer.h"

struct EffectFakeHost {
  std::unique_ptr<FilterRecord> record = std::make_unique<FilterRecord>();
  std::unique_ptr<ParameterBlock> block = std::make_unique<ParameterBlock>();
  std::unique_ptr<WorkBlock> work = std::make_unique<WorkBlock>();
  PluginGlobals globals{};
  int16_t result = 0;
  BandJob job{};
  std::vector<uint8_t> in, out, mask;
  int32_t width = 0, height = 0, channelBytes = 1;

  // An image of width x height; the buffers hold every row for the preview
  // target and one row for the filter run.
  void Set(int16_t imageMode, int32_t depth, int16_t planes, int32_t w, int32_t h, int32_t target) {
    std::memset(block.get(), 0, sizeof(ParameterBlock));
    width = w;
    height = h;
    channelBytes = depth == 32 ? 4 : (depth == 16 ? 2 : 1);
    FilterRecord& r = *record;
    r.imageMode = imageMode;
    r.depth = depth;
    r.planes = planes;
    r.inLoPlane = 0;
    r.inHiPlane = planes - 1;
    r.outLoPlane = 0;
    r.outHiPlane = planes - 1;
    const int32_t rows = target == 1 ? h : 1;
    r.inRowBytes = w * planes * channelBytes;
    r.outRowBytes = r.inRowBytes;
    in.assign(static_cast<size_t>(r.inRowBytes) * rows, 0);
    out.assign(static_cast<size_t>(r.outRowBytes) * rows, 0);
    r.inData = in.data();
    r.outData = out.data();
    r.outRect = {0, 0, static_cast<int16_t>(rows), static_cast<int16_t>(w)};
    r.haveMask = 0;
    r.maskData = nullptr;
    globals.result = &result;
    globals.filterRecord = record.get();
    globals.parameterBlock = block.get();
    globals.workBlock = work.get();
    globals.firstRow = 0;
    globals.lastRow = h - 1;
    globals.firstColumn = 0;
    globals.lastColumn = w - 1;
    globals.workWidth = w;
    globals.workHeight = h;
    globals.bandJobs.buffer.data = &job;
    block->slots[Slot::renderTarget] = target;
    block->slots[Slot::glue] = 1;
    block->slots[Slot::previewReduction] = 1;
    BuildLookupTables(&globals);
  }

  void SetMask(int32_t x, int32_t y, uint8_t value) {
    if (mask.empty()) {
      mask.assign(static_cast<size_t>(width) * height, 0);
      record->haveMask = 1;
      record->maskData = mask.data();
      record->maskRowBytes = width;
      globals.maskFirstRow = 0;
      globals.maskLastRow = height - 1;
    }
    mask[static_cast<size_t>(y) * width + x] = value;
  }

  template <typename T>
  T* OutPixel(int32_t x, int32_t y) {
    return reinterpret_cast<T*>(out.data() + static_cast<size_t>(y) * record->outRowBytes) + x * record->planes;
  }
  template <typename T>
  T* InPixel(int32_t x, int32_t y) {
    return reinterpret_cast<T*>(in.data() + static_cast<size_t>(y) * record->inRowBytes) + x * record->planes;
  }

  // Offscreen target image of the given pixel type.
  void UseOffscreen(int32_t pixelType, int32_t w, int32_t h) {
    block->slots[Slot::renderTarget] = 2;
    AttachImageBuffer(&work->offscreenImage, &globals, &work->kernelTables);
    CreateImageBuffer(&work->offscreenImage, w, h, pixelType, 0, false);
    work->renderTargetImage = &work->offscreenImage;
  }

  // The texture set-up grows the row buffer; it comes from global memory here.
  ~EffectFakeHost() {
    if (work->renderTargetImage != nullptr) FreeImageBuffer(&work->offscreenImage);
    FreeHostBuffer(&globals.rowBuffer.data, &globals.rowBuffer.id, nullptr);
  }
};

// Unit values that scale back to exactly v on a full scale.
inline float Unit8(int32_t v) { return (v + 0.5f) / 255.0f; }
inline float Unit16(int32_t v) { return (v + 0.5f) / 32768.0f; }
