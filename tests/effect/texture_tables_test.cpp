/*
 * Tests for the texture tables and derived settings. LatticeSourceTable is a fixed table of 2048
 * entries. From it and the settings, BuildTextureTables fills the lattice keys, bytes and units,
 * the cell levels and the noise permutations and gradients. ComputeTextureScalars and
 * ComputeTextureLayering turn settings into the floats and flags the renderer uses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "effect/gradient_noise.h"
#include "effect/lattice_tables.h"
#include "effect/texture_render.h"
#include "tests/support/fake_render_host.h"

namespace {

// Default settings except for the seed and colour, with the tables built on the heap.
std::unique_ptr<TextureTables> TablesFor(int32_t seed, int32_t color = 50) {
  auto tables = std::make_unique<TextureTables>();
  TextureSettings s = DefaultTextureSettings();
  s.randomSeed = seed;
  s.color = color;
  BuildTextureTables(tables.get(), s);
  return tables;
}

TEST(LatticeSourceTable, KnownEntriesSitAtTheirPlaces) {
  const int16_t head[16] = {1317, 807, 1939, 1586, 314, 127, 1935, 1264, 1847, 969, 1075, 1400, 1616, 1864, 282, 1750};
  const int16_t tail[8] = {846, 557, 4, 1845, 955, 26, 391, 1023};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(LatticeSourceTable[i], head[i]) << i;
  for (int i = 0; i < 8; ++i) EXPECT_EQ(LatticeSourceTable[2040 + i], tail[i]) << i;
  EXPECT_EQ(LatticeSourceTable[100], 496);
  EXPECT_EQ(LatticeSourceTable[101], 1447);
}

// Entries stay within 0..2047, and the file pins 1345 distinct values, at most 5 repeats, and 11
// entries whose low byte is zero.
TEST(LatticeSourceTable, HasTheStatedSpread) {
  std::map<int, int> counts;
  int lowByteZero = 0;
  for (int i = 0; i < 2048; ++i) {
    ASSERT_GE(LatticeSourceTable[i], 0);
    ASSERT_LE(LatticeSourceTable[i], 2047);
    ++counts[LatticeSourceTable[i]];
    if ((LatticeSourceTable[i] & 255) == 0) ++lowByteZero;
  }
  int most = 0;
  for (const auto& entry : counts) most = std::max(most, entry.second);
  EXPECT_EQ(counts.size(), 1345u);
  EXPECT_EQ(most, 5);
  EXPECT_EQ(lowByteZero, 11);
}

TEST(TextureScalars, FollowTheLiteralConstants) {
  // The expected values repeat the code's literal arithmetic, so float equality is exact.
  const TextureScalars d = ComputeTextureScalars(DefaultTextureSettings());
  EXPECT_EQ(d.cellRadius, 1.75f);
  EXPECT_EQ(d.stripeScale, 0.7f);
  EXPECT_EQ(d.edgeSoftness, static_cast<float>(21 / 101.0));
  EXPECT_EQ(d.doublureFactor, static_cast<float>(0.2 * 0.66666666666 + 0.33333333333));
  EXPECT_EQ(d.doublureGain, static_cast<float>(1.0 / static_cast<double>(d.doublureFactor)));
  EXPECT_EQ(d.warpAmount, 0.25f);

  TextureSettings s = DefaultTextureSettings();
  s.doublure = 0;
  s.softness = 100;
  s.overlap = 100;
  const TextureScalars e = ComputeTextureScalars(s);
  // Doublure 0 gives factor 1/3 and gain 3, doublure 100 gives gain 1, and softness 100 gives an
  // edge of 1.
  EXPECT_EQ(e.doublureGain, 3.0f);
  EXPECT_EQ(e.edgeSoftness, 1.0f);
  EXPECT_EQ(e.cellRadius, 2.0f);
  s.doublure = 100;
  EXPECT_EQ(ComputeTextureScalars(s).doublureGain, 1.0f);
}

TEST(LatticeTables, KeysIgnoreTheSeedAndBytesFollowIt) {
  auto a = TablesFor(0);
  auto b = TablesFor(5);
  auto c = TablesFor(5 + 2048);
  int bytesDiffer = 0;
  for (int k = 0; k < 2048; ++k) {
    EXPECT_EQ(a->latticeKeys[k], LatticeSourceTable[k]);
    EXPECT_EQ(b->latticeKeys[k], LatticeSourceTable[k]);
    // The bytes depend on the seed only modulo 2048, so seeds 5 and 5 + 2048 agree. The units are
    // the bytes divided by 255.
    EXPECT_EQ(b->latticeBytes[k], c->latticeBytes[k]);
    EXPECT_GE(b->latticeBytes[k], 0);
    EXPECT_LE(b->latticeBytes[k], 255);
    EXPECT_EQ(b->latticeUnits[k], static_cast<float>(b->latticeBytes[k] * 0.003921568627451));
    if (a->latticeBytes[k] != b->latticeBytes[k]) ++bytesDiffer;
  }
  EXPECT_GT(bytesDiffer, 0);
}

TEST(LatticeTables, APositionKeepsACopyOnlyWhenALaterStepWritesIt) {
  for (int32_t seed : {0, 700, 2047}) {
    auto t = std::make_unique<TextureTables>();
    BuildLatticeTables(t.get(), seed);
    // lastWriter[p]: the last step k that copies onto p.
    std::vector<int> lastWriter(2048, -1);
    // Step k copies onto position LatticeSourceTable[(seed + k) & 2047]; later steps overwrite
    // earlier ones.
    for (int k = 0; k < 2048; ++k) lastWriter[LatticeSourceTable[(seed + k) & 2047]] = k;
    int untouched = 0;
    for (int p = 0; p < 2048; ++p) {
      // A position that is never written (-1), or last written at or before its own index, keeps
      // the low byte of its own source entry.
      if (lastWriter[p] <= p) {
        EXPECT_EQ(t->latticeBytes[p], LatticeSourceTable[p] & 255) << seed << " " << p;
        ++untouched;
      }
    }
    EXPECT_GT(untouched, 0);
  }
}

TEST(CellLevels, ColorZeroIsWhiteAndFullColorIsTheUnits) {
  auto grey = TablesFor(3, 0);
  auto full = TablesFor(3, 100);
  for (int i = 0; i < 2048; ++i) {
    EXPECT_EQ(grey->cellLevels[i], 1.0f);
    EXPECT_EQ(full->cellLevels[i], full->latticeUnits[i]);
  }
  auto half = TablesFor(3, 50);
  // The level is colour * unit + (1 - colour): color 0 gives 1, color 100 gives the unit, and
  // color 50 gives 0.5 * unit + 0.5.
  EXPECT_EQ(half->cellLevels[7], static_cast<float>(static_cast<double>(0.5f * half->latticeUnits[7]) + 0.5));
}

TEST(TextureTables, SeedChangesEveryTableButTheKeys) {
  auto a = TablesFor(10);
  auto b = TablesFor(11);
  bool classic = false, gradient = false, improved = false, levels = false;
  // Only the first 512 entries of the permutations and gradients are compared, but any difference
  // there is enough.
  for (int i = 0; i < 512; ++i) {
    classic |= a->classicPermutation[i] != b->classicPermutation[i];
    gradient |= a->gradient3[i][0] != b->gradient3[i][0];
    improved |= a->improvedPermutation[i] != b->improvedPermutation[i];
  }
  for (int i = 0; i < 2048; ++i) levels |= a->cellLevels[i] != b->cellLevels[i];
  EXPECT_TRUE(classic);
  EXPECT_TRUE(gradient);
  EXPECT_TRUE(improved);
  EXPECT_TRUE(levels);
}

TEST(TextureLayering, ComplexityGivesTheLayerWeights) {
  struct Case {
    int complexity;
    float w2, w3;
  } cases[] = {{0, 0, 0}, {25, 0.5f, 0}, {50, 1, 0}, {75, 1, 0.5f}, {100, 1, 1}, {-5, 0, 0}, {200, 1, 1}};
  for (const Case& c : cases) {
    TextureSettings s = DefaultTextureSettings();
    s.complexity = c.complexity;
    const TextureLayering l = ComputeTextureLayering(s);
    EXPECT_NEAR(l.weight2, c.w2, 1e-6) << c.complexity;
    EXPECT_NEAR(l.weight3, c.w3, 1e-6) << c.complexity;
  }
}

TEST(TextureLayering, StripeKindSplitsIntoTriangleAndSmoothingBits) {
  // Kind minus 1 splits into its low bit, the triangle flag, and its high bit, the smoothing flag;
  // kind 4 sets both.
  const int expected[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int kind = 1; kind <= 4; ++kind) {
    TextureSettings s = DefaultTextureSettings();
    s.stripeKind = kind;
    s.merge = 3;
    s.shape = 6;
    s.hue = 100;
    const TextureLayering l = ComputeTextureLayering(s);
    EXPECT_EQ(l.triangleFlag, expected[kind - 1][0]);
    EXPECT_EQ(l.smoothingFlag, expected[kind - 1][1]);
    // Merge 3 and shape 6 become the zero-based indices 2 and 5, and hue 100 becomes a shift of 1.
    EXPECT_EQ(l.mergeIndex, 2);
    EXPECT_EQ(l.shapeIndex, 5);
    EXPECT_EQ(l.hueShift, 1.0f);
  }
}

}  // namespace
