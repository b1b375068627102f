// Creation under memory pressure: whichever allocation fails, creation says so
// and gives back every block it took.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "image/image_buffer.h"
#include "image_test_support.h"
#include "platform/global_memory.h"

namespace {

struct FailureCase {
  int32_t width, height, pixelType;
  int32_t tileCount;  // plus the tile table: the allocations of one creation
};

// Resets the hook however the test leaves.
struct FailureHookReset {
  ~FailureHookReset() { SetGlobalBlockFailureAfter(-1); }
};

TEST(ImageBufferCreate, EveryFailedAllocationLeavesNothingAllocated) {
  const FailureCase cases[] = {
      {128, 128, Rgba8, 8},
      {1000, 700, Rgba16, 4 + 10},
      {600, 1100, RgbaFloat, 18},
  };
  FailureHookReset reset;
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " type " << c.pixelType);
    const int64_t liveBefore = CountLiveGlobalBlocks();
    int32_t failAt = 0;
    for (;; ++failAt) {
      ASSERT_LE(failAt, c.tileCount + 1) << "creation never succeeds";
      TestImage image;
      SetGlobalBlockFailureAfter(failAt);
      const bool created = MakeImage(&image, c.width, c.height, c.pixelType);
      SetGlobalBlockFailureAfter(-1);
      if (created) {
        EXPECT_EQ(image.buffer.tileCount, c.tileCount);
        EXPECT_EQ(CountLiveGlobalBlocks() - liveBefore, c.tileCount + 1);
        break;
      }
      SCOPED_TRACE(testing::Message() << "allocation " << failAt << " failed");
      EXPECT_EQ(CountLiveGlobalBlocks(), liveBefore);
      EXPECT_EQ(image.buffer.tiles, nullptr);
      EXPECT_EQ(image.buffer.tileCount, 0);
    }
    // The table and every tile each took one allocation.
    EXPECT_EQ(failAt, c.tileCount + 1);
    EXPECT_EQ(CountLiveGlobalBlocks(), liveBefore);
  }
}

// Recreating over a live image frees it first, so a failed recreation leaves
// neither the old tiles nor any of the new ones.
TEST(ImageBufferCreate, FailedRecreationGivesBackTheOldImageToo) {
  FailureHookReset reset;
  const int64_t liveBefore = CountLiveGlobalBlocks();
  for (int32_t failAt = 0; failAt < 3; ++failAt) {
    SCOPED_TRACE(testing::Message() << "allocation " << failAt << " failed");
    TestImage image;
    ASSERT_TRUE(MakeImage(&image, 600, 1100, Rgba8));
    SetGlobalBlockFailureAfter(failAt);
    EXPECT_FALSE(CreateImageBufferNoBorder(&image.buffer, 1000, 700, Rgba16, WrapModeClamp));
    SetGlobalBlockFailureAfter(-1);
    EXPECT_EQ(CountLiveGlobalBlocks(), liveBefore);
    EXPECT_EQ(image.buffer.tiles, nullptr);
  }
}

// A host buffer suite that hands out the tile table and the first tile and
// refuses everything after, recording what was asked of it.
std::vector<int32_t> gAsked;
int gFreed = 0;
OSErr QB_HOSTCALL AllocateTwo(int32_t size, BufferID* id) {
  gAsked.push_back(size);
  if (gAsked.size() > 2) return memFullErr;
  *id = static_cast<BufferID>(std::calloc(1, size_t(size)));
  return *id ? noErr : memFullErr;
}
void* QB_HOSTCALL LockPlain(BufferID id, Boolean) { return id; }
void QB_HOSTCALL UnlockPlain(BufferID) {}
void QB_HOSTCALL FreePlain(BufferID id) {
  ++gFreed;
  std::free(id);
}
int32_t QB_HOSTCALL SpacePlain() { return 1 << 30; }

// Images whose levels total more than 2^31 - 1 bytes (the largest PSD
// exports) are cut into tiles like any other: creation asks for the tile
// table and the tiles, and only a refused allocation refuses the image.
// Nothing here touches the gigabytes.
TEST(ImageBufferCreate, ImagesBeyondTwoGigabytesAreRefusedOnlyByAnAllocation) {
  struct Case {
    int32_t side, pixelType, bytesPerPixel;
  };
  const Case cases[] = {{23000, Rgba8, 4}, {14500, Rgba16, 8}, {11000, RgbaFloat, 16}, {32767, RgbaFloat, 16}};
  BufferProcs procs{
      kCurrentBufferProcsVersion, kCurrentBufferProcsCount, AllocateTwo, LockPlain, UnlockPlain, FreePlain, SpacePlain};
  FailureHookReset reset;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.side << " x " << c.side << " type " << c.pixelType);
    ASSERT_GT(SumLevelAreas(c.side, c.side, false) * c.bytesPerPixel, int64_t(INT32_MAX));
    gAsked.clear();
    gFreed = 0;
    ImageBuffer image{};
    BindImageBuffer(&image, nullptr, &procs, nullptr, const_cast<ResampleKernelTables*>(SharedKernelTables()));
    SetGlobalBlockFailureAfter(0);  // no fallback memory either
    EXPECT_FALSE(CreateImageBufferNoBorder(&image, c.side, c.side, c.pixelType, WrapModeClamp));
    SetGlobalBlockFailureAfter(-1);
    ASSERT_EQ(gAsked.size(), 3u) << "refused before any allocation";
    EXPECT_EQ(gAsked[0], CountAllTiles(c.side, c.side, false) * int32_t(sizeof(ImageTile)));
    EXPECT_EQ(gAsked[1], 512 * 512 * c.bytesPerPixel);
    EXPECT_EQ(gFreed, 2) << "what it got is given back";
    EXPECT_EQ(image.tileCount, 0);
  }
}

}  // namespace
