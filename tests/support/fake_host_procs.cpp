/*
 * Implements the fake host's handle and buffer suites. UsableHandleProcs and UsableBufferProcs
 * hand out function tables whose entries work on heap-made FakeHandle and FakeBuffer objects, cast
 * to the opaque Handle and BufferID types. Every entry reads or updates the one shared g_state,
 * counting calls and obeying its failure switches. g_handles lists each live handle, so DisposeH
 * ignores a pointer it does not know and IsFakeHandle can check one. Reset frees any handles still
 * listed and restores the default State; buffers are not listed, so only FreeB releases them.
 */
#include "tests/support/fake_host_procs.h"

#include <set>

#include "host/host_session.h"

namespace fake_host {
namespace {

// bytes always holds size + 1 bytes, so that even an empty handle locks to a pointer.
struct FakeHandle {
  // The handle's logical size, as SizeH reports it; bytes.size() is always one more.
  int32_t size;
  std::vector<uint8_t> bytes;
};
struct FakeBuffer {
  std::vector<uint8_t> bytes;
};

State g_state;
// Handles NewH made that DisposeH has not yet freed.
std::set<FakeHandle*> g_handles;

Handle QB_HOSTCALL NewH(int32_t size) {
  ++g_state.newCalls;
  // newCalls counts failed attempts too, since it is bumped before the check; a negative size
  // fails the same way failNew does.
  if (g_state.failNew || size < 0) return nullptr;
  // For example, size 0 gives a one-byte vector of kFreshHostMemoryByte, so LockH still returns a
  // non-null data().
  FakeHandle* h = new FakeHandle{size, std::vector<uint8_t>(static_cast<size_t>(size) + 1, kFreshHostMemoryByte)};
  g_handles.insert(h);
  ++g_state.liveHandles;
  return reinterpret_cast<Handle>(h);
}
void QB_HOSTCALL DisposeH(Handle handle) {
  ++g_state.disposeCalls;
  FakeHandle* h = reinterpret_cast<FakeHandle*>(handle);
  // A handle not in the set, already disposed or never made here, only counts the call, so it is
  // never deleted twice.
  if (g_handles.erase(h) == 0) return;
  --g_state.liveHandles;
  delete h;
}
int32_t QB_HOSTCALL SizeH(Handle handle) { return reinterpret_cast<FakeHandle*>(handle)->size; }
OSErr QB_HOSTCALL SetSizeH(Handle handle, int32_t size) {
  if (size < 0) return memFullErr;
  FakeHandle* h = reinterpret_cast<FakeHandle*>(handle);
  // Growing fills the new bytes with the fresh pattern; resize may move the storage, so a pointer
  // from an earlier LockH must not be used after this.
  h->bytes.resize(static_cast<size_t>(size) + 1, kFreshHostMemoryByte);
  h->size = size;
  return noErr;
}
void* QB_HOSTCALL LockH(Handle handle, Boolean) {
  ++g_state.lockCalls;
  // lockCalls counts failed locks as well.
  if (g_state.failLock) return nullptr;
  return reinterpret_cast<FakeHandle*>(handle)->bytes.data();
}
void QB_HOSTCALL UnlockH(Handle) { ++g_state.unlockCalls; }
void QB_HOSTCALL RecoverH(int32_t) {}
void QB_HOSTCALL DisposeRegularH(Handle) {}

OSErr QB_HOSTCALL AllocateB(int32_t size, BufferID* id) {
  if (g_state.failAllocate) return memFullErr;
  // Reports success with a null id, unlike failAllocate, which returns memFullErr and leaves id
  // untouched.
  if (g_state.allocateGivesNothing) {
    *id = nullptr;
    return noErr;
  }
  *id = reinterpret_cast<BufferID>(
      new FakeBuffer{std::vector<uint8_t>(static_cast<size_t>(size) + 1, kFreshHostMemoryByte)});
  ++g_state.liveBuffers;
  return noErr;
}
void* QB_HOSTCALL LockB(BufferID id, Boolean) {
  ++g_state.bufferLocks;
  return reinterpret_cast<FakeBuffer*>(id)->bytes.data();
}
void QB_HOSTCALL UnlockB(BufferID) { ++g_state.bufferUnlocks; }
void QB_HOSTCALL FreeB(BufferID id) {
  delete reinterpret_cast<FakeBuffer*>(id);
  // liveBuffers drops on every FreeB call.
  --g_state.liveBuffers;
}
int32_t QB_HOSTCALL SpaceB() { return g_state.space; }

}  // namespace

State& Host() { return g_state; }

void Reset() {
  for (FakeHandle* h : g_handles) delete h;
  g_handles.clear();
  // A fresh State zeroes every counter and switch and puts space back to 123456.
  g_state = State();
}

HandleProcs UsableHandleProcs() {
  HandleProcs p{};
  // Version and count are the header's current constants, so a suite built here passes a host's
  // version checks.
  p.handleProcsVersion = kCurrentHandleProcsVersion;
  p.numHandleProcs = kCurrentHandleProcsCount;
  p.newProc = NewH;
  p.disposeProc = DisposeH;
  p.getSizeProc = SizeH;
  p.setSizeProc = SetSizeH;
  p.lockProc = LockH;
  p.unlockProc = UnlockH;
  p.recoverSpaceProc = RecoverH;
  p.disposeRegularHandleProc = DisposeRegularH;
  return p;
}

BufferProcs UsableBufferProcs() {
  BufferProcs p{};
  p.bufferProcsVersion = kCurrentBufferProcsVersion;
  p.numBufferProcs = kCurrentBufferProcsCount;
  p.allocateProc = AllocateB;
  p.lockProc = LockB;
  p.unlockProc = UnlockB;
  p.freeProc = FreeB;
  p.spaceProc = SpaceB;
  return p;
}

bool IsFakeHandle(Handle h) { return g_handles.count(reinterpret_cast<FakeHandle*>(h)) != 0; }

}  // namespace fake_host
