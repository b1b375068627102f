// The host's handle and buffer suites and its direct callbacks (abort,
// progress, displayPixels). The plug-in calls them without a context, so
// they act on the session whose selector is running.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/host_session.h"
#include "host/pixel_map_rows.h"

namespace {

// Set by SetActiveHostSession while a selector runs. Every callback below dereferences it without
// a check, so it must be set before the plug-in is entered.
HostSession* gActiveSession = nullptr;

// Reported both by HostBufferSpace and as the record's maxSpace; a buffer request above it fails
// with memFullErr.
constexpr int32_t kHostSpace = 1 << 30;  // what the host claims it can hand out

// The map key is the SessionBlock's own address, and that address is what the plug-in receives as
// its Handle or BufferID. A negative size or a failed malloc returns null, and the unique_ptr then
// frees the unregistered block.
SessionBlock* NewBlock(std::map<void*, std::unique_ptr<SessionBlock>>& blocks, int32_t size) {
  if (size < 0) return nullptr;
  auto block = std::make_unique<SessionBlock>();
  // One byte more, so that an empty block still has an address.
  block->data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size) + 1));
  if (!block->data) return nullptr;
  // The extra byte is filled as well.
  std::memset(block->data, kFreshHostMemoryByte, static_cast<size_t>(size) + 1);
  block->size = size;
  SessionBlock* token = block.get();
  blocks[token] = std::move(block);
  return token;
}

SessionBlock* FindBlock(std::map<void*, std::unique_ptr<SessionBlock>>& blocks, void* token) {
  auto it = blocks.find(token);
  return it == blocks.end() ? nullptr : it->second.get();
}

// A null token is ignored; any other unknown token is only counted in badDisposes. The data is
// freed by hand because the unique_ptr owns only the SessionBlock.
void DisposeBlock(HostSession& session, std::map<void*, std::unique_ptr<SessionBlock>>& blocks, void* token) {
  auto it = blocks.find(token);
  if (it == blocks.end()) {
    if (token) ++session.badDisposes;
    return;
  }
  std::free(it->second->data);
  blocks.erase(it);
}

// Handle suite
Handle QB_HOSTCALL HostNewHandle(int32_t size) {
  HostSession& s = *gActiveSession;
  // With failHandleNew set, every new handle comes back null.
  if (s.failures.failHandleNew) return nullptr;
  return NewSessionHandle(s, size);
}

void QB_HOSTCALL HostDisposeHandle(Handle h) { DisposeSessionHandle(*gActiveSession, h); }

int32_t QB_HOSTCALL HostGetHandleSize(Handle h) {
  SessionBlock* block = FindSessionHandle(*gActiveSession, h);
  // An unknown handle reports size 0 rather than an error.
  return block ? block->size : 0;
}

OSErr QB_HOSTCALL HostSetHandleSize(Handle h, int32_t newSize) {
  SessionBlock* block = FindSessionHandle(*gActiveSession, h);
  if (!block) return nilHandleErr;
  if (newSize < 0) return paramErr;
  // The extra byte keeps a handle resized to 0 addressable. On failure the block is left
  // unchanged. realloc may move the data, so a pointer from an earlier lock may no longer point at
  // it.
  auto* data = static_cast<uint8_t*>(std::realloc(block->data, static_cast<size_t>(newSize) + 1));
  if (!data) return memFullErr;
  // Growing from 10 to 16 bytes fills bytes 10..15 with kFreshHostMemoryByte.
  if (newSize > block->size)
    std::memset(data + block->size, kFreshHostMemoryByte, static_cast<size_t>(newSize - block->size));
  block->data = data;
  block->size = newSize;
  return noErr;
}

void* QB_HOSTCALL HostLockHandle(Handle h, Boolean) {
  HostSession& s = *gActiveSession;
  SessionBlock* block = FindSessionHandle(s, h);
  // An unknown handle or the failHandleLock flag gives null without touching the count; the count
  // never pins or moves memory.
  if (!block || s.failures.failHandleLock) return nullptr;
  ++block->locks;
  return block->data;
}

void QB_HOSTCALL HostUnlockHandle(Handle h) {
  SessionBlock* block = FindSessionHandle(*gActiveSession, h);
  // Extra unlocks stop at zero instead of going negative.
  if (block && block->locks > 0) --block->locks;
}

void QB_HOSTCALL HostRecoverSpace(int32_t) {}

// Buffer suite
OSErr QB_HOSTCALL HostAllocateBuffer(int32_t size, BufferID* bufferID) {
  HostSession& s = *gActiveSession;
  // *bufferID is cleared before any other check, so every later failure leaves it null.
  if (!bufferID) return paramErr;
  *bufferID = nullptr;
  if (size < 0) return paramErr;
  if (s.failures.failBufferAllocate || size > kHostSpace) return memFullErr;
  SessionBlock* block = NewBlock(s.buffers, size);
  if (!block) return memFullErr;
  *bufferID = reinterpret_cast<BufferID>(block);
  return noErr;
}

void* QB_HOSTCALL HostLockBuffer(BufferID id, Boolean) {
  HostSession& s = *gActiveSession;
  SessionBlock* block = FindBlock(s.buffers, id);
  if (!block || s.failures.failBufferLock) return nullptr;
  ++block->locks;
  return block->data;
}

void QB_HOSTCALL HostUnlockBuffer(BufferID id) {
  SessionBlock* block = FindBlock(gActiveSession->buffers, id);
  if (block && block->locks > 0) --block->locks;
}

void QB_HOSTCALL HostFreeBuffer(BufferID id) { DisposeBlock(*gActiveSession, gActiveSession->buffers, id); }

int32_t QB_HOSTCALL HostBufferSpace() { return kHostSpace; }

// Direct callbacks
Boolean QB_HOSTCALL HostAbort() {
  HostSession& s = *gActiveSession;
  // Every call is counted first. The user's stop request answers yes at once; otherwise, with
  // abortAfter = 2, calls 1 and 2 answer no and call 3 and every later call answer yes, and
  // abortAfter = 0 answers yes from the first call.
  ++s.abortCalls;
  if (s.userAsksToStop && s.userAsksToStop()) return true;
  return s.failures.abortAfter >= 0 && s.abortCalls > s.failures.abortAfter;
}

void DrawProgressBar(HostSession& s, int32_t done, int32_t total) {
  if (total <= 0) return;
  // Only a run that takes a while gets a bar.
  if (s.barShown < 0 && std::chrono::steady_clock::now() - s.runStart < std::chrono::milliseconds(500)) return;
  // The product is taken in 64 bits so it cannot overflow int32. For done 150 and total 600 this
  // gives 25%, which fills 10 of the 40 cells; a repeat of the shown percentage draws nothing.
  int64_t percent = static_cast<int64_t>(done) * 100 / total;
  if (percent < 0) percent = 0;
  if (percent > 100) percent = 100;
  if (percent == s.barShown) return;
  s.barShown = static_cast<int32_t>(percent);
  char bar[41];
  int filled = static_cast<int>(percent * 40 / 100);
  for (int i = 0; i < 40; ++i) bar[i] = i < filled ? '#' : '-';
  bar[40] = '\0';
  // The carriage return sends the cursor back to the start of the line, so each draw overwrites
  // the last one.
  std::fprintf(stderr, "\r[%s] %3d%%", bar, s.barShown);
  std::fflush(stderr);
}

void QB_HOSTCALL HostProgress(int32_t done, int32_t total) {
  HostSession& s = *gActiveSession;
  // Every call is recorded, whether or not a bar is drawn.
  s.progressCalls.push_back({done, total});
  if (s.showProgressBar) DrawProgressBar(s, done, total);
}

OSErr QB_HOSTCALL HostDisplayPixels(const PSPixelMap* source, const VRect* srcRect, int32_t dstRow, int32_t dstCol,
                                    void* platformContext) {
  HostSession& s = *gActiveSession;
  // Counted before the arguments are checked, so calls with null arguments are counted too.
  ++s.displayPixelsCount;
  if (!source || !srcRect) return paramErr;
  DisplayPixelsCall call{};
  call.srcRect = *srcRect;
  call.dstRow = dstRow;
  call.dstCol = dstCol;
  // Only the fields of the version the plug-in declares are read.
  size_t known = source->version >= 3   ? sizeof(PSPixelMap)
                 : source->version == 2 ? offsetof(PSPixelMap, depth)
                 : source->version == 1 ? offsetof(PSPixelMap, pixelOverlays)
                                        : offsetof(PSPixelMap, mat);
  std::memcpy(&call.map, source, known);
  const VRect& b = source->bounds;
  const VRect& r = *srcRect;
  // srcRect must lie within the map's bounds and must not be inverted. A call that fails this is
  // still logged, but it returns paramErr.
  bool inside = r.top >= b.top && r.left >= b.left && r.bottom <= b.bottom && r.right <= b.right && r.top <= r.bottom &&
                r.left <= r.right;
  // Only a non-zero rowBytes is required, and the row offsets below are signed, so a negative
  // rowBytes walks the rows upward.
  bool readable = inside && source->baseAddr && source->colBytes > 0 && source->rowBytes != 0;
  if (readable && s.keepDisplayCalls) {
    // For r.left 2, r.right 6 and colBytes 3, each row adds 12 bytes, starting (r.left - b.left) *
    // 3 bytes into its source row.
    int64_t width = static_cast<int64_t>(r.right - r.left) * source->colBytes;
    for (int32_t y = r.top; y < r.bottom; ++y) {
      const uint8_t* row = static_cast<const uint8_t*>(source->baseAddr) +
                           static_cast<int64_t>(y - b.top) * source->rowBytes +
                           static_cast<int64_t>(r.left - b.left) * source->colBytes;
      call.pixels.insert(call.pixels.end(), row, row + width);
    }
  }
  // The map is copied here because call is moved into displayCalls on the next line.
  const PSPixelMap map = call.map;
  if (s.keepDisplayCalls) s.displayCalls.push_back(std::move(call));
  if (!readable) return paramErr;
  bool empty = r.top == r.bottom || r.left == r.right;
  // Drawing needs a drawer, a platform context and a non-empty rectangle. If the conversion to BGR
  // rows fails, the call returns paramErr.
  if (s.drawOnDevice && platformContext && !empty) {
    std::vector<uint8_t> rows;
    int32_t width = 0, height = 0;
    if (!PixelMapToBgrRows(map, r, rows, width, height)) return paramErr;
    s.drawOnDevice(platformContext, dstRow, dstCol, width, height, rows);
  }
  return noErr;
}

OSErr QB_HOSTCALL HostAdvanceState() {
  HostSession& s = *gActiveSession;
  ++s.advanceStateCalls;
  const HostFailures& f = s.failures;
  // With advanceStateErrorAfter 2 and advanceStateFailures 1, calls 1 and 2 deliver tiles, call 3
  // returns the error, and calls 4 onward deliver again; with advanceStateFailures -1, every call
  // from 3 on fails. A failing call delivers nothing and commits no pending output.
  if (f.advanceStateErrorAfter >= 0 && s.advanceStateCalls > f.advanceStateErrorAfter &&
      (f.advanceStateFailures < 0 || s.advanceStateCalls <= f.advanceStateErrorAfter + f.advanceStateFailures)) {
    return f.advanceStateError;
  }
  return DeliverRequestedTiles(s);
}

}  // namespace

HostSession* ActiveHostSession() { return gActiveSession; }
void SetActiveHostSession(HostSession* session) { gActiveSession = session; }

Handle NewSessionHandle(HostSession& session, int32_t size) {
  return reinterpret_cast<Handle>(NewBlock(session.handles, size));
}

SessionBlock* FindSessionHandle(HostSession& session, Handle handle) { return FindBlock(session.handles, handle); }

void DisposeSessionHandle(HostSession& session, Handle handle) {
  // Because tokens are block addresses, a later handle can reuse this address; clearing the field
  // keeps such a handle from being taken for the offered one.
  if (handle == session.offeredDescriptor) session.offeredDescriptor = nullptr;
  DisposeBlock(session, session.handles, handle);
}

void EndProgressBar(HostSession& s, bool completed) {
  // If no bar was ever drawn, nothing is written, not even the newline.
  if (s.barShown < 0) return;
  // The plug-in reports every 32nd row, so its last call can lie well short
  // of the end: a completed run fills the bar.
  if (completed) DrawProgressBar(s, 1, 1);
  std::fprintf(stderr, "\n");
}

size_t CountLiveHandles(const HostSession& session) { return session.handles.size(); }
size_t CountLiveBuffers(const HostSession& session) { return session.buffers.size(); }

void FillHostSuites(HostSession& s) {
  FilterRecord& r = s.record;
  // The tables live in the session, and the record points at these copies, so the session must
  // stay where it is while the plug-in runs; its copy operations are deleted.
  s.handleProcs = HandleProcs{kCurrentHandleProcsVersion, kCurrentHandleProcsCount, HostNewHandle,  HostDisposeHandle,
                              HostGetHandleSize,          HostSetHandleSize,        HostLockHandle, HostUnlockHandle,
                              HostRecoverSpace,           HostDisposeHandle};
  s.bufferProcs = BufferProcs{kCurrentBufferProcsVersion, kCurrentBufferProcsCount, HostAllocateBuffer, HostLockBuffer,
                              HostUnlockBuffer,           HostFreeBuffer,           HostBufferSpace};
  // The failure flags remove a suite by leaving its pointer null. The abort and progress
  // procedures are set in every case.
  r.handleProcs = s.failures.noHandleProcs ? nullptr : &s.handleProcs;
  r.bufferProcs = s.failures.noBufferProcs ? nullptr : &s.bufferProcs;
  r.abortProc = HostAbort;
  r.progressProc = HostProgress;
  r.displayPixels = s.failures.noDisplayPixels ? nullptr : HostDisplayPixels;
  r.advanceState = s.failures.noAdvanceState ? nullptr : HostAdvanceState;
  r.maxSpace = kHostSpace;
}

HostSession::~HostSession() {
  // Frees the data of blocks the plug-in never disposed. The SessionBlocks themselves go with the
  // maps' unique_ptrs.
  for (auto& entry : handles) std::free(entry.second->data);
  for (auto& entry : buffers) std::free(entry.second->data);
}
