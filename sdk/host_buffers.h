// Run memory: blocks from the host's buffer suite, with zero-filled global
// memory of the plug-in's own when the suite is missing or fails.
#pragma once

#include <cstdint>

#include "sdk/host_interface.h"

struct HostBuffer {
  void* data;
  BufferID id;  // none: the block is global memory of our own
};

void* AllocHostBuffer(int64_t size, BufferID* id, const BufferProcs* procs);
void FreeHostBuffer(void** data, BufferID* id, const BufferProcs* procs);
