/*
 * AllocHostBuffer takes memory from the host buffer suite and records its BufferID, or else
 * returns a global block with a null id. FreeHostBuffer uses that id to choose the matching
 * release path.
 */
#include "sdk/host_buffers.h"

#include "platform/global_memory.h"
#include "sdk/host_kit.h"

void* AllocHostBuffer(int64_t size, BufferID* id, const BufferProcs* procs) {
  // Sizes outside int32 cannot be passed to the suite's int32 size, so they fail at once rather
  // than being truncated.
  if (size < 0 || size > INT32_MAX) {
    if (id) *id = nullptr;
    return nullptr;
  }
  if (id && procs && BufferSuiteUsable(procs)) {
    BufferID got = nullptr;
    if (HostAllocateBuffer(procs, static_cast<int32_t>(size), &got) == noErr && got) {
      void* data = HostLockBuffer(procs, got, true);
      if (data) {
        *id = got;
        return data;
      }
      // A block we cannot lock is of no use: give it back before falling back.
      HostFreeBuffer(procs, got);
    }
  }
  if (id) *id = nullptr;
  return AllocGlobalBlock(static_cast<size_t>(size));
}

void FreeHostBuffer(void** data, BufferID* id, const BufferProcs* procs) {
  if (!data || !*data) return;
  if (id && *id && procs) {
    HostUnlockBuffer(procs, *id);
    HostFreeBuffer(procs, *id);
  } else {
    FreeGlobalBlock(*data);
  }
  *data = nullptr;
  if (id) *id = nullptr;
}
