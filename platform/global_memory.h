// Zero-filled global memory blocks: the plug-in's own memory where the host
// offers none (the host buffer fallback; memory handles of our own,
// sdk/host_kit). On Windows a block is moveable global memory
// (GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT)) locked for as long as it lives;
// on POSIX it is calloc memory. Either way the pointer returned is the block's
// data, 16-byte aligned (8 on 32-bit Windows), and the block remembers its exact size.
#pragma once

#include <cstddef>
#include <cstdint>

// The largest block these functions hand out; larger requests fail.
constexpr uint64_t kMaxGlobalBlockSize = sizeof(void*) == 8 ? (uint64_t(1) << 40) : uint64_t(0x7FFF0000u) - 64u;

// A new zero-filled block of size bytes (0 is allowed), or nullptr when the
// size is absurd or the memory cannot be had.
void* AllocGlobalBlock(size_t size);

// Frees a block from AllocGlobalBlock / ResizeGlobalBlock. nullptr is ignored,
// and so is a pointer that is not the start of one of these blocks.
void FreeGlobalBlock(void* data);

// Gives the block a new size, keeping the old contents up to the smaller size
// and zero-filling any growth. Returns the (possibly moved) data pointer; the
// old pointer is no longer valid then. On failure returns nullptr and the old
// block is left intact and valid. ResizeGlobalBlock(nullptr, n) allocates.
void* ResizeGlobalBlock(void* data, size_t size);

// The size the block was allocated or resized to; 0 for nullptr or a pointer
// that is not one of these blocks.
size_t GetGlobalBlockSize(const void* data);

// Test hook: the count-th allocation from now on (0: the next one) fails, and
// so does every allocation after it until the hook is reset with -1, which
// never fails. Growing a block counts as an allocation (on Windows, where a
// resize always makes a new block, so does shrinking).
void SetGlobalBlockFailureAfter(int32_t count);

// Test hook: blocks allocated and not yet freed, across the whole process.
int64_t CountLiveGlobalBlocks();

// For the platform implementations: asked at the start of every allocation
// and growth; they report each block made (+1) and freed (-1).
bool GlobalBlockShouldFail();
void CountGlobalBlock(int32_t change);
