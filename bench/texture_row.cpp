// Speed of the effect render on one thread: whole 8-bit RGB rows through the
// row renderer and the compositor (the filter run's path, one row buffer of
// the image's width), reported in megapixels per second; and the texture
// colours alone, four pixels at a time as the row renderer takes them.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "sdk/band_jobs.h"
#include "sdk/host_buffers.h"
#include "params/effect_defaults.h"
#include "records/plugin_records.h"
#include "core/whole_image_render.h"
#include "effect/cell_texture.h"
#include "effect/texture_render.h"
#include "core/texture_rows.h"

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

// The records of a filter run over a kWidth x kHeight RGB image whose host
// buffers hold the row being rendered.
struct RowRun {
  std::unique_ptr<FilterRecord> record = std::make_unique<FilterRecord>();
  std::unique_ptr<ParameterBlock> block = std::make_unique<ParameterBlock>();
  std::unique_ptr<WorkBlock> work = std::make_unique<WorkBlock>();
  PluginGlobals globals{};
  int16_t result = 0;
  BandJob job{};
  std::vector<uint8_t> in, out;

  RowRun(int32_t complexity, int32_t zoom, int32_t overlap) {
    std::memset(block.get(), 0, sizeof(ParameterBlock));
    WriteEffectDefaults(block.get());
    block->slots[Slot::complexity] = complexity;
    block->slots[Slot::zoom] = zoom;
    block->slots[Slot::overlap] = overlap;
    block->slots[Slot::renderTarget] = 0;
    block->slots[Slot::previewReduction] = 1;
    FilterRecord& r = *record;
    r.imageMode = plugInModeRGBColor;
    r.depth = 8;
    r.planes = 3;
    r.inLoPlane = r.outLoPlane = 0;
    r.inHiPlane = r.outHiPlane = 2;
    r.inRowBytes = r.outRowBytes = kWidth * 3;
    in.resize(kWidth * 3);
    for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<uint8_t>(i * 13 >> 3);
    out.assign(kWidth * 3, 0);
    r.inData = in.data();
    r.outData = out.data();
    r.outRect = {0, 0, 1, kWidth};
    globals.result = &result;
    globals.filterRecord = record.get();
    globals.parameterBlock = block.get();
    globals.workBlock = work.get();
    globals.lastRow = kHeight - 1;
    globals.lastColumn = kWidth - 1;
    globals.workWidth = kWidth;
    globals.workHeight = kHeight;
    globals.bandJobs.buffer.data = &job;
    BuildLookupTables(&globals);
    SetUpTextureRender(&globals);
  }
  ~RowRun() { FreeHostBuffer(&globals.rowBuffer.data, &globals.rowBuffer.id, nullptr); }
};

// Arguments: complexity, zoom, overlap.
void RenderWholeRows(benchmark::State& state) {
  RowRun run(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)),
             static_cast<int32_t>(state.range(2)));
  int32_t row = 0;
  for (auto _ : state) {
    run.globals.currentRow = row;
    RenderCurrentRow(&run.globals);
    benchmark::DoNotOptimize(run.out.data());
    row = row + 1 == kHeight ? 0 : row + 1;
  }
  if (run.result != 0) state.SkipWithError("the render failed");
  state.counters["Mpx/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kWidth * 1e-6, benchmark::Counter::kIsRate);
}
BENCHMARK(RenderWholeRows)
    ->ArgNames({"complexity", "zoom", "overlap"})
    ->Args({0, 50, 75})  // the defaults
    ->Args({100, 50, 75})
    ->Args({100, 0, 100});

void RenderTextureColours(benchmark::State& state) {
  TextureSettings settings{75, 70, 20, 20, 25, 50, 0, 20, static_cast<int32_t>(state.range(0)), 1, 1, 1};
  auto tables = std::make_unique<TextureTables>();
  BuildTextureTables(tables.get(), settings);
  const TextureScalars scalars = ComputeTextureScalars(settings);
  const TextureLayering layering = ComputeTextureLayering(settings);
  int32_t row = 0;
  for (auto _ : state) {
    CellSortCache caches[3];
    for (CellSortCache& cache : caches) MarkCellSortCacheEmpty(&cache);
    for (int32_t i = 0; i < kWidth; i += 4) {
      const float x[4] = {i * 0.025f, (i + 1) * 0.025f, (i + 2) * 0.025f, (i + 3) * 0.025f};
      UnitRgba colours[4];
      ComputeTextureColours(scalars, *tables, layering, x, row * 0.025f, caches, colours);
      benchmark::DoNotOptimize(colours);
    }
    ++row;
  }
  state.SetItemsProcessed(state.iterations() * kWidth);
}
BENCHMARK(RenderTextureColours)->ArgName("complexity")->Arg(0)->Arg(100);

void SetUpTextureTables(benchmark::State& state) {
  TextureSettings settings{75, 70, 20, 20, 25, 50, 0, 20, 0, 1, 1, 1};
  auto tables = std::make_unique<TextureTables>();
  for (auto _ : state) {
    settings.randomSeed = (settings.randomSeed + 1) & 2047;
    BuildTextureTables(tables.get(), settings);
    benchmark::DoNotOptimize(tables->cellLevels[0]);
  }
}
BENCHMARK(SetUpTextureTables);

}  // namespace
