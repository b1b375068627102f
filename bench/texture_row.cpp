// Per-pixel cost of the texture: one row of 1024 pixels at one and three
// layers (the cell sort cache is reset per row, as in the row renderer).
#include <benchmark/benchmark.h>

#include <memory>

#include "effect/cell_texture.h"
#include "effect/texture_render.h"

namespace {

void RenderTextureRow(benchmark::State& state) {
  TextureSettings settings{75, 70, 20, 20, 25, 50, 0, 20, static_cast<int32_t>(state.range(0)), 1, 1, 1};
  auto tables = std::make_unique<TextureTables>();
  BuildTextureTables(tables.get(), settings);
  const TextureScalars scalars = ComputeTextureScalars(settings);
  const TextureLayering layering = ComputeTextureLayering(settings);
  int32_t row = 0;
  for (auto _ : state) {
    CellSortCache caches[3];
    for (CellSortCache& cache : caches) MarkCellSortCacheEmpty(&cache);
    for (int32_t i = 0; i < 1024; ++i) {
      const UnitRgba c = ComputeTextureColour(scalars, *tables, layering, i * 0.025f, row * 0.025f, caches);
      benchmark::DoNotOptimize(c);
    }
    ++row;
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(RenderTextureRow)->Arg(0)->Arg(100);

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
