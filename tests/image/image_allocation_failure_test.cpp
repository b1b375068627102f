// Creation under memory pressure: whichever allocation fails, creation says so
// and gives back every block it took.
#include <gtest/gtest.h>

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

}  // namespace
