// A tiny filter with the plug-in entry signature, compiled into the tests:
// it inverts the filter rectangle row by row through the host's tile
// protocol, and exercises the host's handles, progress, abort and
// descriptor procedures the way a real plug-in does.
#pragma once
#include <cstdint>

#include "sdk/host_interface.h"

struct FakeFilterLog {
  int32_t startRuns = 0;         // Start calls that found the parameters handle already made
  int32_t replayedOverlap = -1;  // '0002' read from the replayed descriptor, -1 none
  OSErr readerClose = 0;
  bool continueWithoutAdvanceState = false;  // one row per Continue, as an old plug-in
};

extern FakeFilterLog gFakeFilterLog;

constexpr DescriptorKeyID kFakeOverlapKey = FourCharCode("0002");
constexpr int32_t kFakeRecordedOverlap = 42;

void QB_HOSTCALL FakeFilterEntry(int16_t selector, void* parameterBlock, intptr_t* data, int16_t* result);
