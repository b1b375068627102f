/*
 * Sets up and runs the texture effect for each row. SetUpTextureRender clamps the settings and
 * builds the tables once per run. RenderCurrentRow splits the current row's columns into band
 * jobs, and each job computes texture colours a span at a time, compositing them through a row
 * prepared once per job. PrepareCompositeRow gathers the host record, render target, glue value
 * and selection mask that compositing uses.
 */
#include "render/texture_rows.h"

#include <algorithm>

#include "effect/cell_texture.h"
#include "effect/pixel_compositor.h"
#include "effect/texture_render.h"
#include "image/resample_kernels.h"
#include "params/effect_defaults.h"
#include "records/plugin_records.h"
#include "records/run_area.h"
#include "records/zoom_scale.h"
#include "render/run_buffers.h"
#include "render/whole_image_render.h"
#include "sdk/band_jobs.h"

namespace {
constexpr int16_t kResultOutOfMemory = -108;
}  // namespace

void SetUpTextureRender(PluginGlobals* globals) {
  WorkBlock* work = GetWorkBlock(globals);
  ParameterBlock* block = GetParameterBlock(globals);
  // Without either block no tables can be built, so the run fails with the out-of-memory result.
  if (work == nullptr || block == nullptr) {
    *globals->result = kResultOutOfMemory;
    return;
  }
  // Whatever wrote the settings last, the render only ever sees them in range.
  ClampEffectSettings(block);
  BuildKernelTables(&work->kernelTables);
  // A row buffer that cannot grow sets the result; the tables are built all
  // the same.
  EnsureRowBuffer(globals);
  globals->rowCounter = 0;
  globals->progressDone = 0;
  // The total is one more than the row count, and reported values run from 0 to height-1, so the
  // row loop never reports the full total.
  globals->progressTotal = globals->workHeight + 1;
  // rowsPending starts the row loop; RenderNextRow clears it after the last row.
  globals->rowsPending = 1;
  globals->maskWanted = 1;
  const TextureSettings settings = ReadTextureSettings(*block);
  BuildTextureTables(&work->textureTables, settings);
  globals->textureScalars = ComputeTextureScalars(settings);
}

void RenderCurrentRow(PluginGlobals* globals) {
  ImageBuffer* target = GetOffscreenTarget(globals);
  const int32_t width = GetWorkingWidth(globals);
  // Columns 0 to width-1 are split across bands. Each job carries the current row and the
  // offscreen target, which is null unless the render target is 2.
  SplitRangeIntoBands(&globals->bandJobs, 0, width - 1, kJobTextureRow, RunTextureRowJob, globals, nullptr,
                      globals->currentRow, target);
  RunBandJobs(&globals->bandJobs);
}

bool RunTextureRowJob(BandJob* job) {
  // Returns false for a null job or any other job code, so it does not act on jobs that are not
  // texture rows.
  if (job == nullptr || job->code != kJobTextureRow) return false;
  RenderTextureRowSpan(job, static_cast<PluginGlobals*>(job->owner));
  return true;
}

void RenderTextureRowSpan(BandJob* job, PluginGlobals* globals) {
  const ParameterBlock* block = GetParameterBlock(globals);
  const WorkBlock* work = GetWorkBlock(globals);
  const FilterRecord* record = globals->filterRecord;
  if (block == nullptr || work == nullptr || record == nullptr || record->inData == nullptr ||
      record->outData == nullptr) {
    *globals->result = kResultOutOfMemory;
    return;
  }
  const TextureSettings settings = ReadTextureSettings(*block);
  const TextureLayering layering = ComputeTextureLayering(settings);
  const int32_t row = globals->currentRow;
  const int32_t zoomScale = ZoomScaleFromParameter(globals);
  // A reduction below 1 only comes from a foreign parameter source; it would
  // divide by zero below.
  const int32_t k = std::max(block->slots[Slot::previewReduction], 1);
  // Reduced pixels are scaled back to full-size coordinates. For example, zoomScale 1000 and
  // reduction 2 give m = 2.0, and panX 300 becomes 150 reduced pixels, so column 10 samples x =
  // (10 + 150) × 2 = 320.
  const float m = static_cast<float>(zoomScale * 0.001 * k);
  const int64_t panX = block->slots[Slot::panX] / k;
  const int64_t panY = block->slots[Slot::panY] / k;
  const float y = static_cast<float>(row + panY) * m;

  CellSortCache caches[3];
  // The three cell caches start empty in each job and carry across its spans; being local, they
  // are never shared between bands.
  for (CellSortCache& cache : caches) MarkCellSortCacheEmpty(&cache);
  // Prepared once per job rather than once per pixel, as CompositeEffectPixel does.
  const CompositeRow composite = PrepareCompositeRow(row, globals);
  // A span of pixels at a time.
  for (int32_t i = job->first; i <= job->last; i += kTextureSpan) {
    // Computed in 64 bits so a last column near the int32 limit cannot overflow. The final span
    // may be shorter than kTextureSpan.
    const int32_t count = std::min<int64_t>(int64_t{job->last} - i + 1, kTextureSpan);
    float x[kTextureSpan];
    for (int32_t n = 0; n < count; ++n) x[n] = static_cast<float>(i + n + panX) * m;
    UnitRgba colours[kTextureSpan];
    ComputeTextureColours(globals->textureScalars, work->textureTables, layering, count, x, y, caches, colours);
    for (int32_t n = 0; n < count; ++n) CompositeRowPixel(composite, i + n, &colours[n]);
  }
}

CompositeRow PrepareCompositeRow(int32_t y, PluginGlobals* globals) {
  const ParameterBlock* block = GetParameterBlock(globals);
  WorkBlock* work = GetWorkBlock(globals);
  if (globals->filterRecord == nullptr || block == nullptr || work == nullptr) {
    CompositeRow none{};
    // Missing state yields a row marked PixelPath::None instead of one built from null pointers.
    none.path = PixelPath::None;
    return none;
  }
  const CompositeSource source{globals->filterRecord,    block->slots[Slot::renderTarget],
                               block->slots[Slot::glue], work->renderTargetImage,
                               work->triangleRamp,       GetSelectionMaskView(globals)};
  return PrepareCompositeRow(y, source);
}

void CompositeEffectPixel(int32_t x, int32_t y, UnitRgba* colour, PluginGlobals* globals) {
  // Builds a whole composite row for a single pixel, so row loops call PrepareCompositeRow and
  // CompositeRowPixel directly instead.
  const CompositeRow row = PrepareCompositeRow(y, globals);
  CompositeRowPixel(row, x, colour);
}

void PutEffectPixel(int32_t x, int32_t y, UnitRgba* colour, PluginGlobals* globals) {
  CompositeEffectPixel(x, y, colour, globals);
}
