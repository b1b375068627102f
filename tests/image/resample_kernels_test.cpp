/*
 * Checks the resampling kernel tables and the filtered reads that use them. Each table is indexed
 * tap * kKernelPhases + phase, with 11-bit, 15-bit and float weights side by side. The tests
 * require each phase's taps to sum exactly to one in their fixed point, so that flat levels pass
 * through unchanged. The filtered-read tests build small images with MakeImage and fill them with
 * flat colours, a single bright pixel, red edges or a pattern copied across a tile boundary. They
 * compare SampleFiltered results with values derived from the weights of SharedKernelTables. The
 * last test feeds NaN, huge coordinates, a missing level, a wrong type and a buffer without
 * tables.
 */
#include "image/resample_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "image_test_support.h"

namespace {

// 2048 is one in 11-bit fixed point and 32768 is one in 15-bit. A phase whose taps hit these sums
// exactly has unit gain, so a flat input comes out unchanged, which the flat-level tests rely on.
void ExpectExactPhaseSums(const ResampleKernelTables& t) {
  for (int p = 0; p < kKernelPhases; ++p) {
    int32_t s11 = 0, s15 = 0;
    float sf = 0.0f;
    for (int k = 0; k < kKernelTaps; ++k) {
      s11 += t.weights11[k * kKernelPhases + p];
      s15 += t.weights15[k * kKernelPhases + p];
      sf += t.floatWeights[k * kKernelPhases + p];
      // The copy must equal the float table bit for bit at every entry.
      EXPECT_EQ(t.floatWeights[k * kKernelPhases + p], t.floatWeightsCopy[k * kKernelPhases + p]);
    }
    EXPECT_EQ(s11, 2048) << p;
    EXPECT_EQ(s15, 32768) << p;
    EXPECT_NEAR(sf, 1.0f, 1e-6f) << p;
  }
}

TEST(ResampleKernels, LanczosPhasesSumExactly) {
  auto t = std::make_unique<ResampleKernelTables>();
  BuildLanczosKernelTables(t.get());
  ExpectExactPhaseSums(*t);
  // Phase 64 is the pixel-centre phase. The middle tap (k = 2) carries most of the weight and the
  // outer taps are negative, checked to four places.
  const float expected[5] = {-0.0135f, 0.1164f, 0.8485f, 0.0562f, -0.0077f};
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(t->floatWeights[k * 128 + 64], expected[k], 1e-4f) << k;
  // At phase 0 the first tap is zero in all three tables.
  EXPECT_EQ(t->floatWeights[0], 0.0f);
  EXPECT_EQ(t->weights11[0], 0);
  EXPECT_EQ(t->weights15[0], 0);
  // The largest sum of absolute weights over all phases caps how far a read can overshoot its
  // input: 2440 / 2048 and 39000 / 32768 are both about 1.19.
  int32_t worst11 = 0, worst15 = 0;
  for (int p = 0; p < 128; ++p) {
    int32_t a11 = 0, a15 = 0;
    for (int k = 0; k < 5; ++k) {
      a11 += std::abs(t->weights11[k * 128 + p]);
      a15 += std::abs(t->weights15[k * 128 + p]);
    }
    worst11 = std::max(worst11, a11);
    worst15 = std::max(worst15, a15);
  }
  EXPECT_LE(worst11, 2440);
  EXPECT_LE(worst15, 39000);
}

TEST(ResampleKernels, GaussianAndSelection) {
  auto t = std::make_unique<ResampleKernelTables>();
  // Kind 1 gives weights that are nonnegative at phase 64 and still sum exactly per phase.
  SelectKernelTables(t.get(), 1);
  ExpectExactPhaseSums(*t);
  for (int k = 0; k < 5; ++k) EXPECT_GE(t->floatWeights[k * 128 + 64], 0.0f);
  const float gaussian64 = t->floatWeights[2 * 128 + 64];
  SelectKernelTables(t.get(), 7);  // unknown kinds leave the tables
  EXPECT_EQ(t->floatWeights[2 * 128 + 64], gaussian64);
  // Kind 0 brings back the middle Lanczos weight 0.8485 seen in the first test, so selection
  // replaces the kind 1 tables.
  SelectKernelTables(t.get(), 0);
  EXPECT_NEAR(t->floatWeights[2 * 128 + 64], 0.8485f, 1e-4f);
}

TEST(ResampleKernels, BuildingTwiceGivesIdenticalTables) {
  auto a = std::make_unique<ResampleKernelTables>();
  auto b = std::make_unique<ResampleKernelTables>();
  BuildKernelTables(a.get());
  BuildKernelTables(b.get());
  // memcmp over the whole struct requires the build to give the same bytes every time.
  EXPECT_EQ(0, std::memcmp(a.get(), b.get(), sizeof(ResampleKernelTables)));
}

struct FlatCase {
  int32_t type;
  int32_t wrap;
};

// A flat level returns its value exactly, inside, at the edges and outside.
TEST(FilteredReads, FlatLevelsReturnTheirValueEverywhere) {
  const FlatCase cases[] = {{Rgba8, WrapModeClamp},    {Rgba8, WrapModeXY},     {Rgba8, WrapModeX},
                            {Rgba8, WrapModeNoLevels}, {Rgba16, WrapModeClamp}, {Rgba16, WrapModeXY},
                            {Grey8, WrapModeX},        {Grey8, WrapModeClamp}};
  // The positions cover half-pixel offsets, the first and last pixels, points far outside in one
  // or both axes, and 1e9, so each wrap mode's edge handling is reached.
  const float positions[][2] = {{-0.5f, -0.5f}, {0.0f, 0.0f},   {3.3f, 7.9f},   {18.7f, 9.0f},
                                {19.5f, 9.5f},  {40.0f, -0.2f}, {511.0f, 2.0f}, {1e9f, 1e9f}};
  for (const FlatCase& c : cases) {
    TestImage image;
    ASSERT_TRUE(MakeImage(&image, 20, 10, c.type, c.wrap));
    // v is 32768 for Rgba16 and 200 otherwise. v / 2 is 16384 or 100, and blue is 0, so all values
    // stay exact through the filter.
    const int32_t v = c.type == Rgba16 ? 32768 : 200;
    // Grey8 has one channel, so it is filled pixel by pixel rather than with FillChannels.
    if (c.type == Grey8) {
      for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 20; ++x) SetPixelGrey8(x, y, &image.buffer, 0, v);
    } else {
      FillChannels(&image.buffer, 0, v, v / 2, 0, v);
    }
    for (const auto& p : positions) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << " wrap " << c.wrap << " at " << p[0] << "," << p[1]);
      if (c.type == Grey8) {
        // Exact equality holds because each phase's integer taps sum to the full fixed-point one.
        EXPECT_EQ(SampleFilteredGrey8(&image.buffer, 0, p[0], p[1]), float(v));
        continue;
      }
      float r, g, b, a;
      SampleFiltered(&image.buffer, 0, p[0], p[1], &r, &g, &b, &a);
      EXPECT_EQ(r, float(v));
      EXPECT_EQ(g, float(v / 2));
      EXPECT_EQ(b, 0.0f);
      EXPECT_EQ(a, float(v));
    }
  }
}

TEST(FilteredReads, FloatFlatLevelIsNearlyExact) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 8, 8, RgbaFloat));
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) SetPixelRgbaFloat(x, y, &image.buffer, 0, 0.5f, 0.25f, 2.0f, 1.0f);
  float r, g, b, a;
  SampleFilteredRgbaFloat(&image.buffer, 0, 3.2f, -0.5f, &r, &g, &b, &a);
  // The float taps sum to one only within 1e-6, so the float read is checked with a tolerance.
  EXPECT_NEAR(r, 0.5f, 1e-6f);
  EXPECT_NEAR(b, 2.0f, 1e-6f);
}

// Pixel centres read at phase 64 and the tap of the centre pixel dominates.
TEST(FilteredReads, CentreReadWeighsThePixelByItsTap) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 16, 16, Grey8));
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) SetPixelGrey8(x, y, &image.buffer, 0, 0);
  // A single 255 pixel on black makes the read equal 255 times its own tap weights.
  SetPixelGrey8(7, 7, &image.buffer, 0, 255);
  const ResampleKernelTables* t = SharedKernelTables();
  const float centre = SampleFilteredGrey8(&image.buffer, 0, 7.0f, 7.0f);
  const int32_t w = t->weights11[2 * 128 + 64];
  // The read is separable: the horizontal and vertical tap 2 at phase 64 each give w, and the two
  // 11-bit passes divide by 2048 * 2048 = 4194304.
  EXPECT_EQ(centre, float(255 * w * w) / 4194304.0f);
  // Between pixels 6 and 7 (phase 0): pixel 7 takes tap 2 (xi = 7), so the value differs.
  const float boundary = SampleFilteredGrey8(&image.buffer, 0, 6.5f, 7.0f);
  // x = 6.5 falls at phase 0 across the columns while y = 7.0 stays at phase 64, so the horizontal
  // weight changes and the vertical one does not.
  EXPECT_EQ(boundary, float(255 * t->weights11[2 * 128 + 0] * w) / 4194304.0f);
}

TEST(FilteredReads, EdgeColumnsClampOrWrap) {
  TestImage clamp, wrap, wrapX;
  ASSERT_TRUE(MakeImage(&clamp, 8, 8, Rgba8, WrapModeClamp));
  ASSERT_TRUE(MakeImage(&wrap, 8, 8, Rgba8, WrapModeXY));
  ASSERT_TRUE(MakeImage(&wrapX, 8, 8, Rgba8, WrapModeX));
  for (TestImage* img : {&clamp, &wrap, &wrapX}) {
    FillChannels(&img->buffer, 0, 0, 0, 0, 0);
    for (int32_t y = 0; y < 8; ++y) {
      // Columns 6 and 7 and row 7 are red; every other pixel is zero in all channels.
      SetPixelRgba8(6, y, &img->buffer, 0, 255, 0, 0, 0);
      SetPixelRgba8(7, y, &img->buffer, 0, 255, 0, 0, 0);
    }
    for (int32_t x = 0; x < 8; ++x) SetPixelRgba8(x, 7, &img->buffer, 0, 255, 0, 0, 0);
  }
  float r, g, b, a;
  SampleFilteredRgba8(&clamp.buffer, 0, -0.5f, 3.0f, &r, &g, &b, &a);
  EXPECT_EQ(r, 0.0f);  // columns left of 0 repeat column 0
  SampleFilteredRgba8(&wrap.buffer, 0, -0.5f, 3.0f, &r, &g, &b, &a);
  EXPECT_GT(r, 50.0f);  // they are the last two columns
  // Rows clamp under WrapModeX: above row 0 repeats row 0 (no red from row 7).
  SampleFilteredRgba8(&wrapX.buffer, 0, 3.0f, -0.5f, &r, &g, &b, &a);
  EXPECT_EQ(r, 0.0f);
  SampleFilteredRgba8(&wrap.buffer, 0, 3.0f, -0.5f, &r, &g, &b, &a);
  EXPECT_GT(r, 50.0f);
}

TEST(FilteredReads, BlockAcrossTileBoundaryMatchesOneTile) {
  TestImage wide, narrow;
  // 1030 columns span more than one 512-column tile. The 20 x 12 pattern copied to columns
  // 501..520 straddles the tile boundary between columns 511 and 512, and the probes at 510.7 to
  // 512 pull taps from both tiles.
  ASSERT_TRUE(MakeImage(&wide, 1030, 12, Rgba16));
  ASSERT_TRUE(MakeImage(&narrow, 20, 12, Rgba16));
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 20; ++x) {
      // v stays in 0..32768, so 32768 - v is never negative.
      const int32_t v = (x * 977 + y * 3011) % 32769;
      SetPixelRgba16(x, y, &narrow.buffer, 0, v, 32768 - v, v / 2, 32768);
      SetPixelRgba16(x + 501, y, &wide.buffer, 0, v, 32768 - v, v / 2, 32768);
    }
  const float xs[] = {10.0f, 10.3f, 9.7f, 11.0f};
  for (float x : xs) {
    float r1, g1, b1, a1, r2, g2, b2, a2;
    SampleFilteredRgba16(&narrow.buffer, 0, x, 5.4f, &r1, &g1, &b1, &a1);
    SampleFilteredRgba16(&wide.buffer, 0, x + 501.0f, 5.4f, &r2, &g2, &b2, &a2);
    // The two reads must match exactly, not within a tolerance.
    EXPECT_EQ(r1, r2) << x;
    EXPECT_EQ(g1, g2) << x;
    EXPECT_EQ(b1, b2) << x;
    EXPECT_EQ(a1, a2) << x;
  }
}

// Full-range 16-bit data under only the positive taps: the column sums pass the
// int32 range, and the read must still give the exact fixed-point result.
TEST(FilteredReads, SixteenBitSumsDoNotOverflow) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 16, 16, Rgba16));
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) {
      const bool positiveTap = x >= 6 && x <= 8;  // taps 3, 2, 1 of a read centred on x = 7
      SetPixelRgba16(x, y, &image.buffer, 0, positiveTap ? 65535 : 0, 32768, 0, 65535);
    }
  const int32_t* w = SharedKernelTables()->weights15;
  // Only taps 1, 2 and 3 cover the 65535 columns 6..8 at phase 64, so their 15-bit sum times 65535
  // is the red row sum.
  const int64_t positive = int64_t(w[1 * 128 + 64]) + w[2 * 128 + 64] + w[3 * 128 + 64];
  // Checks that the data really passes INT32_MAX, so the test cannot pass without reaching the
  // overflow case.
  ASSERT_GT(positive * 65535, int64_t(INT32_MAX));
  // The horizontal pass divides by 32768 with integer truncation. Every row is the same, so the
  // vertical pass multiplies by the 32768 its taps sum to, and the read's final 1 / 32768 scale
  // gives r.
  const int64_t rowSum = 65535 * positive / 32768;
  float r, g, b, a;
  SampleFilteredRgba16(&image.buffer, 0, 7.0f, 7.0f, &r, &g, &b, &a);
  EXPECT_EQ(r, float(rowSum * 32768) * (1.0f / 32768.0f));
  EXPECT_GT(r, 65535.0f);  // the kernel overshoots at the hard edges; callers clamp
  // Green is flat at 32768 and passes through exactly.
  EXPECT_EQ(g, 32768.0f);
  EXPECT_EQ(a, 65535.0f);
}

TEST(FilteredReads, BadCoordinatesAndBuffersGiveSafeResults) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 8, 8, Rgba8, WrapModeXY));
  FillChannels(&image.buffer, 0, 10, 20, 30, 40);
  // NaN in either coordinate must zero all four channels. They start at 1, so a sum of 0 shows
  // that each one was written.
  const float bad[][2] = {{NAN, 1.0f}, {1.0f, NAN}};
  for (const auto& p : bad) {
    float r = 1, g = 1, b = 1, a = 1;
    SampleFilteredRgba8(&image.buffer, 0, p[0], p[1], &r, &g, &b, &a);
    EXPECT_EQ(r + g + b + a, 0.0f);
  }
  // The image is flat, so whichever pixel a far, infinite or beyond-int32 coordinate lands on, the
  // read must give the fill values 10 and 40.
  const float far[][2] = {{-7.3f, -100.0f}, {-1e30f, 3.0f}, {INFINITY, -INFINITY}, {2147483648.0f, 1.0f}};
  for (const auto& p : far) {
    float r, g, b, a;
    SampleFilteredRgba8(&image.buffer, 0, p[0], p[1], &r, &g, &b, &a);
    EXPECT_EQ(r, 10.0f);
    EXPECT_EQ(a, 40.0f);
  }
  float r, g, b, a;
  SampleFilteredRgba8(&image.buffer, 9, 1.0f, 1.0f, &r, &g, &b, &a);  // no such level
  EXPECT_EQ(r, 0.0f);
  SampleFilteredRgba16(&image.buffer, 0, 1.0f, 1.0f, &r, &g, &b, &a);  // wrong type
  EXPECT_EQ(r, 0.0f);
  // A copy with a null kernelTables pointer must read 0 rather than filter.
  ImageBuffer noTable = image.buffer;
  noTable.kernelTables = nullptr;
  SampleFilteredRgba8(&noTable, 0, 1.0f, 1.0f, &r, &g, &b, &a);
  EXPECT_EQ(r, 0.0f);
}

}  // namespace
