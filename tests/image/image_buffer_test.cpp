/*
 * Checks image buffer geometry and lifetime: each image is a chain of mip levels, each derived
 * from the one before, ending at 1 x 1, and each level is cut into tiles of at most 512 x 512 kept
 * in one tile table. MakeImage builds test buffers, while CreateImageBufferNoBorder,
 * FreeImageBuffer and host buffer procs attached with AttachImageBuffer take and give back one
 * block per tile plus one for the table. Bad sizes and pixel types are refused before an existing
 * image is touched, and recreation leaves only the new blocks live.
 */
#include "image/image_buffer.h"

#include <gtest/gtest.h>

#include <vector>

#include "sdk/band_jobs.h"
#include "records/plugin_records.h"
#include "image_test_support.h"
#include "tests/support/fake_host_procs.h"

namespace {

// lastLevel is the index of the final level; levels lists each level's width and height from 0 to
// lastLevel.
struct GeometryCase {
  int32_t width, height;
  int32_t lastLevel;
  std::vector<std::pair<int32_t, int32_t>> levels;
};

// The cases fit halving rounded up, then raised to the next even number unless it is 1, as in 480,
// 240, 120, 60, 30, 16, 8; even a 1 x 1 image has two levels.
TEST(ImageBufferGeometry, LevelSizesFollowTheHalvingRule) {
  const GeometryCase cases[] = {
      {1, 1, 1, {{1, 1}, {1, 1}}},
      {3, 3, 2, {{3, 3}, {2, 2}, {1, 1}}},
      {5, 5, 3, {{5, 5}, {4, 4}, {2, 2}, {1, 1}}},
      {1, 4, 2, {{1, 4}, {1, 2}, {1, 1}}},
      {128, 128, 7, {{128, 128}, {64, 64}, {32, 32}, {16, 16}, {8, 8}, {4, 4}, {2, 2}, {1, 1}}},
      {100, 100, 7, {{100, 100}, {50, 50}, {26, 26}, {14, 14}, {8, 8}, {4, 4}, {2, 2}, {1, 1}}},
      {640,
       480,
       10,
       {{640, 480}, {320, 240}, {160, 120}, {80, 60}, {40, 30}, {20, 16}, {10, 8}, {6, 4}, {4, 2}, {2, 1}, {1, 1}}},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(FindLastMipLevel(c.width, c.height), c.lastLevel);
    for (size_t n = 0; n < c.levels.size(); ++n) {
      int32_t w, h;
      ComputeLevelSize(c.width, c.height, int32_t(n), false, &w, &h);
      EXPECT_EQ(w, c.levels[n].first) << "level " << n;
      EXPECT_EQ(h, c.levels[n].second) << "level " << n;
    }
    int32_t w, h;
    // The level after the last has zero area, marking the end of the chain.
    ComputeLevelSize(c.width, c.height, c.lastLevel + 1, false, &w, &h);
    EXPECT_EQ(w * h, 0);
    TestImage image;
    ASSERT_TRUE(MakeImage(&image, c.width, c.height, Rgba8));
    EXPECT_EQ(image.buffer.lastLevel, c.lastLevel);
    // The coarse level sits three before the last, or at 0 for shorter chains, e.g. 10 - 3 = 7 for
    // 640 x 480.
    EXPECT_EQ(image.buffer.coarseLevel, std::max(c.lastLevel - 3, 0));
    for (size_t n = 0; n < c.levels.size(); ++n) {
      EXPECT_EQ(image.buffer.levelWidth[n], c.levels[n].first);
      // maxY holds each level's last row index, height - 1, and invLevelWidth the float reciprocal
      // of its width.
      EXPECT_EQ(image.buffer.maxY[n], c.levels[n].second - 1);
      EXPECT_EQ(image.buffer.invLevelWidth[n], float(1.0 / c.levels[n].first));
    }
  }
}

TEST(ImageBufferGeometry, DimensionRuleExamples) {
  const int32_t in[] = {3, 5, 37, 100, 50, 2, 1};
  const int32_t out[] = {2, 4, 20, 50, 26, 1, 1};
  // E.g. 37 halves to 18.5, rounds up to 19 and is raised to even 20; 100 gives 50, already even;
  // 2 and 1 both give 1.
  for (size_t i = 0; i < sizeof in / sizeof in[0]; ++i) EXPECT_EQ(HalveLevelDimension(in[i]), out[i]) << in[i];
}

TEST(ImageBufferTiles, OneByOneHasTwoLevelsOfOneTile) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 1, 1, Rgba8));
  EXPECT_EQ(image.buffer.lastLevel, 1);
  ASSERT_EQ(image.buffer.tileCount, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(image.buffer.tiles[i].width, 1);
    EXPECT_EQ(image.buffer.tiles[i].height, 1);
  }
}

TEST(ImageBufferTiles, TallImageTileTable) {
  TestImage image;
  // Level 0 of 600 x 1100 takes 2 columns (512, 88) by 3 rows (512, 512, 76), tiles 0..5 listed
  // row by row, so tile 4 starts row 2 at y 1024; level 1, 300 x 550, takes tiles 6 and 7, and the
  // ten levels from 276 high down take one each: 6 + 2 + 10 = 18.
  ASSERT_TRUE(MakeImage(&image, 600, 1100, Rgba8));
  const ImageBuffer& b = image.buffer;
  EXPECT_EQ(b.lastLevel, 11);
  EXPECT_EQ(b.tileCount, 18);
  EXPECT_EQ(b.firstTile[0], 0);
  EXPECT_EQ(b.lastTile[0], 5);
  EXPECT_EQ(b.tilesPerRow[0], 2);
  EXPECT_EQ(b.tiles[1].width, 88);
  EXPECT_EQ(b.tiles[1].x0, 512);
  EXPECT_EQ(b.tiles[4].height, 76);
  EXPECT_EQ(b.tiles[4].y0, 1024);
  EXPECT_EQ(b.firstTile[1], 6);
  EXPECT_EQ(b.lastTile[1], 7);
  for (int n = 2; n <= b.lastLevel; ++n) EXPECT_EQ(b.firstTile[n], b.lastTile[n]);
  EXPECT_EQ(CountAllTiles(600, 1100, false), 18);
  // totalBytes covers every level at 4 bytes per Rgba8 pixel, not only level 0.
  EXPECT_EQ(b.totalBytes, SumLevelAreas(600, 1100, false) * 4);
}

TEST(ImageBufferTiles, TilesOneOffTheBoundary) {
  TestImage image;
  // One pixel past 512 and 1024 gives edge tiles one pixel wide or high.
  ASSERT_TRUE(MakeImage(&image, 513, 1025, Grey8));
  const ImageBuffer& b = image.buffer;
  EXPECT_EQ(b.tilesPerRow[0], 2);
  EXPECT_EQ(b.tiles[0].width, 512);
  EXPECT_EQ(b.tiles[1].width, 1);
  EXPECT_EQ(b.tiles[0].height, 512);
  EXPECT_EQ(b.tiles[2].height, 512);
  EXPECT_EQ(b.tiles[4].height, 1);
  // 513 / 2 and 1025 / 2 round up to odd 257 and 513, which are raised to even.
  EXPECT_EQ(b.levelWidth[1], 258);
  EXPECT_EQ(b.levelHeight[1], 514);
  EXPECT_EQ(TileExtent(0, 513), 512);
  EXPECT_EQ(TileExtent(1, 513), 1);
  EXPECT_EQ(TileExtent(0, 512), 512);
}

TEST(ImageBufferCreate, PixelTypeTable) {
  struct Row {
    int32_t type, bytes, channels;
    float fullScale;
  };
  // fullScale is the full-intensity value: 255 for 8-bit types, 32768 for 16-bit unsigned types
  // and 1 for the float, two-byte and signed types.
  const Row rows[] = {{Grey8, 1, 1, 255},    {Grey16, 2, 1, 32768}, {PixelTypeTwoByte, 2, 1, 1}, {Rgba8, 4, 4, 255},
                      {Rgba16, 8, 4, 32768}, {GreyFloat, 4, 1, 1},  {Rgb16Signed, 6, 3, 1},      {RgbaFloat, 16, 4, 1}};
  for (const Row& r : rows) {
    TestImage image;
    ASSERT_TRUE(MakeImage(&image, 10, 7, r.type)) << r.type;
    EXPECT_EQ(image.buffer.bytesPerPixel, r.bytes);
    EXPECT_EQ(image.buffer.channelCount, r.channels);
    EXPECT_EQ(image.buffer.bytesPerChannel, r.bytes / r.channels);
    EXPECT_EQ(image.buffer.fullScale, r.fullScale);
    EXPECT_EQ(image.buffer.inverseFullScale, float(1.0 / r.fullScale));
    EXPECT_EQ(image.buffer.edgeMode, 3);
    EXPECT_EQ(image.buffer.state, 0);
    // Tile 0 of a 10 x 7 image holds all 70 pixels.
    EXPECT_EQ(ImageTileByteCount(&image.buffer, 0), 70 * r.bytes);
  }
}

TEST(ImageBufferCreate, RefusesBadRequestsWithoutTouchingTheImage) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 8, 8, Rgba8));
  ImageTile* tiles = image.buffer.tiles;
  struct Bad {
    int32_t width, height, type;
  };
  // Zero and negative sizes, 32768 and 40000 are refused, and 6, 8, 10 and -1 are not pixel types.
  const Bad bad[] = {
      {0, 8, Rgba8},
      {8, -1, Rgba8},
      {32768, 4, Rgba8},
      {4, 40000, Grey8},
      {8, 8, 6},
      {8, 8, 8},
      {8, 8, 10},
      {8, 8, -1},
  };
  for (const Bad& b : bad) {
    EXPECT_FALSE(CreateImageBufferNoBorder(&image.buffer, b.width, b.height, b.type, WrapModeClamp))
        << b.width << " x " << b.height << " type " << b.type;
    // The tile pointer and level 0 width stay as they were, so refusal comes before the existing
    // image is released.
    EXPECT_EQ(image.buffer.tiles, tiles);
    EXPECT_EQ(image.buffer.levelWidth[0], 8);
  }
  EXPECT_FALSE(CreateImageBuffer(nullptr, 8, 8, Rgba8, WrapModeClamp, false));
}

TEST(ImageBufferCreate, ComponentsChooseThePixelType) {
  EXPECT_EQ(PixelTypeForComponents(1), Grey8);
  EXPECT_EQ(PixelTypeForComponents(2), PixelTypeTwoByte);
  // Three components still take the four-channel Rgba8 type.
  EXPECT_EQ(PixelTypeForComponents(3), Rgba8);
  EXPECT_EQ(PixelTypeForComponents(4), Rgba8);
  TestImage image;
  AttachImageBuffer(&image.buffer, nullptr, nullptr);
  ASSERT_TRUE(CreateImageBufferForComponents(&image.buffer, 4, 4, 1, WrapModeClamp));
  EXPECT_EQ(image.buffer.pixelType, Grey8);
}

TEST(ImageBufferCreate, RecreatingAndFreeingGiveEveryHostBlockBack) {
  fake_host::Reset();
  BufferProcs procs = fake_host::UsableBufferProcs();
  FilterRecord record{};
  record.bufferProcs = &procs;
  auto globals = std::make_unique<PluginGlobals>();
  globals->filterRecord = &record;
  ImageBuffer buffer{};
  AttachImageBuffer(&buffer, globals.get(), nullptr);
  // AttachImageBuffer takes the buffer procs from the filter record the globals point to.
  EXPECT_EQ(buffer.bufferProcs, &procs);
  ASSERT_TRUE(CreateImageBufferNoBorder(&buffer, 600, 1100, Rgba8, WrapModeClamp));
  // One host block per tile plus one for the table: 18 + 1 here, then 3 + 1 for 3 x 3, whose three
  // levels take one tile each.
  EXPECT_EQ(fake_host::Host().liveBuffers, 18 + 1);
  EXPECT_NE(buffer.tiles[0].hostId, nullptr);
  ASSERT_TRUE(CreateImageBufferNoBorder(&buffer, 3, 3, Rgba16, WrapModeClamp));
  EXPECT_EQ(fake_host::Host().liveBuffers, 3 + 1);
  FreeImageBuffer(&buffer);
  EXPECT_EQ(fake_host::Host().liveBuffers, 0);
  EXPECT_EQ(buffer.tileCount, 0);
  EXPECT_EQ(buffer.tiles, nullptr);
  FreeImageBuffer(&buffer);  // a second free does nothing
  FreeImageBuffer(nullptr);
  EXPECT_EQ(fake_host::Host().liveBuffers, 0);
}

TEST(ImageBufferQueries, SameSizeAndSameGeometry) {
  TestImage a, b, c;
  ASSERT_TRUE(MakeImage(&a, 128, 128, Rgba8));
  ASSERT_TRUE(MakeImage(&b, 128, 128, RgbaFloat));
  ASSERT_TRUE(MakeImage(&c, 128, 128, Rgba8));
  EXPECT_TRUE(HasSameSize(&a.buffer, &b.buffer));
  // Same size ignores the pixel type, while same geometry also requires it to match.
  EXPECT_FALSE(HasSameGeometry(&a.buffer, &b.buffer));
  EXPECT_TRUE(HasSameGeometry(&a.buffer, &c.buffer));
  EXPECT_EQ(TilePixelCount(&a.buffer, 0), 128 * 128);
  // An index of tileCount is one past the table and counts no pixels.
  EXPECT_EQ(TilePixelCount(&a.buffer, a.buffer.tileCount), 0);
  int32_t l, t, r, btm;
  // Tile 1 is the whole of level 1, 64 x 64.
  ImageTileBounds(&a.buffer, 1, &l, &t, &r, &btm);
  EXPECT_EQ(r - l, 64);
  EXPECT_EQ(btm - t, 64);
}

TEST(ImageBufferQueries, SmallSizeHelpers) {
  EXPECT_EQ(NextPowerOfTwo(0), 1);
  EXPECT_EQ(NextPowerOfTwo(1), 1);
  EXPECT_EQ(NextPowerOfTwo(5), 8);
  EXPECT_EQ(NextPowerOfTwo(1 << 30), 1 << 30);
  // Zero gives 1, and past 2^30 the result is 0.
  EXPECT_EQ(NextPowerOfTwo((1 << 30) + 1), 0);
  EXPECT_EQ(LevelPixelCount(640, 480, 1), 320 * 240);
  // Level 10 is the last for 640 x 480, so levels 11 and 25 count no pixels.
  EXPECT_EQ(LevelPixelCount(640, 480, 11), 0);
  EXPECT_EQ(LevelPixelCount(640, 480, 25), 0);
  // Level 10 is 1 x 1, yet counts 9 pixels with its border.
  EXPECT_EQ(LevelPixelCountWithBorder(640, 480, 10), 9);
  float w, h;
  LevelSizeOfRect(100, 60, 2, &w, &h);
  EXPECT_EQ(w, 26.0f);
  // Two levels down follows the integer chain: 100, 50, 26 and 60, 30, 16.
  EXPECT_EQ(h, 16.0f);
}

TEST(ImageBufferTiles, CopyAndSwapTiles) {
  TestImage a, b;
  ASSERT_TRUE(MakeImage(&a, 20, 10, Rgba8));
  ASSERT_TRUE(MakeImage(&b, 20, 10, Rgba8));
  SetPixelRgba8(3, 4, &a.buffer, 0, 1, 2, 3, 4);
  a.buffer.state = 2;
  CopyImageTiles(&a.buffer, &b.buffer);
  PackedRgba8 word;
  GetPixelRgba8Word(3, 4, &b.buffer, 0, &word);
  // Channel values 1, 2, 3, 4 pack most significant first into one word, and copying carries the
  // state along with the pixels.
  EXPECT_EQ(word, 0x01020304u);
  EXPECT_EQ(b.buffer.state, 2);
  void* before = a.buffer.tiles[0].data;
  SwapImageTiles(&a.buffer, &b.buffer);
  // Swapping exchanges tile data pointers without copying pixels.
  EXPECT_EQ(b.buffer.tiles[0].data, before);
}

TEST(ImageBufferJobs, OnlyMipLevelCodesAreTaken) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 4, 4, Rgba8));
  ImageJobArgument argument{&image.buffer, 0};
  BandJob job{};
  job.code = kJobTextureRow;
  job.data = &argument;
  job.rect = Rect{0, 0, 2, 2};
  // The texture-row code is declined, both level codes are accepted even with null data, and a
  // null job is declined.
  EXPECT_FALSE(RunImageBufferJob(&job));
  job.code = JobReduceLevel;
  EXPECT_TRUE(RunImageBufferJob(&job));
  job.code = JobResampleReduce;
  EXPECT_TRUE(RunImageBufferJob(&job));
  job.data = nullptr;
  EXPECT_TRUE(RunImageBufferJob(&job));
  EXPECT_FALSE(RunImageBufferJob(nullptr));
}

}  // namespace
