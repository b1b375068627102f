/*
 * Tests mip-level building and dirty-rectangle propagation. The checks cover flat images staying
 * flat, worked filter weights, each pixel type's clamping, the no-levels wrap mode, how a dirty
 * rectangle shrinks per level, and that propagating a dirty rectangle gives the same pixels as a
 * full rebuild. Images are normally made without an owner, so the level jobs run directly. The
 * last test attaches a PluginGlobals with a band-job array to check that the jobs are queued there
 * instead.
 */
#include "image/mip_levels.h"

#include <gtest/gtest.h>

#include <memory>

#include "sdk/band_jobs.h"
#include "records/plugin_records.h"
#include "image_test_support.h"

namespace {

TEST(MipLevels, FlatImagesKeepTheirColourAtEveryLevel) {
  struct Case {
    int32_t type;
    int32_t c[4];
  };
  // The odd sizes 37x23 force edge handling. A flat colour must come out unchanged at every level,
  // so the filter weights have to sum to exactly one after rounding.
  const Case cases[] = {{Rgba8, {200, 100, 50, 255}}, {Rgba16, {32768, 16384, 0, 32768}}};
  for (const Case& c : cases) {
    TestImage image;
    ASSERT_TRUE(MakeImage(&image, 37, 23, c.type));
    FillChannels(&image.buffer, 0, c.c[0], c.c[1], c.c[2], c.c[3]);
    RebuildAllMipLevels(&image.buffer);
    EXPECT_EQ(image.buffer.state, ImageStateLevelsRebuilt);
    for (int32_t n = 1; n <= image.buffer.lastLevel; ++n)
      for (int32_t y = 0; y < image.buffer.levelHeight[n]; ++y)
        for (int32_t x = 0; x < image.buffer.levelWidth[n]; ++x) {
          int32_t v[4];
          GetPixelChannels(x, y, &image.buffer, n, &v[0], &v[1], &v[2], &v[3]);
          for (int k = 0; k < 4; ++k) ASSERT_EQ(v[k], c.c[k]) << "level " << n;
        }
  }
}

TEST(MipLevels, TwoByTwoReducesToTheEqualMean) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 2, 2, Rgba8));
  SetPixelRgba8(0, 0, &image.buffer, 0, 0, 40, 100, 255);
  SetPixelRgba8(1, 0, &image.buffer, 0, 100, 40, 100, 255);
  SetPixelRgba8(0, 1, &image.buffer, 0, 200, 40, 100, 255);
  SetPixelRgba8(1, 1, &image.buffer, 0, 100, 40, 100, 255);
  RebuildAllMipLevels(&image.buffer);
  int32_t r, g, b, a;
  GetPixelRgba8(0, 0, &image.buffer, 1, &r, &g, &b, &a);
  // The single level-1 pixel is the plain mean: (0 + 100 + 200 + 100) / 4 = 100.
  EXPECT_EQ(r, 100);
  EXPECT_EQ(g, 40);
  EXPECT_EQ(a, 255);
}

TEST(MipLevels, ColumnImageReducesVerticallyOnly) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 1, 8, Grey8));
  for (int32_t y = 0; y < 8; ++y) SetPixelGrey8(0, y, &image.buffer, 0, y < 4 ? 0 : 200);
  RebuildAllMipLevels(&image.buffer);
  // A one-column image keeps width 1, so only rows are reduced.
  EXPECT_EQ(image.buffer.levelWidth[1], 1);
  EXPECT_EQ(GetPixelGrey8(0, 0, &image.buffer, 1), 0);
  EXPECT_EQ(GetPixelGrey8(0, 3, &image.buffer, 1), 200);
  // Rows 2..7: the first two (row weights 10 and 162) are black.
  EXPECT_EQ(GetPixelGrey8(0, 2, &image.buffer, 1), 200 * (1640 - 172) / 1640);
}

TEST(MipLevels, SingleWhitePixelGivesItsCentreWeight) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 16, 16, Grey8));
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) SetPixelGrey8(x, y, &image.buffer, 0, 0);
  SetPixelGrey8(6, 8, &image.buffer, 0, 255);
  RebuildAllMipLevels(&image.buffer);
  // Only the single pixel at (6,8) is white, so 39 out of 255 is the weight the filter gives that
  // pixel for output (3,4).
  EXPECT_EQ(GetPixelGrey8(3, 4, &image.buffer, 1), 39);
}

TEST(MipLevels, EveryPixelTypePath) {
  TestImage grey16, greyF, rgbaF, rgb16, two;
  ASSERT_TRUE(MakeImage(&grey16, 4, 4, Grey16));
  ASSERT_TRUE(MakeImage(&greyF, 4, 4, GreyFloat));
  ASSERT_TRUE(MakeImage(&rgbaF, 4, 4, RgbaFloat));
  ASSERT_TRUE(MakeImage(&rgb16, 2, 2, Rgb16Signed));
  ASSERT_TRUE(MakeImage(&two, 4, 4, PixelTypeTwoByte));
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) {
      SetPixelGrey16(x, y, &grey16.buffer, 0, 40000);
      SetPixelGreyFloat(x, y, &greyF.buffer, 0, 0.5f);
      SetPixelRgbaFloat(x, y, &rgbaF.buffer, 0, 100000.0f, -1.0f, 0.25f, 1.0f);
      SetPixelSingleChannel(x, y, &two.buffer, 0, 1234);
    }
  // A level-1 value is planted before the rebuild so the check can show whether the rebuild
  // overwrote it.
  SetPixelSingleChannel(0, 0, &two.buffer, 1, 99);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 2; ++x) SetPixelRgb16(x, y, &rgb16.buffer, 0, 100, -100, 40);
  for (TestImage* image : {&grey16, &greyF, &rgbaF, &rgb16, &two}) RebuildAllMipLevels(&image->buffer);
  // 40000 is above the 32768 full scale.
  EXPECT_EQ(GetPixelGrey16(0, 0, &grey16.buffer, 1), 32768);  // limited to full scale
  EXPECT_NEAR(GetPixelGreyFloatValue(1, 1, &greyF.buffer, 1), 0.5f, 1e-6f);
  float r, g, b, a;
  GetPixelRgbaFloat(0, 0, &rgbaF.buffer, 1, &r, &g, &b, &a);
  // The float channels are held between 0 and 65535.
  EXPECT_EQ(r, 65535.0f);
  EXPECT_EQ(g, 0.0f);
  EXPECT_NEAR(b, 0.25f, 1e-6f);
  int32_t c0, c1, c2;
  GetPixelRgb16(0, 0, &rgb16.buffer, 1, &c0, &c1, &c2);
  EXPECT_EQ(c0, 200);
  EXPECT_EQ(c1, -200);
  EXPECT_EQ(c2, 40);
  EXPECT_EQ(GetPixelSingleChannel(0, 0, &two.buffer, 1), 99);  // type 2 is not reduced
}

TEST(MipLevels, SignedSumsAreLimited) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 2, 2, Rgb16Signed));
  SetPixelRgb16(0, 0, &image.buffer, 0, 32767, -32768, 0);
  SetPixelRgb16(1, 0, &image.buffer, 0, 32767, -32768, 0);
  SetPixelRgb16(0, 1, &image.buffer, 0, 4466, 0, 0);
  SetPixelRgb16(1, 1, &image.buffer, 0, 0, 0, 0);  // channel 0 sums to 70000
  RebuildAllMipLevels(&image.buffer);
  int32_t c0, c1, c2;
  GetPixelRgb16(0, 0, &image.buffer, 1, &c0, &c1, &c2);
  // Channel 0 sums past the signed range and channel 1 sums to −65536, and both are held at
  // ±32767; the lower limit is −32767, not −32768.
  EXPECT_EQ(c0, 32767);
  EXPECT_EQ(c1, -32767);
}

TEST(MipLevels, NoLevelsModeLeavesUpperLevels) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 4, 4, Grey8, WrapModeNoLevels));
  SetPixelGrey8(0, 0, &image.buffer, 1, 77);
  RebuildAllMipLevels(&image.buffer);
  // A full rebuild under WrapModeNoLevels leaves both the upper levels and the state untouched,
  // while an explicit RebuildMipLevels call still runs.
  EXPECT_EQ(GetPixelGrey8(0, 0, &image.buffer, 1), 77);
  EXPECT_EQ(image.buffer.state, ImageStateNew);
  RebuildMipLevels(&image.buffer, image.buffer.lastLevel);
  EXPECT_EQ(image.buffer.state, ImageStateLevelsRebuilt);
}

TEST(MipLevels, DirtyRectShrinksPerLevel) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 640, 480, Rgba8));
  Rect r{10, 10, 20, 20};
  ShrinkDirtyRect(&image.buffer, 0, &r);
  // The results fit halving with a 2-pixel margin: 10/2 − 2 = 3 and 20/2 + 2 = 12.
  EXPECT_EQ(r.left, 3);
  EXPECT_EQ(r.top, 3);
  EXPECT_EQ(r.right, 12);
  EXPECT_EQ(r.bottom, 12);
  ShrinkDirtyRect(&image.buffer, 1, &r);
  // On the next step 3/2 − 2 is below zero and is held at 0, and 12/2 + 2 = 8.
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 8);
  EXPECT_EQ(r.bottom, 8);
  ShrinkDirtyRect(&image.buffer, 9, &r);
  // At level 9 the rectangle is limited to a 1-pixel extent.
  EXPECT_EQ(r.right, 1);
  EXPECT_EQ(r.bottom, 1);
}

TEST(MipLevels, PropagateDirtyRectMatchesAFullRebuild) {
  TestImage a, b;
  ASSERT_TRUE(MakeImage(&a, 64, 48, Rgba8));
  ASSERT_TRUE(MakeImage(&b, 64, 48, Rgba8));
  FillChannels(&a.buffer, 0, 10, 20, 30, 255);
  FillChannels(&b.buffer, 0, 10, 20, 30, 255);
  RebuildAllMipLevels(&a.buffer);
  RebuildAllMipLevels(&b.buffer);
  for (int32_t y = 10; y < 20; ++y)
    for (int32_t x = 10; x < 20; ++x) {
      SetPixelRgba8(x, y, &a.buffer, 0, 250, x * 5, y * 5, 255);
      SetPixelRgba8(x, y, &b.buffer, 0, 250, x * 5, y * 5, 255);
    }
  const Rect dirty{10, 10, 20, 20};
  // Image a updates only the levels the dirty rectangle touches, while b is fully rebuilt; every
  // level must then match word for word.
  PropagateDirtyRect(&a.buffer, dirty, 0, a.buffer.lastLevel);
  EXPECT_EQ(a.buffer.state, ImageStateDirtyPropagated);
  RebuildAllMipLevels(&b.buffer);
  for (int32_t n = 1; n <= a.buffer.lastLevel; ++n)
    for (int32_t y = 0; y < a.buffer.levelHeight[n]; ++y)
      for (int32_t x = 0; x < a.buffer.levelWidth[n]; ++x) {
        PackedRgba8 wa, wb;
        GetPixelRgba8Word(x, y, &a.buffer, n, &wa);
        GetPixelRgba8Word(x, y, &b.buffer, n, &wb);
        ASSERT_EQ(wa, wb) << n << ":" << x << "," << y;
      }
  a.buffer.state = 0;
  // Starting at the last level leaves nothing below it to update, so the state must stay 0.
  PropagateDirtyRect(&a.buffer, dirty, a.buffer.lastLevel, 99);
  EXPECT_EQ(a.buffer.state, 0);
}

// Through a real owner the jobs go through the band-job array.
TEST(MipLevels, JobsRunThroughTheOwnersBandJobs) {
  auto globals = std::make_unique<PluginGlobals>();
  BandJob jobs[1] = {};
  // The one-entry array becomes the owner's band-job storage, and the rebuild is expected to
  // record JobReduceLevel in it.
  globals->bandJobs.buffer.data = jobs;
  ImageBuffer buffer{};
  AttachImageBuffer(&buffer, globals.get(), const_cast<ResampleKernelTables*>(SharedKernelTables()));
  ASSERT_TRUE(CreateImageBufferNoBorder(&buffer, 9, 9, Grey8, WrapModeClamp));
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 9; ++x) SetPixelGrey8(x, y, &buffer, 0, 90);
  RebuildAllMipLevels(&buffer);
  EXPECT_EQ(jobs[0].code, JobReduceLevel);
  for (int32_t n = 1; n <= buffer.lastLevel; ++n) EXPECT_EQ(GetPixelGrey8(0, 0, &buffer, n), 90) << n;
  ReduceOneLevel(&buffer, 0);
  // These calls only need to complete through the owner; no pixels are checked afterwards.
  ReduceLevelRect(&buffer, 1, Rect{0, 0, 1, 1});
  // This buffer is not wrapped in a TestImage, so it has to be freed explicitly.
  FreeImageBuffer(&buffer);
}

}  // namespace
