/*
 * Tests the sampling kit's routines one group at a time. It covers edge modes, bilinear reads in
 * pixel, fixed-point and unit coordinates, footprint normalisation and level choice, and
 * anisotropic reads. It also covers reads on a doubled grid, the level-reduction band, and small
 * log and coordinate helpers. Each test makes its own image with MakeImage and writes known
 * pixels, and any test that reads above level 0 calls RebuildAllMipLevels first. Flat images are
 * used where only the routing matters, since any mix of their pixels returns the fill.
 */
#include "image/image_sampling_kit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "image/mip_levels.h"
#include "image_test_support.h"

namespace {

TEST(SamplingKit, EdgeModes) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 8, 8, Rgba8));
  struct Case {
    int32_t mode;
    float u, v;
    int32_t transparent;
    float outU, outV;
  };
  // Wrapping maps -1 to 1 rather than 0, as WrapUnit below agrees. WrapU wraps u but clamps v to
  // 1, WrapUVKeep wraps both axes, and a NaN u clamps to 0.
  const Case cases[] = {
      {EdgeClamp, 1.0f, 0.5f, 0, 1.0f, 0.5f},        // u = 1 is inside
      {EdgeTransparent, 0.5f, 1.0f, 1, 0.5f, 1.0f},  // v = 1 is outside
      {EdgeClamp, -0.5f, 1.5f, 0, 0.0f, 1.0f},          {EdgeWrapU, -0.25f, 1.5f, 0, 0.75f, 1.0f},
      {EdgeWrapUV, -1.0f, 1.25f, 0, 1.0f, 0.25f},       {EdgeWrapUVKeep, 2.5f, -0.25f, 0, 0.5f, 0.75f},
      {EdgeBrickMirror, 0.25f, 1.25f, 0, 0.25f, 0.75f}, {EdgeClamp, NAN, 2.0f, 0, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    float u = c.u, v = c.v, level = 0.0f;
    EXPECT_EQ(ApplyEdgeMode(&u, &v, &level, c.mode, &image.buffer), c.transparent) << c.mode;
    EXPECT_FLOAT_EQ(u, c.outU) << c.mode;
    EXPECT_FLOAT_EQ(v, c.outV) << c.mode;
  }
  float u = 1.5f, v = 0.5f, level = 1.0f;
  ApplyEdgeMode(&u, &v, &level, EdgeClampAndBlur, &image.buffer);
  // The last level of an 8 x 8 image is 3, and u = 1.5 is half a unit outside, so the level moves
  // half way from 1 to 3, giving 2.
  EXPECT_FLOAT_EQ(level, 1.0f + (3.0f - 1.0f) * 0.5f);
  EXPECT_EQ(WrapUnit(-1.0f), 1.0f);
  EXPECT_EQ(WrapUnit(-0.25f), 0.75f);
}

TEST(SamplingKit, BilinearFamilyOnARamp) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 4, 4, Rgba8));
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) SetPixelRgba8(x, y, &image.buffer, 0, x * 100 % 256, y * 80, 0, 255);
  RebuildAllMipLevels(&image.buffer);
  int32_t out[4];
  // Half way between columns 0 and 1 red is 50, and at row 1.25 green is 80 + 0.25 * 80 = 100.
  SampleBilinear(0.5f, 1.25f, &image.buffer, 0, out);
  EXPECT_EQ(out[0], 50);
  EXPECT_EQ(out[1], 100);
  // The fixed-point form uses 15 fractional bits: 16384 / 32768 = 0.5 and 40960 / 32768 = 1.25, so
  // it must match the float read.
  SampleBilinearFixed(16384, 40960, &image.buffer, 0, out);
  EXPECT_EQ(out[0], 50);
  EXPECT_EQ(out[1], 100);
  SampleBilinearUnit(0.25f, 0.25f, &image.buffer, 0, out);  // pixel coordinate (0.5, 0.5)
  EXPECT_EQ(out[0], 50);
  SampleBilinearTwoLevels(0, 0.0f, 0.25f, 0.25f, &image.buffer, out);
  EXPECT_EQ(out[0], 50);
  float f[4];
  SampleWithEdgeMode(0.9f, 0.1f, 0.0f, &image.buffer, EdgeClamp, f);
  EXPECT_EQ(f[0], 44.0f);  // pixel (3, 0): 300 & 255
  // This form returns channels scaled into 0..1.
  const UnitRgba w = SampleBilinearWrapped(0.25f, 0.25f, &image.buffer, 0);
  EXPECT_NEAR(w.r, 50.0f / 255.0f, 1e-6f);
  EXPECT_NEAR(w.a, 1.0f, 1e-6f);
}

TEST(SamplingKit, FloatBilinear) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 2, 2, RgbaFloat));
  SetPixelRgbaFloat(0, 0, &image.buffer, 0, 0, 0, 0, 0);
  SetPixelRgbaFloat(1, 0, &image.buffer, 0, 1, 1, 1, 1);
  SetPixelRgbaFloat(0, 1, &image.buffer, 0, 0, 0, 0, 0);
  SetPixelRgbaFloat(1, 1, &image.buffer, 0, 1, 1, 1, 1);
  float out[4];
  // Three quarters of the way from a 0 column to a 1 column gives 0.75.
  SampleBilinearRgbaFloat(0.75f, 0.5f, &image.buffer, 0, out);
  EXPECT_FLOAT_EQ(out[0], 0.75f);
}

TEST(SamplingKit, FootprintNormalisation) {
  struct Case {
    int32_t mode;
    float d[4];
    bool flagged;
    float folded[4];
  };
  // Every record starts flagged, so the false rows show normalisation clearing the flag for WrapUV
  // and WrapUVKeep. The wrap modes fold a derivative past 0.5 by one unit (0.75 to -0.25, -0.75 to
  // 0.25). WrapU folds only u, and WrapUVKeep leaves 0.75 unfolded.
  const Case cases[] = {
      {EdgeClamp, {0.6f, 0.0f, 0.0f, 0.1f}, true, {0.6f, 0.0f, 0.0f, 0.1f}},
      {EdgeWrapUV, {0.75f, -0.75f, 0.25f, 0.0f}, false, {-0.25f, 0.25f, 0.25f, 0.0f}},
      {EdgeWrapU, {0.75f, 0.75f, 0.0f, 0.0f}, true, {-0.25f, 0.75f, 0.0f, 0.0f}},
      {EdgeWrapUVKeep, {0.75f, 0.0f, 0.0f, 0.0f}, false, {0.75f, 0.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SampleFootprintRecord f{2.0f, 10.0f, 100.0f, c.mode, c.d[0], c.d[1], c.d[2], c.d[3], true};
    NormalizeSampleFootprint(&f);
    EXPECT_EQ(f.discontinuous, c.flagged) << c.mode;
    // The expected derivatives are the folded values times 20 for u and 200 for v, the products 2
    // * 10 and 2 * 100 of the record's first three fields.
    EXPECT_FLOAT_EQ(f.dudx, c.folded[0] * 20.0f) << c.mode;
    EXPECT_FLOAT_EQ(f.dvdx, c.folded[1] * 200.0f) << c.mode;
    EXPECT_FLOAT_EQ(f.dudy, c.folded[2] * 20.0f) << c.mode;
  }
}

TEST(SamplingKit, FootprintAndAnisotropicReadsOfAFlatImage) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 64, 64, Rgba8));
  FillChannels(&image.buffer, 0, 51, 102, 153, 255);
  RebuildAllMipLevels(&image.buffer);
  // FastLog2 is exact at powers of two.
  EXPECT_EQ(FootprintLevel(4.0f, 1.0f, 1.0f, 4.0f, &image.buffer), 2.0f);
  // Footprints below one texel give level 0, not a negative level.
  EXPECT_EQ(FootprintLevel(0.5f, 0.5f, 0.5f, 0.5f, &image.buffer), 0.0f);
  FootprintLevelCache cache{0, false};
  // A step of 0.0625 across the 64-wide image is 4 texels, so the read must fill the cache with
  // level 2.
  UnitRgba c = SampleFootprint(0.0625f, 0.0f, 0.0f, 0.0625f, 0.5f, 0.5f, NeighboursBoth, &image.buffer, &cache);
  EXPECT_TRUE(cache.valid);
  EXPECT_EQ(cache.level, 2);  // 4 texels
  EXPECT_FLOAT_EQ(c.g, 102.0f / 255.0f);
  const float probes[][4] = {{0.2f, 0.0f, 0.0f, 0.01f}, {0.01f, 0.0f, 0.0f, 0.01f}, {0.05f, 0.02f, 0.0f, 0.03f}};
  for (const auto& p : probes) {
    FootprintLevelCache fresh{0, false};
    // Each probe uses a fresh cache, so the level is chosen anew, and the flat image makes every
    // probe return the fill.
    c = SampleAnisotropic(p[0], p[1], p[2], p[3], 0.4f, 0.6f, NeighboursBoth, &image.buffer, 0.0f, &fresh);
    EXPECT_NEAR(c.r, 51.0f / 255.0f, 1e-5f);
    EXPECT_NEAR(c.a, 1.0f, 1e-5f);
  }
  cache = FootprintLevelCache{0, false};
  c = SampleFootprintFromNeighbours(0.5f, 0.5f, 0.52f, 0.5f, -1.0f, -1.0f, &image.buffer, &cache);
  EXPECT_FLOAT_EQ(c.b, 153.0f / 255.0f);
  cache = FootprintLevelCache{0, false};
  c = SampleAnisotropicFromNeighbours(0.5f, 0.5f, 0.6f, 0.5f, 0.5f, 0.51f, &image.buffer, 0.0f, &cache);
  EXPECT_NEAR(c.b, 153.0f / 255.0f, 1e-5f);
  cache = FootprintLevelCache{0, false};
  // 4 texels across, none down: s = (0 - 4) / 2 + 4 = 2.
  EXPECT_EQ(ChooseFootprintLevel(0.5625f, 0.5f, -1.0f, -1.0f, 0.5f, 0.5f, &image.buffer, 0.0f, &cache), 1);
  EXPECT_EQ(ComputeFootprintLevel(0.5625f, 0.5f, -1.0f, -1.0f, 0.5f, 0.5f, &image.buffer), 1.0f);
  // A negative first coordinate gives level 0.
  EXPECT_EQ(ComputeFootprintLevel(-1.0f, 0.5f, -1.0f, -1.0f, 0.5f, 0.5f, &image.buffer), 0.0f);
  // The flat fill comes back even with v outside 0..1.
  const UnitRgba t = SampleTrilinearWithEdgeMode(1, 0.5f, 1.5f, -0.5f, &image.buffer);
  EXPECT_NEAR(t.r, 51.0f / 255.0f, 1e-6f);
}

TEST(SamplingKit, DoubledReads) {
  TestImage image, grey;
  ASSERT_TRUE(MakeImage(&image, 2, 2, Rgba8));
  ASSERT_TRUE(MakeImage(&grey, 2, 2, Grey8));
  SetPixelRgba8(0, 0, &image.buffer, 0, 0, 0, 0, 0);
  SetPixelRgba8(1, 0, &image.buffer, 0, 100, 0, 0, 0);
  SetPixelRgba8(0, 1, &image.buffer, 0, 200, 0, 0, 0);
  SetPixelRgba8(1, 1, &image.buffer, 0, 40, 0, 0, 0);
  SetPixelGrey8(0, 0, &grey.buffer, 0, 10);
  SetPixelGrey8(1, 0, &grey.buffer, 0, 30);
  SetPixelGrey8(0, 1, &grey.buffer, 0, 50);
  SetPixelGrey8(1, 1, &grey.buffer, 0, 70);
  struct Case {
    int32_t a, b, plain, wrapped;
  };
  // (0, 0) reads pixel (0, 0), and (1, 0) averages pixels 0 and 1 of row 0 to 50. At (3, 0) the
  // plain read gives pixel 1 (100), while the wrapped read averages pixel 1 with pixel 0 (50). (1,
  // 1) and wrapped (3, 3) average all four pixels to (0 + 100 + 200 + 40) / 4 = 85.
  const Case cases[] = {{0, 0, 0, 0}, {1, 0, 50, 50}, {3, 0, 100, 50}, {1, 1, 85, 85}, {3, 3, 40, 85}};
  for (const Case& c : cases) {
    int32_t out[4];
    ReadDoubledRgba8(c.a, c.b, &image.buffer, 0, out);
    EXPECT_EQ(out[0], c.plain) << c.a << "," << c.b;
    ReadDoubledRgba8Wrapped(c.a, c.b, &image.buffer, 0, out);
    EXPECT_EQ(out[0], c.wrapped) << c.a << "," << c.b;
  }
  // The wrapped grey read at (3, 0) averages 30 and 10 to 20.
  EXPECT_EQ(ReadDoubledGrey8Wrapped(3, 0, &grey.buffer, 0), 20);
  int32_t out[4];
  ReadDoubledSmooth(1, 1, &image.buffer, 0, out);
  EXPECT_EQ(out[0], (0 + 100 + 200 + 40) / 4);
  ReadDoubledSmooth(0, 0, &image.buffer, 0, out);  // both even: 18 x 18 weights
  EXPECT_EQ(out[0], (0 * 17 * 17 + 100 * 17 + 200 * 17 + 40) / 324);
  // The grey 2 x 2 image at (1, 1) gives (10 + 30 + 50 + 70) / 4 = 40.
  EXPECT_EQ(ReadDoubledSmoothChannel(1, 1, &grey.buffer, 0), 40);
}

TEST(SamplingKit, ResampleReduceBandKeepsAFlatLevel) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 16, 16, Rgba16));
  FillChannels(&image.buffer, 0, 16384, 32768, 0, 32768);
  // The rect reaches past the 16 x 16 level on every side, and reducing it into level 1 must keep
  // the flat values within one step.
  ResampleReduceLevelRect(&image.buffer, 0, Rect{-4, -4, 100, 100});
  int32_t c[4];
  GetPixelRgba16(7, 7, &image.buffer, 1, &c[0], &c[1], &c[2], &c[3]);
  EXPECT_NEAR(c[0], 16384, 1);
  EXPECT_NEAR(c[1], 32768, 1);
  EXPECT_NEAR(c[3], 32768, 1);
}

TEST(SamplingKit, SmallRoutines) {
  const float lx[] = {0.5f, 1.0f, 2.0f, 4.0f, 1024.0f};
  const float ly[] = {0.0f, 0.0f, 1.0f, 2.0f, 10.0f};
  // FastLog2 is exact at these powers of two and gives 0 for 0.5.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(FastLog2(lx[i]), ly[i]) << lx[i];
  EXPECT_NEAR(FastLog2(3.0f), std::log2(3.0f), 0.02f);
  // Log2Small gives 0 for both -4 and 1.
  EXPECT_EQ(Log2Small(-4), 0.0f);
  EXPECT_EQ(Log2Small(1), 0.0f);
  EXPECT_EQ(Log2Small(16), 4.0f);
  EXPECT_NEAR(Log2Small(20), std::log2(20.0f), 1e-6f);
  EXPECT_NEAR(Log2Small(1000), std::log2(1000.0f), 1e-5f);
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 40, 20, Rgba8));
  // x = 40 equals the width, so it is one past the last column.
  EXPECT_TRUE(IsOutsideLevel(40, 0, &image.buffer, 0));
  EXPECT_FALSE(IsOutsideLevel(39, 19, &image.buffer, 0));
  float x, y;
  // Unit coordinates map to pixel centres: 0.5 * 40 - 0.5 = 19.5 and 0.25 * 20 - 0.5 = 4.5.
  UnitToPixel(&x, &y, 0.5f, 0.25f, 40.0f, 20.0f);
  EXPECT_EQ(x, 19.5f);
  EXPECT_EQ(y, 4.5f);
  float u = 1.0f, v = 1.0f;
  // For a 40 x 20 image, v is scaled by 20 / 40 while u stays 1.
  UnitToCentredAspect(&u, &v, &image.buffer);
  EXPECT_EQ(u, 1.0f);
  EXPECT_EQ(v, 0.5f);
  float cu, cv;
  PixelCentreToCentredAspect(0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &image.buffer, &u, &v, &cu, &cv);
  EXPECT_FLOAT_EQ(u, 3.0f / 80.0f);  // x' = (0 + 0.5) + 0.5
  EXPECT_FLOAT_EQ(cu, (u - 0.5f) * 2.0f);
}

}  // namespace
