/*
 * Tests trilinear sampling across mip levels and the small conversion helpers used by the
 * samplers. The trilinear tests check three things: a zero fraction reduces to one filtered read
 * at a clamped level, a nonzero fraction blends linearly toward the next level, and flat images of
 * each pixel type return their fill value. The conversion tests pin down rounding and clamping
 * with worked inputs, including NaN and infinity.
 */
#include "image/image_sampling.h"

#include <gtest/gtest.h>

#include <cmath>

#include "image/mip_levels.h"
#include "image/resample_kernels.h"
#include "image_test_support.h"

namespace {

// The levels are rebuilt after the fill so that every level holds data for the trilinear reads.
void FillGradient(ImageBuffer* b) {
  for (int32_t y = 0; y < b->levelHeight[0]; ++y)
    for (int32_t x = 0; x < b->levelWidth[0]; ++x) SetPixelRgba8(x, y, b, 0, x * 7 % 256, y * 5 % 256, 9, 255);
  RebuildAllMipLevels(b);
}

TEST(TrilinearReads, FractionZeroIsOneFilteredRead) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 32, 32, Rgba8));
  FillGradient(&image.buffer);
  struct Case {
    int32_t level, readLevel;
  };
  // The requested level is clamped to 0 through one below the last level (5 here), so level 5 and
  // level 9 both read level 4, and -3 reads level 0.
  const Case cases[] = {{0, 0}, {2, 2}, {-3, 0}, {5, 4}, {9, 4}};  // last level is 5
  for (const Case& c : cases) {
    float r, g, b, a, fr, fg, fb, fa;
    SampleTrilinear(&image.buffer, c.level, 0.0f, 0.3f, 0.6f, &r, &g, &b, &a);
    const int32_t w = image.buffer.sampleWidth[c.readLevel], h = image.buffer.sampleHeight[c.readLevel];
    // The texel coordinate is the unit coordinate times the level's sample size, less 0.5; the
    // float and double steps copy the sampler's own arithmetic so exact equality holds. At level
    // 0, for example, 32 × 0.3 − 0.5 ≈ 9.1.
    SampleFilteredRgba8(&image.buffer, c.readLevel, float(double(float(w) * 0.3f) - 0.5),
                        float(double(float(h) * 0.6f) - 0.5), &fr, &fg, &fb, &fa);
    EXPECT_EQ(r, fr) << c.level;
    EXPECT_EQ(g, fg) << c.level;
  }
}

TEST(TrilinearReads, FractionBlendsTowardTheNextLevel) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 32, 32, Rgba8));
  FillGradient(&image.buffer);
  float lo[4], hi[4], mid[4];
  SampleTrilinearRgba8(&image.buffer, 1, 0.0f, 0.4f, 0.4f, &lo[0], &lo[1], &lo[2], &lo[3]);
  SampleTrilinearRgba8(&image.buffer, 2, 0.0f, 0.4f, 0.4f, &hi[0], &hi[1], &hi[2], &hi[3]);
  SampleTrilinearRgba8(&image.buffer, 1, 0.25f, 0.4f, 0.4f, &mid[0], &mid[1], &mid[2], &mid[3]);
  // Exact equality requires the blend to be computed as (hi − lo) × fraction + lo, in this order.
  for (int c = 0; c < 4; ++c) EXPECT_EQ(mid[c], (hi[c] - lo[c]) * 0.25f + lo[c]);
}

TEST(TrilinearReads, FlatImagesAndPixelTypes) {
  TestImage rgba8, grey8, grey16, rgb16, rgba16, rgbaF;
  ASSERT_TRUE(MakeImage(&rgba8, 20, 12, Rgba8));
  ASSERT_TRUE(MakeImage(&grey8, 20, 12, Grey8));
  ASSERT_TRUE(MakeImage(&grey16, 20, 12, Grey16));
  ASSERT_TRUE(MakeImage(&rgb16, 20, 12, Rgb16Signed));
  ASSERT_TRUE(MakeImage(&rgba16, 20, 12, Rgba16));
  ASSERT_TRUE(MakeImage(&rgbaF, 20, 12, RgbaFloat));
  FillChannels(&rgba8.buffer, 0, 51, 102, 204, 255);
  FillChannels(&rgba16.buffer, 0, 16384, 0, 32768, 32768);
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 20; ++x) {
      SetPixelGrey8(x, y, &grey8.buffer, 0, 100);
      SetPixelRgbaFloat(x, y, &rgbaF.buffer, 0, 0.5f, 0.5f, 0.5f, 1.0f);
    }
  for (TestImage* i : {&rgba8, &grey8, &rgba16, &rgbaF}) RebuildAllMipLevels(&i->buffer);
  UnitRgba u;
  SampleTrilinearUnit(&rgba8.buffer, 1, 0.5f, 0.9f, 0.1f, &u);
  // An Rgba8 unit read is the stored value times the buffer's inverseFullScale.
  EXPECT_EQ(u.r, 51.0f * rgba8.buffer.inverseFullScale);
  EXPECT_EQ(u.a, 255.0f * rgba8.buffer.inverseFullScale);
  float r, g, b, a;
  // A Grey8 read repeats the grey value in r, g and b and reports alpha as 255.
  SampleTrilinear(&grey8.buffer, 0, 0.3f, 0.5f, 0.5f, &r, &g, &b, &a);
  EXPECT_EQ(r, 100.0f);
  EXPECT_EQ(b, 100.0f);
  EXPECT_EQ(a, 255.0f);
  SampleTrilinearUnit(&grey8.buffer, 0, 0.0f, 0.5f, 0.5f, &u);
  EXPECT_FLOAT_EQ(u.a, 1.0f);
  SampleTrilinearUnit(&rgba16.buffer, 0, 0.7f, 0.0f, 1.0f, &u);
  // Rgba16 full scale is 32768 here: 16384 reads as 0.5 and 32768 as 1.0.
  EXPECT_EQ(u.r, 0.5f);
  EXPECT_EQ(u.b, 1.0f);
  SampleTrilinearUnit(&rgbaF.buffer, 0, 0.0f, 0.5f, 0.5f, &u);
  EXPECT_NEAR(u.r, 0.5f, 1e-6f);
  for (TestImage* i : {&grey16, &rgb16}) {
    // The outputs are seeded with 1 so the check proves each of them is overwritten with 0 for
    // these unfilled types.
    r = g = b = a = 1.0f;
    SampleTrilinear(&i->buffer, 0, 0.5f, 0.5f, 0.5f, &r, &g, &b, &a);
    EXPECT_EQ(r + g + b + a, 0.0f);
  }
}

TEST(SamplingConversions, FloatExponentAndBytes) {
  const float ex[] = {1.0f, 2.0f, 0.5f, 3.9f, 0.75f, 6.0f};
  const int32_t ee[] = {0, 1, -1, 1, -1, 2};
  // The expected values are the floor of log2: 3.9 gives 1 and 0.75 gives −1.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(GetFloatExponent(ex[i]), ee[i]) << ex[i];
  const float ux[] = {-0.1f, 0.5f, 1.0f, 2.0f, NAN, 1e30f};
  const int32_t ub[] = {0, 127, 255, 255, 0, 255};
  // 0.5 gives 127, so 0.5 × 255 = 127.5 is truncated; out-of-range values are clamped and NaN
  // gives 0.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ConvertUnitToByte(ux[i]), ub[i]) << ux[i];
  const float sx[] = {0.0f, 0.25f, 1.0f, 100000.0f, -5.0f, NAN, INFINITY};
  const int32_t sb[] = {0, 127, 255, 255, 0, 0, 255};
  // The square root comes first: sqrt(0.25) × 255 = 127.5, which gives 127. Negatives and NaN give
  // 0, and overflow and infinity give 255.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(ConvertFloatToByteSqrt(sx[i]), sb[i]) << sx[i];
}

TEST(SamplingConversions, LevelRectAndPixelCentres) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 100, 60, Rgba8));
  Rect r;
  LevelRect(&image.buffer, 0, &r);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.bottom, 60);
  EXPECT_EQ(r.right, 100);
  // A level past the last one, or a null buffer, yields an empty rectangle.
  LevelRect(&image.buffer, image.buffer.lastLevel + 1, &r);
  EXPECT_EQ(r.bottom | r.right, 0);
  LevelRect(nullptr, 0, &r);
  EXPECT_EQ(r.bottom | r.right, 0);
  float u, v;
  // The pixel centre is (x + 0.5) / size: (0.5)/4 = 0.125 and (3.5)/4 = 0.875.
  PixelCentreToUnit(0, 0, &u, &v, 4.0f, 4.0f);
  EXPECT_EQ(u, 0.125f);
  EXPECT_EQ(v, 0.125f);
  PixelCentreToUnit(3, 3, &u, &v, 4.0f, 4.0f);
  EXPECT_EQ(u, 0.875f);
}

}  // namespace
