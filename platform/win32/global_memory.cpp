// Windows global memory blocks: moveable, zero-filled global memory
// (GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT)), locked with GlobalLock for as
// long as the block lives. A 16-byte header at the start of the locked memory
// keeps the exact size (GlobalSize may round up) and a marker; the caller gets
// the data after it.
#include "platform/global_memory.h"

#include <windows.h>

#include <cstring>

namespace {

constexpr uint32_t kBlockMarker = 0x4B4C4247u;  // "GBLK"

struct BlockHeader {
  uint64_t size;
  uint32_t marker;
  uint32_t unused;
};
static_assert(sizeof(BlockHeader) == 16, "header keeps the allocator's alignment");

BlockHeader* HeaderOf(const void* data) {
  if (data == nullptr) return nullptr;
  BlockHeader* header =
      reinterpret_cast<BlockHeader*>(static_cast<uint8_t*>(const_cast<void*>(data)) - sizeof(BlockHeader));
  return header->marker == kBlockMarker ? header : nullptr;
}

bool SizeIsSane(uint64_t size) { return size <= kMaxGlobalBlockSize; }

void ReleaseLockedMemory(void* locked) {
  HGLOBAL memory = GlobalHandle(locked);
  if (memory == nullptr) return;
  GlobalUnlock(memory);
  GlobalFree(memory);
}

}  // namespace

void* AllocGlobalBlock(size_t size) {
  const uint64_t total = uint64_t(size) + sizeof(BlockHeader);
  if (!SizeIsSane(size) || total > SIZE_MAX || GlobalBlockShouldFail()) return nullptr;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(total));
  if (memory == nullptr) return nullptr;
  BlockHeader* header = static_cast<BlockHeader*>(GlobalLock(memory));
  if (header == nullptr) {
    GlobalFree(memory);
    return nullptr;
  }
  header->size = size;
  header->marker = kBlockMarker;
  CountGlobalBlock(1);
  return header + 1;
}

void FreeGlobalBlock(void* data) {
  BlockHeader* header = HeaderOf(data);
  if (header == nullptr) return;
  header->marker = 0;
  ReleaseLockedMemory(header);
  CountGlobalBlock(-1);
}

// A new block, the old contents copied, the old block freed: the old block stays
// locked and untouched until the new one exists, so a failure leaves it intact.
void* ResizeGlobalBlock(void* data, size_t size) {
  if (data == nullptr) return AllocGlobalBlock(size);
  BlockHeader* header = HeaderOf(data);
  if (header == nullptr) return nullptr;
  void* grown = AllocGlobalBlock(size);  // zero-filled, so the growth is zero
  if (grown == nullptr) return nullptr;
  const uint64_t keep = header->size < uint64_t(size) ? header->size : uint64_t(size);
  std::memcpy(grown, data, static_cast<size_t>(keep));
  FreeGlobalBlock(data);
  return grown;
}

size_t GetGlobalBlockSize(const void* data) {
  const BlockHeader* header = HeaderOf(data);
  return header == nullptr ? 0 : static_cast<size_t>(header->size);
}
