// Speed of the effect render on one thread: whole 8-bit RGB rows through the
// row renderer and the compositor (the filter run's path, one row buffer of
// the image's width), reported in megapixels per second; and the texture
// colours alone, a span of pixels at a time as the row renderer takes them.
#include <benchmark/benchmark.h>

#include <memory>

#include "params/effect_defaults.h"
#include "effect/cell_texture.h"
#include "effect/texture_render.h"
#include "tests/support/fake_render_host.h"

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

// A filter run over a kWidth x kHeight RGB image whose host buffers hold
// the row being rendered.
struct RowRun : FakeRenderHost {
  RowRun(int32_t complexity, int32_t zoom, int32_t overlap) {
    Set(plugInModeRGBColor, 8, 3, kWidth, kHeight, 0);
    WriteEffectDefaults(&block);
    block.slots[Slot::complexity] = complexity;
    block.slots[Slot::zoom] = zoom;
    block.slots[Slot::overlap] = overlap;
    for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<uint8_t>(i * 13 >> 3);
    SetUpRender();
  }
};

// Arguments: complexity, zoom, overlap.
void RenderWholeRows(benchmark::State& state) {
  RowRun run(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)),
             static_cast<int32_t>(state.range(2)));
  int32_t row = 0;
  for (auto _ : state) {
    run.RenderRow(row);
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

// The defaults, seed 0.
TextureSettings DefaultTextureSettings() {
  ParameterBlock block{};
  WriteEffectDefaults(&block);
  return ReadTextureSettings(block);
}

void RenderTextureColours(benchmark::State& state) {
  TextureSettings settings = DefaultTextureSettings();
  settings.complexity = static_cast<int32_t>(state.range(0));
  auto tables = std::make_unique<TextureTables>();
  BuildTextureTables(tables.get(), settings);
  const TextureScalars scalars = ComputeTextureScalars(settings);
  const TextureLayering layering = ComputeTextureLayering(settings);
  int32_t row = 0;
  for (auto _ : state) {
    CellSortCache caches[3];
    for (CellSortCache& cache : caches) MarkCellSortCacheEmpty(&cache);
    for (int32_t i = 0; i < kWidth; i += kTextureSpan) {
      float x[kTextureSpan];
      for (int32_t n = 0; n < kTextureSpan; ++n) x[n] = (i + n) * 0.025f;
      UnitRgba colours[kTextureSpan];
      ComputeTextureColours(scalars, *tables, layering, kTextureSpan, x, row * 0.025f, caches, colours);
      benchmark::DoNotOptimize(colours);
    }
    ++row;
  }
  state.SetItemsProcessed(state.iterations() * kWidth);
}
BENCHMARK(RenderTextureColours)->ArgName("complexity")->Arg(0)->Arg(100);

void SetUpTextureTables(benchmark::State& state) {
  TextureSettings settings = DefaultTextureSettings();
  auto tables = std::make_unique<TextureTables>();
  for (auto _ : state) {
    settings.randomSeed = (settings.randomSeed + 1) & 2047;
    BuildTextureTables(tables.get(), settings);
    benchmark::DoNotOptimize(tables->cellLevels[0]);
  }
}
BENCHMARK(SetUpTextureTables);

}  // namespace
