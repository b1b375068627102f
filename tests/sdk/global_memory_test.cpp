#include "platform/global_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

bool AllZero(const void* data, size_t from, size_t to) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = from; i < to; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

TEST(GlobalMemory, AllocIsZeroFilledAndKnowsItsSize) {
  void* block = AllocGlobalBlock(1000);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GetGlobalBlockSize(block), 1000u);
  EXPECT_TRUE(AllZero(block, 0, 1000));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 8, 0u);
  FreeGlobalBlock(block);
}

TEST(GlobalMemory, ZeroSizeBlockIsABlock) {
  void* block = AllocGlobalBlock(0);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GetGlobalBlockSize(block), 0u);
  FreeGlobalBlock(block);
}

TEST(GlobalMemory, AbsurdSizesAreRefused) {
  EXPECT_EQ(AllocGlobalBlock(SIZE_MAX), nullptr);
  EXPECT_EQ(AllocGlobalBlock(SIZE_MAX - 8), nullptr);
  EXPECT_EQ(AllocGlobalBlock(static_cast<size_t>(kMaxGlobalBlockSize) + 1), nullptr);
}

TEST(GlobalMemory, ResizeKeepsContentsAndZeroFillsGrowth) {
  uint8_t* block = static_cast<uint8_t*>(AllocGlobalBlock(16));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 16; ++i) block[i] = static_cast<uint8_t>(i + 1);
  // Dirty what realloc might hand back, by shrinking first then growing.
  uint8_t* smaller = static_cast<uint8_t*>(ResizeGlobalBlock(block, 8));
  ASSERT_NE(smaller, nullptr);
  EXPECT_EQ(GetGlobalBlockSize(smaller), 8u);
  uint8_t* grown = static_cast<uint8_t*>(ResizeGlobalBlock(smaller, 100000));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(GetGlobalBlockSize(grown), 100000u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(grown[i], i + 1);
  EXPECT_TRUE(AllZero(grown, 8, 100000));
  FreeGlobalBlock(grown);
}

TEST(GlobalMemory, FailedResizeLeavesTheOldBlockIntact) {
  uint8_t* block = static_cast<uint8_t*>(AllocGlobalBlock(32));
  ASSERT_NE(block, nullptr);
  std::memset(block, 0xAB, 32);
  EXPECT_EQ(ResizeGlobalBlock(block, SIZE_MAX), nullptr);
  EXPECT_EQ(GetGlobalBlockSize(block), 32u);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(block[i], 0xAB);
  FreeGlobalBlock(block);
}

TEST(GlobalMemory, ResizeOfNothingAllocates) {
  void* block = ResizeGlobalBlock(nullptr, 24);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GetGlobalBlockSize(block), 24u);
  EXPECT_TRUE(AllZero(block, 0, 24));
  FreeGlobalBlock(block);
}

TEST(GlobalMemory, NullIsHarmless) {
  FreeGlobalBlock(nullptr);
  EXPECT_EQ(GetGlobalBlockSize(nullptr), 0u);
}

}  // namespace
