// A small fake host for the kit and image tests: a handle suite and a buffer suite over
// std::vector storage, with counters and failure switches. Fresh memory holds the
// substitute host's pattern, not zeroes.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/host_interface.h"

namespace fake_host {

struct State {
  int liveHandles = 0;
  int newCalls = 0;
  int disposeCalls = 0;
  int lockCalls = 0;
  int unlockCalls = 0;
  bool failNew = false;
  bool failLock = false;
  int liveBuffers = 0;
  int bufferLocks = 0;
  int bufferUnlocks = 0;
  bool failAllocate = false;
  bool allocateGivesNothing = false;
  int32_t space = 123456;
};

// The one fake host state; Reset() before each test.
State& Host();
void Reset();

// Full, usable suites (version and count as hosts give them).
HandleProcs UsableHandleProcs();
BufferProcs UsableBufferProcs();

// True when h was made by the fake host's newProc and not yet disposed.
bool IsFakeHandle(Handle h);

}  // namespace fake_host
