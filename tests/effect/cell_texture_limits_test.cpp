// The cell texture where its arithmetic has edges: measures of exactly 0 away
// from the feature point, and cells far from the origin with a fresh cache.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "effect/cell_texture.h"
#include "effect/texture_render.h"

namespace {

constexpr int32_t kFleurons = 5;

struct Texture {
  TextureScalars scalars;
  std::unique_ptr<TextureTables> tables = std::make_unique<TextureTables>();
};

// No warp; optionally every feature point on its cell's corner.
Texture MakeTexture(bool cornerPoints) {
  TextureSettings s{};
  s.overlap = 75;
  s.stripes = 70;
  s.softness = 20;
  s.doublure = 20;
  s.color = 50;
  s.randomSeed = 321;
  Texture t;
  t.scalars = ComputeTextureScalars(s);
  BuildTextureTables(t.tables.get(), s);
  if (cornerPoints) {
    for (int32_t& b : t.tables->latticeBytes) b = 0;
  }
  return t;
}

struct Colour {
  float c[3];
};

Colour Evaluate(const Texture& t, float x, float y, int32_t shape, int32_t merge, CellSortCache* cache) {
  float point[2] = {x, y};
  Colour colour{{-1, -1, -1}};
  EvaluateCellTexture(t.scalars, *t.tables, point, colour.c, merge, 0, 0, shape, cache);
  return colour;
}

TEST(CellTextureLimits, FleuronMeasureOfZeroAwayFromThePointPaintsTheCentre) {
  // With feature points on the corners, a diagonal neighbour at offset
  // (1, 1) measures ((1 + 1) - 2 * 1)^2 = 0 although it is not at the point.
  EXPECT_EQ(MeasureCellShape(kFleurons, 1.0f, 1.0f), 0.0f);
  EXPECT_EQ(MeasureCellShape(kFleurons, -1.0f, 1.0f), 0.0f);
  const Texture t = MakeTexture(true);
  const float points[][2] = {{3.0f, 4.0f}, {-2.0f, 7.0f}, {10.0f, -5.0f}};
  for (int32_t merge = 0; merge < 4; ++merge) {
    for (const auto& p : points) {
      CellSortCache cache;
      MarkCellSortCacheEmpty(&cache);
      const Colour colour = Evaluate(t, p[0], p[1], kFleurons, merge, &cache);
      for (float c : colour.c) {
        ASSERT_TRUE(std::isfinite(c)) << "merge " << merge << " at " << p[0] << ", " << p[1];
        EXPECT_GE(c, -1.0f);
        EXPECT_LE(c, 1.0f);
      }
    }
  }
}

TEST(CellTextureLimits, AnEmptyCacheIsEmptyWhateverCellItLastNamed) {
  const Texture t = MakeTexture(false);
  // Cells (-99999, -99999) and (0, 0); x in (-100000, -99999] truncates to
  // -99999.
  const float points[][2] = {{-99999.5f, -99999.25f}, {0.5f, 0.25f}};
  for (const auto& p : points) {
    const int32_t cell[2] = {static_cast<int32_t>(p[0]), static_cast<int32_t>(p[1])};
    for (int32_t shape = 0; shape < 7; ++shape) {
      // A cache whose stale contents name the very cell asked for.
      CellSortCache stale;
      std::memset(&stale, 0x7F, sizeof stale);
      stale.cellX = cell[0];
      stale.cellY = cell[1];
      MarkCellSortCacheEmpty(&stale);
      // A cache filled for a far-away cell first, so this point sorts afresh.
      CellSortCache warm;
      MarkCellSortCacheEmpty(&warm);
      Evaluate(t, 5000.5f, -3000.5f, shape, 0, &warm);
      const Colour a = Evaluate(t, p[0], p[1], shape, 0, &stale);
      const Colour b = Evaluate(t, p[0], p[1], shape, 0, &warm);
      EXPECT_EQ(stale.cellX, cell[0]);
      EXPECT_EQ(stale.cellY, cell[1]);
      for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(std::isfinite(a.c[k])) << shape;
        EXPECT_EQ(a.c[k], b.c[k]) << "shape " << shape << " channel " << k;
      }
    }
  }
}

}  // namespace
