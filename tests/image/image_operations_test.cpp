/*
 * Tests copying and resampling between image buffers. A copy between buffers of the same size and
 * pixel type must reproduce every level-0 pixel exactly. A copy between buffers of different types
 * leaves the destination pixels as they were. A copy between different sizes is resampled, with a
 * read level chosen from the width ratio. Each test builds its images with MakeImage and fills
 * level 0. Resampling tests also rebuild the source's mip levels first, because the resampler
 * reads from the reduced levels. Every operation is expected to leave the destination in
 * ImageStateLevelsRebuilt, even when it writes no pixels.
 */
#include "image/image_operations.h"

#include <gtest/gtest.h>

#include "image/image_sampling.h"
#include "image/mip_levels.h"
#include "image_test_support.h"

namespace {

// Fills level 0 only, giving each channel a different function of x and y so that swapped channels
// or offset rows would show. Each value is masked to 0..255; at (5,2), for example, the channels
// are 17, 7, 14 and 9.
void FillPattern(ImageBuffer* b) {
  for (int32_t y = 0; y < b->levelHeight[0]; ++y)
    for (int32_t x = 0; x < b->levelWidth[0]; ++x)
      SetPixelRgba8(x, y, b, 0, (x * 3 + y) & 255, (x ^ y) & 255, (y * 7) & 255, (x + 2 * y) & 255);
}

TEST(ImageOperations, SameSizeCopyIsExactAndRebuildsLevels) {
  TestImage a, b;
  ASSERT_TRUE(MakeImage(&a, 128, 128, Rgba8));
  ASSERT_TRUE(MakeImage(&b, 128, 128, Rgba8));
  FillPattern(&a.buffer);
  // Both images are 128x128 Rgba8, so this is the exact-copy case; comparing packed words also
  // checks that the channel order is kept.
  CopyImageBuffer(&a.buffer, &b.buffer);
  for (int32_t y = 0; y < 128; ++y)
    for (int32_t x = 0; x < 128; ++x) {
      PackedRgba8 wa, wb;
      GetPixelRgba8Word(x, y, &a.buffer, 0, &wa);
      GetPixelRgba8Word(x, y, &b.buffer, 0, &wb);
      ASSERT_EQ(wa, wb);
    }
  EXPECT_EQ(b.buffer.state, ImageStateLevelsRebuilt);
}

TEST(ImageOperations, SameSizeCopyOfEveryWideType) {
  TestImage a16, b16, aF, bF;
  ASSERT_TRUE(MakeImage(&a16, 9, 5, Rgba16));
  ASSERT_TRUE(MakeImage(&b16, 9, 5, Rgba16));
  ASSERT_TRUE(MakeImage(&aF, 9, 5, RgbaFloat));
  ASSERT_TRUE(MakeImage(&bF, 9, 5, RgbaFloat));
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 9; ++x) {
      // The values stay within 0..32768 (x*3641 is at most 29128), and alpha 1 is a small nonzero
      // value that rounding or rescaling would disturb.
      SetPixelRgba16(x, y, &a16.buffer, 0, x * 3641, y * 8192, 32768, 1);
      // The float values lie outside 0..1 on purpose, so any clamping during the copy would fail
      // the equality below.
      SetPixelRgbaFloat(x, y, &aF.buffer, 0, float(x) * 0.1f, -2.0f, 7.5f, 1.0f);
    }
  CopyImageBuffer(&a16.buffer, &b16.buffer);
  CopyImageBuffer(&aF.buffer, &bF.buffer);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 9; ++x) {
      int32_t p[4], q[4];
      GetPixelRgba16(x, y, &a16.buffer, 0, &p[0], &p[1], &p[2], &p[3]);
      GetPixelRgba16(x, y, &b16.buffer, 0, &q[0], &q[1], &q[2], &q[3]);
      for (int c = 0; c < 4; ++c) ASSERT_EQ(p[c], q[c]);
      float f[4], g[4];
      GetPixelRgbaFloat(x, y, &aF.buffer, 0, &f[0], &f[1], &f[2], &f[3]);
      GetPixelRgbaFloat(x, y, &bF.buffer, 0, &g[0], &g[1], &g[2], &g[3]);
      for (int c = 0; c < 4; ++c) ASSERT_EQ(f[c], g[c]);
    }
}

// The sizes match but the types differ, so no pixel is written; the pre-filled 5 and 8 must
// survive, yet the state still changes.
TEST(ImageOperations, DifferentTypesOfTheSameSizeCopyNothing) {
  TestImage a, b;
  ASSERT_TRUE(MakeImage(&a, 8, 8, Rgba8));
  ASSERT_TRUE(MakeImage(&b, 8, 8, Rgba16));
  FillPattern(&a.buffer);
  FillChannels(&b.buffer, 0, 5, 6, 7, 8);
  CopyImageBuffer(&a.buffer, &b.buffer);
  int32_t c[4];
  GetPixelRgba16(3, 3, &b.buffer, 0, &c[0], &c[1], &c[2], &c[3]);
  EXPECT_EQ(c[0], 5);
  EXPECT_EQ(c[3], 8);
  EXPECT_EQ(b.buffer.state, ImageStateLevelsRebuilt);
}

TEST(ImageOperations, ReadLevelFollowsTheWidthRatio) {
  // The expected values fit log2(source width / destination width) less the 0.5 third argument,
  // held between 0 and the fourth argument. For 1000 into 128: log2(7.8125) ≈ 2.966, less 0.5
  // gives 2.466. Upscaling, huge ratios and zero widths fall on the limits.
  EXPECT_EQ(ResampleReadLevel(256, 128, 0.5f, 8), 0.5f);
  EXPECT_NEAR(ResampleReadLevel(1000, 128, 0.5f, 9), 2.466f, 0.001f);
  EXPECT_EQ(ResampleReadLevel(100, 128, 0.5f, 7), 0.0f);
  EXPECT_EQ(ResampleReadLevel(30000, 1, 0.5f, 3), 3.0f);
  EXPECT_EQ(ResampleReadLevel(0, 128, 0.5f, 7), 0.0f);
  EXPECT_EQ(ResampleReadLevel(100, 0, 0.5f, 7), 0.0f);
}

TEST(ImageOperations, ResampleOfFlatSourceIsOpaqueFlat) {
  TestImage source, destination;
  ASSERT_TRUE(MakeImage(&source, 300, 200, Rgba8));
  ASSERT_TRUE(MakeImage(&destination, 128, 128, Rgba8));
  // The source alpha is 7, yet the destination is expected to be fully opaque (255) after
  // resampling.
  FillChannels(&source.buffer, 0, 12, 130, 250, 7);
  // The read level for 300 into 128 is about 0.73, between levels 0 and 1, so the source's levels
  // must already be built.
  RebuildAllMipLevels(&source.buffer);
  CopyImageBuffer(&source.buffer, &destination.buffer);
  for (int32_t y = 0; y < 128; ++y)
    for (int32_t x = 0; x < 128; ++x) {
      int32_t r, g, b, a;
      GetPixelRgba8(x, y, &destination.buffer, 0, &r, &g, &b, &a);
      ASSERT_EQ(r, 12);
      ASSERT_EQ(g, 130);
      ASSERT_EQ(b, 250);
      ASSERT_EQ(a, 255);
    }
  int32_t r, g, b, a;
  // The destination's smallest level holding the flat green shows that its levels were rebuilt
  // after the resample.
  GetPixelRgba8(0, 0, &destination.buffer, destination.buffer.lastLevel, &r, &g, &b, &a);
  EXPECT_EQ(g, 130);  // levels rebuilt
}

TEST(ImageOperations, ResampleWritesOnlyTheDestinationRect) {
  TestImage source, destination;
  ASSERT_TRUE(MakeImage(&source, 64, 64, Rgba8));
  ASSERT_TRUE(MakeImage(&destination, 100, 100, Rgba8));
  FillChannels(&source.buffer, 0, 200, 200, 200, 200);
  RebuildAllMipLevels(&source.buffer);
  FillChannels(&destination.buffer, 0, 1, 2, 3, 4);
  // Rect fields run top, left, bottom, right, so this covers rows 20..51 and columns 10..41,
  // exclusive of bottom and right.
  Rect sourceRect, destinationRect{20, 10, 52, 42};
  LevelRect(&source.buffer, 0, &sourceRect);
  ResampleImageRect(&source.buffer, &destination.buffer, sourceRect, destinationRect, 0.5f);
  for (int32_t y = 0; y < 100; ++y)
    for (int32_t x = 0; x < 100; ++x) {
      int32_t r, g, b, a;
      GetPixelRgba8(x, y, &destination.buffer, 0, &r, &g, &b, &a);
      const bool inside = x >= 10 && x < 42 && y >= 20 && y < 52;
      ASSERT_EQ(r, inside ? 200 : 1) << x << "," << y;
    }
  // An empty rectangle writes nothing but still rebuilds the levels.
  destination.buffer.state = 0;
  // Top equals bottom, so the rectangle is empty.
  ResampleImageRect(&source.buffer, &destination.buffer, sourceRect, Rect{5, 5, 5, 9}, 0.5f);
  EXPECT_EQ(destination.buffer.state, ImageStateLevelsRebuilt);
  // A null source is only required not to crash.
  ResampleImageRect(nullptr, &destination.buffer, sourceRect, destinationRect, 0.5f);
}

// A cached thumbnail of another size resampled into a wider image: every channel
// lands in its own element, nothing is packed into 4-byte words.
TEST(ImageOperations, ResampleIntoWideTypesWritesTheirOwnLayout) {
  // 64 into 32 gives a read level of about 0.5. Source full scale 255 is expected as 32768 in
  // 16-bit and 1.0 in float, and the source alpha of 0 comes out opaque.
  TestImage source, d16, dF;
  ASSERT_TRUE(MakeImage(&source, 64, 64, Rgba8));
  ASSERT_TRUE(MakeImage(&d16, 32, 32, Rgba16));
  ASSERT_TRUE(MakeImage(&dF, 32, 32, RgbaFloat));
  FillChannels(&source.buffer, 0, 255, 0, 255, 0);
  RebuildAllMipLevels(&source.buffer);
  CopyImageBuffer(&source.buffer, &d16.buffer);
  CopyImageBuffer(&source.buffer, &dF.buffer);
  int32_t c[4];
  GetPixelRgba16(31, 31, &d16.buffer, 0, &c[0], &c[1], &c[2], &c[3]);
  EXPECT_EQ(c[0], 32768);
  EXPECT_EQ(c[1], 0);
  EXPECT_EQ(c[2], 32768);
  EXPECT_EQ(c[3], 32768);
  float f[4];
  GetPixelRgbaFloat(5, 7, &dF.buffer, 0, &f[0], &f[1], &f[2], &f[3]);
  EXPECT_EQ(f[0], 1.0f);
  EXPECT_EQ(f[1], 0.0f);
  EXPECT_EQ(f[3], 1.0f);
}

// Only the 6x4 overlap of a 10x4 source and a 6x8 destination is copied. At (5,3) the pixel lies
// in both and matches, while at (5,4) it lies below the source and stays zero.
TEST(ImageOperations, CopyLevelPixelsClipsToBothLevels) {
  TestImage a, b;
  ASSERT_TRUE(MakeImage(&a, 10, 4, Rgba8));
  ASSERT_TRUE(MakeImage(&b, 6, 8, Rgba8));
  FillPattern(&a.buffer);
  FillChannels(&b.buffer, 0, 0, 0, 0, 0);
  CopyLevelPixels(&a.buffer, &b.buffer, 0, 0);
  PackedRgba8 wa, wb;
  GetPixelRgba8Word(5, 3, &a.buffer, 0, &wa);
  GetPixelRgba8Word(5, 3, &b.buffer, 0, &wb);
  EXPECT_EQ(wa, wb);
  GetPixelRgba8Word(5, 4, &b.buffer, 0, &wb);
  EXPECT_EQ(wb, 0u);
}

}  // namespace
