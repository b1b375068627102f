// POSIX global memory blocks: calloc with a 16-byte header that holds the size
// and a marker.
#include "platform/global_memory.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint64_t kBlockMarker = 0x4B4C424C424F4C47ull;  // "GLOBLBLK"

// Sits directly before the pointer the caller gets; size is the requested data size, not the
// allocation, and the marker is how HeaderOf recognises blocks made by AllocGlobalBlock.
struct BlockHeader {
  uint64_t size;
  uint64_t marker;
};
static_assert(sizeof(BlockHeader) == 16, "header keeps 16-byte alignment");

// Steps back 16 bytes from the data pointer and accepts the header only when the marker matches,
// so a null or unrecognised pointer gives nullptr and the free, resize and size calls then do
// nothing, fail or report 0.
BlockHeader* HeaderOf(const void* data) {
  if (data == nullptr) return nullptr;
  BlockHeader* header =
      reinterpret_cast<BlockHeader*>(static_cast<uint8_t*>(const_cast<void*>(data)) - sizeof(BlockHeader));
  return header->marker == kBlockMarker ? header : nullptr;
}

bool SizeIsSane(uint64_t size) { return size <= kMaxGlobalBlockSize; }

}  // namespace

void* AllocGlobalBlock(size_t size) {
  // Summed in 64 bits so adding the header cannot wrap a 32-bit size_t; the total > SIZE_MAX test
  // then refuses such a size.
  const uint64_t total = uint64_t(size) + sizeof(BlockHeader);
  if (!SizeIsSane(size) || total > SIZE_MAX || GlobalBlockShouldFail()) return nullptr;
  // calloc zero-fills, so a new block's data reads as zeros.
  BlockHeader* header = static_cast<BlockHeader*>(std::calloc(1, static_cast<size_t>(total)));
  if (header == nullptr) return nullptr;
  header->size = size;
  header->marker = kBlockMarker;
  CountGlobalBlock(1);
  // header + 1 is the first byte after the 16-byte header.
  return header + 1;
}

void FreeGlobalBlock(void* data) {
  BlockHeader* header = HeaderOf(data);
  if (header == nullptr) return;
  header->marker = 0;
  std::free(header);
  CountGlobalBlock(-1);
}

void* ResizeGlobalBlock(void* data, size_t size) {
  if (data == nullptr) return AllocGlobalBlock(size);
  BlockHeader* header = HeaderOf(data);
  if (header == nullptr) return nullptr;
  const uint64_t total = uint64_t(size) + sizeof(BlockHeader);
  if (!SizeIsSane(size) || total > SIZE_MAX) return nullptr;
  const uint64_t oldSize = header->size;
  // Only growth consults GlobalBlockShouldFail; shrinking or keeping the size goes straight to
  // realloc.
  if (size > oldSize && GlobalBlockShouldFail()) return nullptr;
  BlockHeader* grown = static_cast<BlockHeader*>(std::realloc(header, static_cast<size_t>(total)));
  if (grown == nullptr) return nullptr;  // realloc left the old block as it was
  // realloc leaves the new tail undefined, so it is zeroed to match AllocGlobalBlock: growing from
  // 10 to 16 bytes clears bytes 10 to 15.
  if (size > oldSize) {
    std::memset(reinterpret_cast<uint8_t*>(grown + 1) + oldSize, 0, static_cast<size_t>(size - oldSize));
  }
  grown->size = size;
  return grown + 1;
}

size_t GetGlobalBlockSize(const void* data) {
  const BlockHeader* header = HeaderOf(data);
  // 0 both for a null or unrecognised pointer and for a real block of size 0.
  return header == nullptr ? 0 : static_cast<size_t>(header->size);
}
