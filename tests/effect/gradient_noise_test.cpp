/*
 * Checks the noise tables and functions built from a seed: both permutations and their repeated
 * tails, the unit gradient table, the lattice draw and the improved gradient hash rule. It also
 * covers 2D and 3D improved noise, and the classic, value and tiled noise helpers. Tables come
 * from BuildLatticeTables, then InitGradientNoiseTables. Several tests trace a value by hand
 * through the same tables and compare it exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "effect/gradient_noise.h"
#include "effect/texture_render.h"

namespace {

// Builds the lattice tables before the gradient noise tables, both from the one seed.
std::unique_ptr<TextureTables> SeededTables(int32_t seed) {
  auto tables = std::make_unique<TextureTables>();
  BuildLatticeTables(tables.get(), seed);
  InitGradientNoiseTables(tables.get(), seed);
  return tables;
}

// Seed 0 gives a fixed table: its first six and last three entries are checked, all 256 entries
// are distinct, and the second half repeats the first so indices up to 511 need no wrap.
TEST(ImprovedPermutation, SeedZeroIsThePublishedPermutation) {
  auto t = SeededTables(0);
  const int32_t head[6] = {151, 160, 137, 91, 90, 15};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(t->improvedPermutation[i], head[i]);
  EXPECT_EQ(t->improvedPermutation[253], 61);
  EXPECT_EQ(t->improvedPermutation[254], 156);
  EXPECT_EQ(t->improvedPermutation[255], 180);
  std::set<int32_t> values(t->improvedPermutation, t->improvedPermutation + 256);
  EXPECT_EQ(values.size(), 256u);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(t->improvedPermutation[256 + i], t->improvedPermutation[i]);
}

// Seed 3 starts with 91, the entry at index 3 of the seed 0 table, and seeds 256 apart must give
// equal tables throughout.
TEST(ImprovedPermutation, RotatesWithTheSeedAndRepeatsEvery256) {
  auto t = std::make_unique<TextureTables>();
  BuildImprovedNoisePermutation(t.get(), 3);
  EXPECT_EQ(t->improvedPermutation[0], 91);
  auto u = std::make_unique<TextureTables>();
  BuildImprovedNoisePermutation(u.get(), 3 + 256);
  for (int i = 0; i < 512; ++i) EXPECT_EQ(t->improvedPermutation[i], u->improvedPermutation[i]);
}

TEST(ClassicTables, PermutationAndUnitGradientsRepeatPastTheirEnd) {
  auto t = SeededTables(77);
  std::set<int32_t> values(t->classicPermutation, t->classicPermutation + 256);
  EXPECT_EQ(values.size(), 256u);
  EXPECT_EQ(*values.begin(), 0);
  EXPECT_EQ(*values.rbegin(), 255);
  // The repeats run 258 entries past 256, so indices up to 513 read copies of the first entries.
  for (int i = 0; i < 258; ++i) {
    EXPECT_EQ(t->classicPermutation[256 + i], t->classicPermutation[i]);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(t->gradient3[256 + i][c], t->gradient3[i][c]);
  }
  for (int i = 0; i < 256; ++i) {
    const float* g = t->gradient3[i];
    EXPECT_NEAR(std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]), 1.0f, 1e-6f) << i;
  }
}

TEST(LatticeDraw, OddBytesArePositiveAndEvenNegative) {
  auto t = std::make_unique<TextureTables>();
  struct Case {
    int32_t byte;
    float draw;
  } cases[] = {{1, 1 / 256.0f}, {255, 255 / 256.0f}, {0, -1.0f}, {2, -254 / 256.0f}, {128, -0.5f}};
  for (const Case& c : cases) {
    t->latticeBytes[2047] = c.byte;
    EXPECT_EQ(DrawLattice(*t, 2047), c.draw) << c.byte;
    EXPECT_EQ(DrawLattice(*t, 2047 + 2048), c.draw) << c.byte;
  }
}

TEST(ImprovedGradient, HashesTwelveToFifteenFollowTheirOwnRule) {
  struct Case {
    int hash;
    float expected;  // at (x, y, z) = (1, 2, 3)
  } cases[] = {{0, 3}, {1, 1}, {2, -1}, {3, -3}, {5, 2}, {9, 1}, {12, 3}, {13, 1}, {14, -1}, {15, -5}};
  for (const Case& c : cases) {
    EXPECT_EQ(ComputeImprovedGrad3D(c.hash, 1, 2, 3), c.expected) << c.hash;
  }
  EXPECT_EQ(ComputeImprovedGrad2D(14, 1, 2), 2.0f);  // y and z, z = 0
}

TEST(ImprovedNoise2D, IsZeroAtIntegerPointsAndBounded) {
  auto t = SeededTables(9);
  for (int x = -3; x <= 3; ++x) {
    for (int y = -3; y <= 3; ++y) EXPECT_EQ(ComputeImprovedNoise2D(*t, float(x), float(y)), 0.0f);
  }
  for (int i = 0; i < 500; ++i) {
    const float v = ComputeImprovedNoise2D(*t, i * 0.173f - 40.0f, i * 0.091f - 20.0f);
    EXPECT_LE(std::fabs(v), 1.1f);
  }
}

TEST(ImprovedNoise2D, UsesFloorSoNegativeCoordinatesStayContinuous) {
  auto t = SeededTables(4);
  // Truncation would put both sides of 0 in one cell and break the field.
  for (float y : {0.3f, 0.71f, -0.45f}) {
    EXPECT_NEAR(ComputeImprovedNoise2D(*t, -1e-4f, y), ComputeImprovedNoise2D(*t, 1e-4f, y), 1e-3f);
  }
  // x = -0.25 lies in cell 255 with fraction 0.75.
  const int32_t* ip = t->improvedPermutation;
  // u and v are the nested fade polynomial, written exactly as used so the final EXPECT_EQ can
  // hold to the bit.
  const float fx = 0.75f, fy = 0.5f;
  const float u = ((fx * 6 - 15) * fx + 10) * (fx * fx * fx);
  const float v = ((fy * 6 - 15) * fy + 10) * (fy * fy * fy);
  // Cell 255 comes from floor(-0.25), and the x + 1 row reads entry 256, which the repeated half
  // makes equal to entry 0; the y cell, 0, is added as + 0.
  const int32_t a = ip[255] + 0, b = ip[256] + 0;
  const float g00 = ComputeImprovedGrad2D(ip[ip[a]] & 15, fx, fy);
  const float g10 = ComputeImprovedGrad2D(ip[ip[b]] & 15, fx - 1, fy);
  const float g01 = ComputeImprovedGrad2D(ip[ip[a + 1]] & 15, fx, fy - 1);
  const float g11 = ComputeImprovedGrad2D(ip[ip[b + 1]] & 15, fx - 1, fy - 1);
  const float top = (g10 - g00) * u + g00;
  const float bottom = (g11 - g01) * u + g01;
  EXPECT_EQ(ComputeImprovedNoise2D(*t, -0.25f, 0.5f), (bottom - top) * v + top);
}

TEST(ImprovedNoise3D, MatchesTheTwoDimensionalNoiseAtZeroDepth) {
  auto t = SeededTables(21);
  for (int i = 0; i < 50; ++i) {
    // At depth 0 the 3D noise must match the 2D noise exactly, and at an integer point it must be
    // 0.
    const float x = i * 0.37f - 5, y = i * 0.23f - 3;
    EXPECT_EQ(ComputeImprovedNoise3D(*t, x, y, 0), ComputeImprovedNoise2D(*t, x, y));
  }
  EXPECT_EQ(ComputeImprovedNoise3D(*t, 2, -7, 4), 0.0f);
}

TEST(FurtherNoise, LightTable) {
  auto t = SeededTables(5);
  const float origin[3] = {2, 3, -4};
  EXPECT_EQ(ComputeGradientNoise3D(*t, origin), 0.0f);
  const float p[3] = {0.3f, 1.7f, 2.2f};
  EXPECT_LE(std::fabs(ComputeGradientNoise3D(*t, p)), 1.0f);
  // ComputeTurbulence3D gives 0 for 0.5, and for 8 at least the plain noise magnitude divided by
  // 8.
  EXPECT_EQ(ComputeTurbulence3D(*t, p, 0.5f), 0.0f);
  EXPECT_GE(ComputeTurbulence3D(*t, p, 8.0f), std::fabs(ComputeGradientNoise3D(*t, p)) / 8.0f);

  // Value noise at a lattice point is the corner value; the smooth variant too.
  const int32_t* cp = t->classicPermutation;
  // The expected corner repeats the classic permutation lookup for lattice point (3, 6), with 4096
  // added to each coordinate before masking to 255.
  const float corner = t->latticeUnits[cp[cp[(4096 + 3) & 255] + ((4096 + 6) & 255)]];
  EXPECT_EQ(ComputeValueNoise2D(*t, 3, 6), corner);
  EXPECT_EQ(ComputeSmoothValueNoise2D(*t, 3, 6), corner);
  // At a cell centre the lattice value must lie in [0, 1).
  const float value = GetLatticeValue2D(*t, 3.5f, 6.5f);
  EXPECT_GE(value, 0.0f);
  EXPECT_LT(value, 1.0f);

  EXPECT_EQ(ComputeClassicNoise1DAtZero(), 0.0f);
  EXPECT_EQ(AbsF(-2.5f), 2.5f);
  EXPECT_EQ(Sum3F(1, 2, 3.5f), 6.5f);
}

TEST(TiledValueNoise, BlendsLatticeBytesOutOf127) {
  auto t = std::make_unique<TextureTables>();
  for (int i = 0; i < 2048; ++i) t->latticeBytes[i] = 128;
  // (128 * 127 >> 3) * 127 >> 5, less 16256.
  EXPECT_EQ(ComputeTiledValueNoise(0, 0, 1024, 1024, *t), ((((128 * 127) >> 3) * 127) >> 5) - 16256);
  for (int i = 0; i < 2048; ++i) t->latticeBytes[i] = i & 255;
  // Coordinates fold about 2048: 3000 and 1096 are the same point.
  EXPECT_EQ(ComputeTiledValueNoise(3000, 77, 512, 512, *t), ComputeTiledValueNoise(1096, 77, 512, 512, *t));
}

}  // namespace
