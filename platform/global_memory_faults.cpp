// Allocation failure injection and a live-block count for global memory,
// shared by the platform implementations; the tests use them to check that
// every failure path gives back what it took.
#include <atomic>

#include "platform/global_memory.h"

namespace {

// Allocations left to succeed before all of them fail; -1 never fails.
std::atomic<int32_t> gAllocationsLeft{-1};
std::atomic<int64_t> gLiveBlocks{0};

}  // namespace

void SetGlobalBlockFailureAfter(int32_t count) { gAllocationsLeft.store(count < 0 ? -1 : count); }

int64_t CountLiveGlobalBlocks() { return gLiveBlocks.load(); }

bool GlobalBlockShouldFail() {
  int32_t left = gAllocationsLeft.load();
  while (left > 0) {
    if (gAllocationsLeft.compare_exchange_weak(left, left - 1)) return false;
  }
  return left == 0;
}

void CountGlobalBlock(int32_t change) { gLiveBlocks.fetch_add(change); }
