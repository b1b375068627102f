/*
 * Checks the cell texture piece by piece and then as a whole. The pieces are the keyed sort that
 * orders the 25 candidate cells, the seven cell-shape measures, the stripe profile and the four
 * merge variants. The whole is EvaluateCellTexture and its four-point span form, run on tables
 * built from TextureSettings. Each texture test builds its scalars and tables through MakeTexture,
 * and every CellSortCache goes through MarkCellSortCacheEmpty before its first use. Many tests
 * compare a cache reused across points with one emptied for each point, so a stale or wrongly
 * reused sort order shows up as an exact colour mismatch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "effect/cell_texture.h"
#include "effect/texture_render.h"

namespace {

// Only the seed, colour, warping and overlap vary between tests; stripes, softness and doublure
// stay fixed so results change only where a test means them to.
TextureSettings Settings(int32_t seed, int32_t color = 50, int32_t warping = 25, int32_t overlap = 75) {
  TextureSettings s{};
  s.overlap = overlap;
  s.stripes = 70;
  s.softness = 20;
  s.doublure = 20;
  s.warping = warping;
  s.color = color;
  s.randomSeed = seed;
  return s;
}

// The tables are held through unique_ptr on the heap, so a Texture can be returned by value from
// MakeTexture.
struct Texture {
  TextureScalars scalars;
  std::unique_ptr<TextureTables> tables = std::make_unique<TextureTables>();
};

Texture MakeTexture(const TextureSettings& s) {
  Texture t;
  t.scalars = ComputeTextureScalars(s);
  BuildTextureTables(t.tables.get(), s);
  return t;
}

struct Sample {
  float point[2];
  float colour[3];
};

// The colour starts at -1 in each channel so an unwritten channel stands out. The point goes in
// through s.point, so any warp written back is kept in the returned Sample.
Sample Evaluate(const Texture& t, float x, float y, CellSortCache* cache, int merge = 0, int triangle = 0,
                int smoothing = 0, int shape = 0) {
  Sample s{{x, y}, {-1, -1, -1}};
  EvaluateCellTexture(t.scalars, *t.tables, s.point, s.colour, merge, triangle, smoothing, shape, cache);
  return s;
}

// The last two arguments are inclusive bounds, so 0..2 sorts three keys. The order array is
// permuted alongside: keys {3, 1, 2} give order {1, 2, 0}, the original positions of 1, 2 and 3.
TEST(SortKeysWithIndex, SortsAndCarriesTheCompanion) {
  int32_t keys[] = {3, 1, 2};
  int32_t order[] = {0, 1, 2};
  SortKeysWithIndex(keys, order, 0, 2);
  EXPECT_EQ(keys[0], 1);
  EXPECT_EQ(keys[2], 3);
  EXPECT_EQ(order[0], 1);
  EXPECT_EQ(order[1], 2);
  EXPECT_EQ(order[2], 0);
}

TEST(SortKeysWithIndex, EqualKeysLeaveTheSchemesOrder) {
  // Three equal keys: the middle one is swapped to the end as pivot and
  // stays there, so the order is not the candidate order.
  int32_t keys[] = {7, 7, 7};
  int32_t order[] = {0, 1, 2};
  SortKeysWithIndex(keys, order, 0, 2);
  EXPECT_EQ(order[0], 0);
  EXPECT_EQ(order[1], 2);
  EXPECT_EQ(order[2], 1);
  // Two equal keys stay as they are.
  int32_t pair[] = {4, 4};
  int32_t pairOrder[] = {0, 1};
  SortKeysWithIndex(pair, pairOrder, 0, 1);
  EXPECT_EQ(pairOrder[0], 0);
  EXPECT_EQ(pairOrder[1], 1);
}

TEST(SortKeysWithIndex, TwentyFiveKeysWithRepeatsEndSortedAsAPermutation) {
  int32_t keys[25];
  int32_t order[25];
  for (int i = 0; i < 25; ++i) {
    // Keys are (i * 7) % 5 plus 0, 10 or 20, only 15 distinct values among 25 keys; i = 0 and i =
    // 15 both give 0, so repeats reach the equal-key path. The check then needs sorted keys and an
    // order that is a permutation pointing back at each key's original slot.
    keys[i] = (i * 7) % 5 + (i % 3) * 10;
    order[i] = i;
  }
  int32_t original[25];
  std::copy(keys, keys + 25, original);
  SortKeysWithIndex(keys, order, 0, 24);
  EXPECT_TRUE(std::is_sorted(keys, keys + 25));
  int32_t seen[25] = {};
  for (int i = 0; i < 25; ++i) {
    ++seen[order[i]];
    EXPECT_EQ(original[order[i]], keys[i]);
  }
  for (int i = 0; i < 25; ++i) EXPECT_EQ(seen[i], 1);
}

TEST(CellShapes, MeasuresFollowTheirFormulas) {
  // EXPECT_EQ needs exact float equality, so each expected value repeats the formula operation for
  // operation. With dx 0.3 and dy -0.4, the circle gives 0.25, the diamond 0.7 squared is 0.49,
  // and the octagon is max(0.5, 0.55) squared, 0.3025.
  const float dx = 0.3f, dy = -0.4f, ax = 0.3f, ay = 0.4f;
  const float octagon = std::max(ay * 0.5f + ax, ax * 0.5f + ay);
  const float tv = ((dy * dy + dx * dx) + ay) * 0.5f;
  const float fleuron = (dy * dy + dx * dx) - 2.0f * ax;
  const float point = ((ay * ax) * 3.0f + (ay + ax)) * 0.75f;
  const float expected[7] = {dy * dy + dx * dx, (ay + ax) * (ay + ax), ay * ay,      octagon * octagon,
                             tv * tv,           fleuron * fleuron,     point * point};
  for (int shape = 0; shape < 7; ++shape) EXPECT_EQ(MeasureCellShape(shape, dx, dy), expected[shape]) << shape;
  // An unknown shape acts as circles.
  EXPECT_EQ(MeasureCellShape(9, dx, dy), expected[0]);
}

TEST(StripeProfile, TriangleBranchesAndSmoothing) {
  // The arguments are the profile input, the triangle flag, then smoothing. The triangle form
  // gives 1 at 0, 3t - 1 in the middle (0.5 at 0.5) and 3 - 3t near 1 (0.3 at 0.9). The plain form
  // gives 1 - t at the points tried.
  EXPECT_EQ(ComputeStripeProfile(0.0f, 1, 0), 1.0f);
  // The single-precision 0.333333 takes the middle branch.
  EXPECT_EQ(ComputeStripeProfile(0.333333f, 1, 0), 3.0f * 0.333333f - 1.0f);
  EXPECT_EQ(ComputeStripeProfile(0.5f, 1, 0), 0.5f);
  EXPECT_EQ(ComputeStripeProfile(0.9f, 1, 0), 3.0f - 3.0f * 0.9f);
  EXPECT_EQ(ComputeStripeProfile(0.0f, 0, 0), 1.0f);
  EXPECT_EQ(ComputeStripeProfile(1.0f, 0, 0), 0.0f);
  EXPECT_EQ(ComputeStripeProfile(0.5f, 0, 0), 0.5f);
  // Smoothing a profile of 0.5 keeps it; of 1 turns it to 0.
  EXPECT_EQ(ComputeStripeProfile(0.5f, 0, 1), 0.5f);
  EXPECT_EQ(ComputeStripeProfile(0.0f, 1, 1), 0.0f);
}

TEST(MergeLevel, FourHardLightVariants) {
  // Each variant is tried with b at 0.2 and at 0.8, one on each side of one half, and the expected
  // formulas differ between the two; c stays 0.25 throughout.
  struct Case {
    int merge;
    float b, c, expected;
  } cases[] = {
      {0, 0.8f, 0.25f, ((1 - 0.8f) * 0.25f) * 2},
      {0, 0.2f, 0.25f, 1 - ((1 - (1 - 0.2f)) * (1 - 0.25f)) * 2},
      {1, 0.8f, 0.25f, ((1 - 0.25f) * (1 - 0.8f)) * 2},
      {1, 0.2f, 0.25f, 1 - ((1 - (1 - 0.25f)) * (1 - (1 - 0.2f))) * 2},
      {2, 0.2f, 0.25f, ((1 - 0.25f) * 0.2f) * 2},
      {2, 0.8f, 0.25f, 1 - ((1 - (1 - 0.25f)) * (1 - 0.8f)) * 2},
      {3, 0.2f, 0.25f, (0.25f * 0.2f) * 2},
      {3, 0.8f, 0.25f, 1 - ((1 - 0.25f) * (1 - 0.8f)) * 2},
  };
  for (const Case& c : cases) EXPECT_EQ(MergeCellLevel(c.merge, c.b, c.c), c.expected) << c.merge << " " << c.b;
}

// With warping 0 the point comes back unchanged, and the cell comes from truncation toward zero,
// not floor. So -0.75 lands in cell 0, while -1.25 and -3.5 land in cells -1 and -3.
TEST(CellTexture, WarpZeroLeavesThePointAndTruncationFindsCellZero) {
  const Texture t = MakeTexture(Settings(12, 50, 0));
  CellSortCache cache;
  MarkCellSortCacheEmpty(&cache);
  const Sample s = Evaluate(t, -0.75f, 0.5f, &cache);
  EXPECT_EQ(s.point[0], -0.75f);
  EXPECT_EQ(s.point[1], 0.5f);
  EXPECT_EQ(cache.cellX, 0);
  EXPECT_EQ(cache.cellY, 0);
  Evaluate(t, -1.25f, -3.5f, &cache);
  EXPECT_EQ(cache.cellX, -1);
  EXPECT_EQ(cache.cellY, -3);
}

// At warping 100, more than half of 20 points along a diagonal must move, yet x may shift by at
// most 1.1, so the displacement is both present and bounded.
TEST(CellTexture, WarpWritesTheDisplacedPointBack) {
  const Texture t = MakeTexture(Settings(12, 50, 100));
  CellSortCache cache;
  MarkCellSortCacheEmpty(&cache);
  int moved = 0;
  for (int i = 0; i < 20; ++i) {
    const Sample s = Evaluate(t, 0.37f * i, 0.21f * i, &cache);
    if (s.point[0] != 0.37f * i || s.point[1] != 0.21f * i) ++moved;
    EXPECT_LE(std::fabs(s.point[0] - 0.37f * i), 1.1f);
  }
  EXPECT_GT(moved, 10);
}

// x runs from 3.0 to about 5.6 in steps of 0.013, so the warm cache meets the same cell many times
// in a row and a new one now and then. Each result must match a cache emptied for that point, bit
// for bit.
TEST(CellTexture, CachedOrderGivesTheSameColourAsAFreshSort) {
  const Texture t = MakeTexture(Settings(33));
  CellSortCache warm;
  MarkCellSortCacheEmpty(&warm);
  for (int i = 0; i < 200; ++i) {
    const float x = 3.0f + i * 0.013f, y = 5.2f;
    CellSortCache fresh;
    MarkCellSortCacheEmpty(&fresh);
    const Sample a = Evaluate(t, x, y, &warm);
    const Sample b = Evaluate(t, x, y, &fresh);
    for (int c = 0; c < 3; ++c) ASSERT_EQ(a.colour[c], b.colour[c]) << i;
  }
}

TEST(CellTexture, NoCandidateInReachGivesBlack) {
  // All feature points on cell corners; with the point shape a cell centre
  // measures 1.72 to the nearest corner, beyond R^2 = 1 (overlap 0).
  Texture t = MakeTexture(Settings(0, 50, 0, 0));
  // Zeroing all 2048 lattice bytes puts every feature point on a cell corner. For the point shape,
  // the centre (0.5, 0.5) measures ((0.25 * 3) + 1) * 0.75 = 1.3125, which squared is about 1.72.
  for (int i = 0; i < 2048; ++i) t.tables->latticeBytes[i] = 0;
  CellSortCache cache;
  MarkCellSortCacheEmpty(&cache);
  const Sample s = Evaluate(t, 0.5f, 0.5f, &cache, 0, 0, 0, 6);
  EXPECT_EQ(s.colour[0], 0.0f);
  EXPECT_EQ(s.colour[1], 0.0f);
  EXPECT_EQ(s.colour[2], 0.0f);
}

// With corner points and no warp, (2, 3) sits exactly on a feature point, a measure of 0; the test
// asks only for finite colours within 0 to 1.
TEST(CellTexture, APointOnAFeaturePointPaintsItsCentre) {
  Texture t = MakeTexture(Settings(0, 50, 0));
  for (int i = 0; i < 2048; ++i) t.tables->latticeBytes[i] = 0;
  CellSortCache cache;
  MarkCellSortCacheEmpty(&cache);
  const Sample s = Evaluate(t, 2.0f, 3.0f, &cache);
  for (float c : s.colour) {
    EXPECT_TRUE(std::isfinite(c));
    EXPECT_GE(c, 0.0f);
    EXPECT_LE(c, 1.0f);
  }
}

TEST(CellTexture, ColorZeroMakesTheChannelsEqual) {
  const Texture t = MakeTexture(Settings(8, 0));
  CellSortCache cache;
  MarkCellSortCacheEmpty(&cache);
  for (int i = 0; i < 100; ++i) {
    // The bits of i cycle through every merge, both stripe kinds, both smoothing settings and all
    // seven shapes, so colour 0 must make the channels equal on each path, not only the default.
    const Sample s = Evaluate(t, i * 0.29f, i * 0.17f, &cache, i & 3, i & 1, (i >> 1) & 1, i % 7);
    EXPECT_EQ(s.colour[0], s.colour[1]);
    EXPECT_EQ(s.colour[1], s.colour[2]);
  }
}

// Textures from equal settings must agree exactly at every point. Seed 1235 must differ in at
// least one channel over the 300 points, showing that the seed reaches the tables.
TEST(CellTexture, EqualSettingsAndSeedGiveAnEqualTexture) {
  const Texture a = MakeTexture(Settings(1234));
  const Texture b = MakeTexture(Settings(1234));
  const Texture c = MakeTexture(Settings(1235));
  CellSortCache ca, cb, cc;
  MarkCellSortCacheEmpty(&ca);
  MarkCellSortCacheEmpty(&cb);
  MarkCellSortCacheEmpty(&cc);
  int differ = 0;
  for (int i = 0; i < 300; ++i) {
    const float x = i * 0.071f - 4, y = i * 0.033f + 1;
    const Sample sa = Evaluate(a, x, y, &ca), sb = Evaluate(b, x, y, &cb), sc = Evaluate(c, x, y, &cc);
    for (int k = 0; k < 3; ++k) {
      ASSERT_EQ(sa.colour[k], sb.colour[k]);
      if (sa.colour[k] != sc.colour[k]) ++differ;
    }
  }
  EXPECT_GT(differ, 0);
}

}  // namespace

// Four points evaluated together come out exactly as each does alone, in
// groups inside one cell and across cell borders, for every shape, merge and
// stripe kind.
TEST(CellTexture, FourPointsTogetherEqualEachAlone) {
  // The settings are seed 321, colour 60, warping 40 and overlap 90, so warp and overlap both take
  // part. Below, stripe carries the triangle flag in bit 0 and smoothing in bit 1.
  const Texture t = MakeTexture(Settings(321, 60, 40, 90));
  const float starts[][2] = {{0.1f, 0.2f}, {3.97f, 7.5f}, {-2.01f, 11.99f}, {100.25f, -40.6f}};
  for (int shape = 0; shape < 7; ++shape) {
    for (int merge = 0; merge < 4; ++merge) {
      for (int stripe = 0; stripe < 4; ++stripe) {
        for (const auto& start : starts) {
          for (float step : {0.01f, 0.37f}) {  // within one cell, and across borders
            float points[2][4], colours[3][4];
            for (int n = 0; n < 4; ++n) {
              points[0][n] = start[0] + step * n;
              points[1][n] = start[1] + step * n * 0.5f;
            }
            CellSortCache together;
            MarkCellSortCacheEmpty(&together);
            float* const channels[3] = {colours[0], colours[1], colours[2]};
            // The span form takes x and y as separate arrays of four and writes the warped points
            // back into them, which is why the points are compared after the colours.
            EvaluateCellTextureSpan(t.scalars, *t.tables, 4, points[0], points[1], channels, merge, stripe & 1,
                                    stripe >> 1, shape, &together);
            for (int n = 0; n < 4; ++n) {
              CellSortCache alone;
              MarkCellSortCacheEmpty(&alone);
              const Sample s = Evaluate(t, start[0] + step * n, start[1] + step * n * 0.5f, &alone, merge, stripe & 1,
                                        stripe >> 1, shape);
              for (int c = 0; c < 3; ++c) {
                ASSERT_EQ(colours[c][n], s.colour[c]) << "shape " << shape << " merge " << merge << " lane " << n;
              }
              ASSERT_EQ(points[0][n], s.point[0]);
              ASSERT_EQ(points[1][n], s.point[1]);
            }
          }
        }
      }
    }
  }
}

// Each centre cell's row of candidateOrders is its candidates' keys sorted
// by the exact scheme, also after the keys change.
TEST(CandidateOrders, AreEachCentreCellsSortedKeys) {
  const Texture t = MakeTexture(Settings(77));
  // Mirrors the table build. The 25 candidates of centre cell (cx, cy) span cx-2..cx+2 by
  // cy-2..cy+2, with k / 5 stepping x and k % 5 stepping y. Each is keyed by latticeKeys at 149 *
  // x + y, computed in unsigned arithmetic and masked to 2047, so negative and huge cells wrap
  // instead of overflowing.
  const auto expectSorted = [&](int32_t cx, int32_t cy) {
    int32_t keys[25], order[25];
    for (int32_t k = 0; k < 25; ++k) {
      const uint32_t hk = 149u * static_cast<uint32_t>(cx - 2 + k / 5) + static_cast<uint32_t>(cy - 2 + k % 5);
      keys[k] = t.tables->latticeKeys[hk & 2047u];
      order[k] = k;
    }
    SortKeysWithIndex(keys, order, 0, 24);
    const uint8_t* row =
        t.tables->candidateOrders[(149u * static_cast<uint32_t>(cx) + static_cast<uint32_t>(cy)) & 2047u];
    for (int32_t i = 0; i < 25; ++i) ASSERT_EQ(row[i], order[i]) << cx << ", " << cy << " at " << i;
  };
  // The cells include negative coordinates and 1073741824, where 149 * cx wraps in 32 bits.
  const int32_t cells[][2] = {{0, 0}, {5, -3}, {-7, 12}, {-1, -1}, {1073741824, -1073741824}, {13, 2047}};
  for (const auto& cell : cells) expectSorted(cell[0], cell[1]);
  // Reversing every key and rebuilding must refresh every row; a row left from the first build
  // would fail the second pass.
  for (int32_t& key : t.tables->latticeKeys) key = 2047 - key;
  BuildCandidateOrders(t.tables.get());
  for (const auto& cell : cells) expectSorted(cell[0], cell[1]);
}

// A cache that walks from centre cell to centre cell, near and far, in every
// direction, gives the colours of a cache filled afresh.
TEST(CellTexture, AWalkingCacheGivesTheColoursOfAFreshOne) {
  // Warping is 0, so each path point stays in the cell its coordinates name. The path steps one
  // cell each way and back, jumps several cells, crosses zero and reaches ±1e9. At each point the
  // walking cache must give the colours of a fresh one.
  const Texture t = MakeTexture(Settings(91, 60, 0));
  const float path[][2] = {{3.5f, 7.5f},  {4.5f, 7.5f},  {3.5f, 7.5f},   {3.5f, 8.5f},  {3.5f, 7.5f},
                           {7.5f, 11.5f}, {3.5f, 7.5f},  {8.5f, 7.5f},   {8.5f, 2.5f},  {10.5f, -0.5f},
                           {-0.5f, 0.5f}, {-1.5f, 0.5f}, {-1.5f, -2.5f}, {2.5f, -6.5f}, {1e9f, 3.5f},
                           {1e9f, 4.5f},  {-1e9f, 4.5f}, {6.5f, 3.5f},   {2.5f, 7.5f},  {6.5f, 3.5f}};
  for (int shape = 0; shape < 7; ++shape) {
    CellSortCache warm;
    MarkCellSortCacheEmpty(&warm);
    for (const auto& p : path) {
      CellSortCache fresh;
      MarkCellSortCacheEmpty(&fresh);
      const Sample a = Evaluate(t, p[0], p[1], &warm, 1, 0, 0, shape);
      const Sample b = Evaluate(t, p[0], p[1], &fresh, 1, 0, 0, shape);
      for (int c = 0; c < 3; ++c) ASSERT_EQ(a.colour[c], b.colour[c]) << p[0] << ", " << p[1];
    }
  }
}
