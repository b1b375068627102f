// Every painting width the processor has gives the same bytes: rows of
// texture colours under each width, compared bit for bit with the four-lane
// painter and with points evaluated one by one.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "effect/cell_texture.h"
#include "effect/texture_render.h"

namespace {

// Chooses a painting width for the length of a scope, then the widest again.
struct PaintLanesScope {
  explicit PaintLanesScope(int32_t lanes) : chosen(SelectCellPaintLanes(lanes)) {}
  ~PaintLanesScope() { SelectCellPaintLanes(8); }
  int32_t chosen;
};

struct LaneCase {
  int32_t shape, merge, stripeKind, complexity, overlap, warping;
  float step;  // texture units per pixel: the length of runs in one cell
};

// Every shape, merge and stripe kind; runs from one point per cell (step
// 1.3) to whole spans in one cell (0.004); one, two and three layers.
const LaneCase kCases[] = {
    {1, 1, 1, 0, 75, 25, 0.004f},  {2, 2, 2, 30, 100, 60, 0.28f},  {3, 3, 3, 100, 0, 100, 0.05f},
    {4, 4, 4, 60, 50, 0, 1.3f},    {5, 1, 2, 100, 75, 25, 0.28f},  {6, 2, 3, 100, 90, 40, 0.11f},
    {7, 3, 4, 10, 75, 25, 0.023f}, {1, 4, 1, 100, 100, 100, 0.6f},
};

struct Texture {
  TextureScalars scalars;
  TextureLayering layering;
  std::unique_ptr<TextureTables> tables = std::make_unique<TextureTables>();
};

Texture MakeTexture(const LaneCase& c) {
  TextureSettings s{};
  s.overlap = c.overlap;
  s.stripes = 70;
  s.softness = 20;
  s.doublure = 20;
  s.warping = c.warping;
  s.color = 60;
  s.randomSeed = 517;
  s.hue = 20;
  s.complexity = c.complexity;
  s.merge = c.merge;
  s.stripeKind = c.stripeKind;
  s.shape = c.shape;
  Texture t;
  t.scalars = ComputeTextureScalars(s);
  t.layering = ComputeTextureLayering(s);
  BuildTextureTables(t.tables.get(), s);
  return t;
}

// A few rows of 150 pixels in spans of every kind: full, and short last ones.
std::vector<UnitRgba> RenderRows(const Texture& t, float step) {
  std::vector<UnitRgba> out;
  for (int32_t row = 0; row < 6; ++row) {
    CellSortCache caches[3];
    for (CellSortCache& cache : caches) MarkCellSortCacheEmpty(&cache);
    const float y = (row * 7 - 20) * step;
    for (int32_t first = 0; first < 150;) {
      const int32_t count = first == 0 ? kTextureSpan : (first < 100 ? 37 : 150 - first);
      float x[kTextureSpan];
      for (int32_t n = 0; n < count; ++n) x[n] = static_cast<float>(first + n - 60) * step;
      UnitRgba colours[kTextureSpan];
      ComputeTextureColours(t.scalars, *t.tables, t.layering, count, x, y, caches, colours);
      out.insert(out.end(), colours, colours + count);
      first += count;
    }
  }
  return out;
}

bool SameBytes(const std::vector<UnitRgba>& a, const std::vector<UnitRgba>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(UnitRgba)) == 0;
}

TEST(CellPaintLanes, FourLanesAreAlwaysThere) {
  PaintLanesScope scope(4);
  EXPECT_EQ(scope.chosen, 4);
  EXPECT_EQ(SelectCellPaintLanes(2), 4);
}

TEST(CellPaintLanes, EveryWidthGivesTheBytesOfTheFourLanePainter) {
  for (const LaneCase& c : kCases) {
    const Texture t = MakeTexture(c);
    std::vector<UnitRgba> narrow;
    {
      PaintLanesScope scope(4);
      narrow = RenderRows(t, c.step);
    }
    for (int32_t lanes : {8}) {
      PaintLanesScope scope(lanes);
      if (scope.chosen != lanes) continue;  // the processor has no such width
      EXPECT_TRUE(SameBytes(RenderRows(t, c.step), narrow)) << "shape " << c.shape << " lanes " << lanes;
    }
  }
}

TEST(CellPaintLanes, SpansGiveTheBytesOfPointsOneByOne) {
  for (const LaneCase& c : kCases) {
    const Texture t = MakeTexture(c);
    const std::vector<UnitRgba> spans = RenderRows(t, c.step);
    std::vector<UnitRgba> single;
    for (int32_t row = 0; row < 6; ++row) {
      for (int32_t i = 0; i < 150; ++i) {
        CellSortCache caches[3];
        for (CellSortCache& cache : caches) MarkCellSortCacheEmpty(&cache);
        single.push_back(ComputeTextureColour(t.scalars, *t.tables, t.layering, static_cast<float>(i - 60) * c.step,
                                              (row * 7 - 20) * c.step, caches));
      }
    }
    EXPECT_TRUE(SameBytes(spans, single)) << "shape " << c.shape;
  }
}

}  // namespace
