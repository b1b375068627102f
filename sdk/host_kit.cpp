// The host SDK common code: see host_kit.h.
#include "sdk/host_kit.h"

#include <cstring>

#include "platform/global_memory.h"

namespace {

// ---------------------------------------------------------------------------
// Own memory handles

struct OwnHandleMaster {
  // The block from AllocGlobalBlock that holds the handle's bytes; the size is read back with
  // GetGlobalBlockSize rather than stored here.
  void* data;
  // Written only after both allocations succeed and zeroed on dispose, so MasterOf accepts the
  // block only between those two points.
  char tag[4];  // "OTOF"
};

// The byte form of the tag, used by memcmp and memcpy; the static_assert ties it to the header's
// kOwnHandleTag code.
constexpr char kOwnTagBytes[4] = {'O', 'T', 'O', 'F'};
static_assert(kOwnHandleTag == FourCharCode('O', 'T', 'O', 'F'), "tag bytes and code agree");

// Only the Own* functions write this, through SetHandleError; calls routed to the host's suite
// leave it as it was.
OSErr g_lastHandleError = noErr;
// Null until SetModuleInstance stores a value.
void* g_moduleInstance = nullptr;

// Reads any non-null Handle as an OwnHandleMaster and accepts it only when its four tag bytes
// match; callers turn nullptr into nilHandleErr or memWZErr.
OwnHandleMaster* MasterOf(Handle handle) {
  if (handle == nullptr) return nullptr;
  OwnHandleMaster* master = reinterpret_cast<OwnHandleMaster*>(handle);
  if (std::memcmp(master->tag, kOwnTagBytes, sizeof master->tag) != 0) return nullptr;
  return master;
}

// Returns its argument, so a caller can record and return an error in one statement, as
// OwnSetHandleSize does.
OSErr SetHandleError(OSErr err) {
  g_lastHandleError = err;
  return err;
}

}  // namespace

bool IsOwnHandle(Handle handle) { return MasterOf(handle) != nullptr; }

OSErr GetLastHandleError() { return g_lastHandleError; }

// A negative size fails before anything is allocated; the master block comes first, then the data
// block.
Handle OwnNewHandle(int32_t size) {
  if (size < 0) {
    SetHandleError(memFullErr);
    return nullptr;
  }
  OwnHandleMaster* master = static_cast<OwnHandleMaster*>(AllocGlobalBlock(sizeof(OwnHandleMaster)));
  if (master == nullptr) {
    SetHandleError(memFullErr);
    return nullptr;
  }
  master->data = AllocGlobalBlock(static_cast<size_t>(size));
  if (master->data == nullptr) {
    // The master block is freed again so a failed data allocation leaves nothing behind.
    FreeGlobalBlock(master);
    SetHandleError(memFullErr);
    return nullptr;
  }
  // The tag goes in last: until here MasterOf would reject this block.
  std::memcpy(master->tag, kOwnTagBytes, sizeof master->tag);
  SetHandleError(noErr);
  return reinterpret_cast<Handle>(master);
}

void OwnDisposeHandle(Handle handle) {
  OwnHandleMaster* master = MasterOf(handle);
  if (master == nullptr) {
    SetHandleError(nilHandleErr);
    return;
  }
  // The data is freed while the master block still holds its pointer; the master block is freed
  // only after its tag is cleared.
  FreeGlobalBlock(master->data);
  master->data = nullptr;
  std::memset(master->tag, 0, sizeof master->tag);  // a stale copy of the handle no longer passes
  FreeGlobalBlock(master);
  SetHandleError(noErr);
}

int32_t OwnGetHandleSize(Handle handle) {
  OwnHandleMaster* master = MasterOf(handle);
  if (master == nullptr) {
    SetHandleError(nilHandleErr);
    return 0;
  }
  SetHandleError(noErr);
  return static_cast<int32_t>(GetGlobalBlockSize(master->data));
}

OSErr OwnSetHandleSize(Handle handle, int32_t size) {
  OwnHandleMaster* master = MasterOf(handle);
  if (master == nullptr) return SetHandleError(memWZErr);
  if (size < 0) return SetHandleError(memFullErr);
  void* resized = ResizeGlobalBlock(master->data, static_cast<size_t>(size));
  if (resized == nullptr) return SetHandleError(memFullErr);
  // The pointer is taken from the result because the resized block may sit elsewhere; on nullptr
  // the old block stays in master->data.
  master->data = resized;
  return SetHandleError(noErr);
}

// There is no lock count: this hands back the current data pointer, which OwnSetHandleSize can
// replace, and moveHigh is ignored.
void* OwnLockHandle(Handle handle, Boolean /*moveHigh*/) {
  OwnHandleMaster* master = MasterOf(handle);
  if (master == nullptr) {
    SetHandleError(nilHandleErr);
    return nullptr;
  }
  SetHandleError(noErr);
  return master->data;
}

// Only checks the tag and records the outcome.
void OwnUnlockHandle(Handle handle) { SetHandleError(MasterOf(handle) == nullptr ? nilHandleErr : noErr); }

Handle OwnDuplicateHandle(Handle handle) {
  OwnHandleMaster* source = MasterOf(handle);
  if (source == nullptr) {
    SetHandleError(nilHandleErr);
    return nullptr;
  }
  // The copy takes its size from the platform block, e.g. a 12-byte source gives a 12-byte
  // OwnNewHandle followed by a 12-byte memcpy.
  const size_t size = GetGlobalBlockSize(source->data);
  Handle copy = OwnNewHandle(static_cast<int32_t>(size));
  if (copy == nullptr) return nullptr;  // OwnNewHandle set -108
  std::memcpy(reinterpret_cast<OwnHandleMaster*>(copy)->data, source->data, size);
  SetHandleError(noErr);
  return copy;
}

// ---------------------------------------------------------------------------
// Handle procedures: the host's suite or our own handles

bool HandleSuiteUsable(const HandleProcs* procs) {
  // The handle suite must match the version exactly, while the buffer suite accepts any version at
  // or above its constant.
  return procs != nullptr && procs->handleProcsVersion == kCurrentHandleProcsVersion &&
         procs->numHandleProcs >= kCurrentHandleProcsCount && procs->newProc != nullptr &&
         procs->disposeProc != nullptr && procs->getSizeProc != nullptr && procs->setSizeProc != nullptr;
}

// Each call re-tests the suite, so a handle must always be passed with the procs it was made with;
// host handles and own handles are not interchangeable.
Handle HostNewHandle(const HandleProcs* procs, int32_t size) {
  if (HandleSuiteUsable(procs)) return procs->newProc(size);
  return OwnNewHandle(size);
}

void HostDisposeHandle(const HandleProcs* procs, Handle handle) {
  if (HandleSuiteUsable(procs)) {
    // With the host suite a null handle is skipped silently; the own path records nilHandleErr for
    // it instead.
    if (handle != nullptr) procs->disposeProc(handle);
    return;
  }
  OwnDisposeHandle(handle);
}

int32_t HostGetHandleSize(const HandleProcs* procs, Handle handle) {
  if (HandleSuiteUsable(procs)) return handle != nullptr ? procs->getSizeProc(handle) : 0;
  return OwnGetHandleSize(handle);
}

OSErr HostSetHandleSize(const HandleProcs* procs, Handle handle, int32_t size) {
  // A null handle gives nilHandleErr here, but memWZErr on the own path.
  if (HandleSuiteUsable(procs)) return handle != nullptr ? procs->setSizeProc(handle, size) : nilHandleErr;
  return OwnSetHandleSize(handle, size);
}

void* HostLockHandle(const HandleProcs* procs, Handle handle, Boolean moveHigh) {
  if (HandleSuiteUsable(procs)) {
    // lockProc is not among the procedures HandleSuiteUsable requires, so its absence is handled
    // per call.
    if (handle == nullptr || procs->lockProc == nullptr) return nullptr;
    return procs->lockProc(handle, moveHigh);
  }
  return OwnLockHandle(handle, moveHigh);
}

void HostUnlockHandle(const HandleProcs* procs, Handle handle) {
  if (HandleSuiteUsable(procs)) {
    if (handle != nullptr && procs->unlockProc != nullptr) procs->unlockProc(handle);
    return;
  }
  OwnUnlockHandle(handle);
}

Handle HostDuplicateHandle(const HandleProcs* procs, Handle handle) {
  if (!HandleSuiteUsable(procs)) return OwnDuplicateHandle(handle);
  // The host path needs lockProc to reach the bytes; without it no copy is attempted.
  if (handle == nullptr || procs->lockProc == nullptr) return nullptr;
  const int32_t size = procs->getSizeProc(handle);
  if (size < 0) return nullptr;
  Handle copy = procs->newProc(size);
  if (copy == nullptr) return nullptr;
  void* from = procs->lockProc(handle, false);
  void* to = procs->lockProc(copy, false);
  // A zero-size copy succeeds even when a lock returns nullptr, since there is nothing to copy;
  // e.g. size 0 skips the memcpy and returns the empty copy.
  const bool ok = (from != nullptr && to != nullptr) || size == 0;
  if (ok && size > 0) std::memcpy(to, from, static_cast<size_t>(size));
  // Only handles that actually locked are unlocked; without unlockProc both stay locked.
  if (procs->unlockProc != nullptr) {
    if (to != nullptr) procs->unlockProc(copy);
    if (from != nullptr) procs->unlockProc(handle);
  }
  // On a failed lock the new handle is disposed, so the caller gets nullptr and no leaked copy.
  if (!ok) {
    procs->disposeProc(copy);
    return nullptr;
  }
  return copy;
}

// ---------------------------------------------------------------------------
// The globals allocator

void* AllocateGlobals(int16_t* result, FilterRecord* filterRecord, const HandleProcs* procs, int32_t size,
                      intptr_t* data, void (*init)(void*)) {
  // The block must hold a GlobalsHead because one is written at its start; e.g. size 0 returns
  // nullptr before any handle is made.
  if (data == nullptr || size < static_cast<int32_t>(sizeof(GlobalsHead))) return nullptr;
  void* block = nullptr;
  // A non-zero *data is the handle from an earlier call; it is relocked without running init, so
  // the block's contents carry over between calls.
  if (*data != 0) {
    block = HostLockHandle(procs, reinterpret_cast<Handle>(*data), false);
    if (block == nullptr) return nullptr;
  } else {
    Handle handle = HostNewHandle(procs, size);
    if (handle == nullptr) return nullptr;
    block = HostLockHandle(procs, handle, false);
    if (block == nullptr) {
      HostDisposeHandle(procs, handle);
      return nullptr;
    }
    // init runs only on a fresh block, and *data is set after it, so every earlier failure leaves
    // *data at zero.
    if (init != nullptr) init(block);
    *data = reinterpret_cast<intptr_t>(handle);
  }
  // The head is refreshed on every call because result and filterRecord can differ from one call
  // to the next.
  if (result != nullptr) *result = noErr;
  GlobalsHead* head = static_cast<GlobalsHead*>(block);
  head->result = result;
  head->filterRecord = filterRecord;
  return block;
}

// ---------------------------------------------------------------------------
// Buffer procedures

bool BufferSuiteUsable(const BufferProcs* procs) {
  return procs != nullptr && procs->bufferProcsVersion >= kCurrentBufferProcsVersion &&
         procs->numBufferProcs >= kCurrentBufferProcsCount && procs->allocateProc != nullptr &&
         procs->lockProc != nullptr && procs->unlockProc != nullptr && procs->freeProc != nullptr;
}

OSErr HostAllocateBuffer(const BufferProcs* procs, int32_t size, BufferID* bufferID) {
  // A null bufferID cannot be cleared, so it fails before the suite is checked.
  if (bufferID == nullptr) return memFullErr;
  *bufferID = nullptr;
  if (!BufferSuiteUsable(procs) || size < 0) return memFullErr;
  const OSErr err = procs->allocateProc(size, bufferID);
  // The id is cleared again in case the host wrote one before failing.
  if (err != noErr) {
    *bufferID = nullptr;
    return err;
  }
  // A host that reports noErr but gives no id is still treated as out of memory.
  return *bufferID != nullptr ? noErr : memFullErr;
}

void* HostLockBuffer(const BufferProcs* procs, BufferID bufferID, Boolean moveHigh) {
  if (!BufferSuiteUsable(procs) || bufferID == nullptr) return nullptr;
  return procs->lockProc(bufferID, moveHigh);
}

void HostUnlockBuffer(const BufferProcs* procs, BufferID bufferID) {
  if (BufferSuiteUsable(procs) && bufferID != nullptr) procs->unlockProc(bufferID);
}

void HostFreeBuffer(const BufferProcs* procs, BufferID bufferID) {
  if (BufferSuiteUsable(procs) && bufferID != nullptr) procs->freeProc(bufferID);
}

int32_t HostBufferSpace(const BufferProcs* procs) {
  // spaceProc is not among the procedures BufferSuiteUsable requires, so it is checked here.
  if (!BufferSuiteUsable(procs) || procs->spaceProc == nullptr) return 0;
  return procs->spaceProc();
}

// ---------------------------------------------------------------------------
// Presence tests

bool HostHasAdvanceState(const FilterRecord* filterRecord) {
  return filterRecord != nullptr && filterRecord->advanceState != nullptr;
}

bool HostHasDisplayPixels(const FilterRecord* filterRecord) {
  return filterRecord != nullptr && filterRecord->displayPixels != nullptr;
}

bool HostHasAbortProc(const FilterRecord* filterRecord) {
  return filterRecord != nullptr && filterRecord->abortProc != nullptr;
}

bool HostHasProgressProc(const FilterRecord* filterRecord) {
  return filterRecord != nullptr && filterRecord->progressProc != nullptr;
}

namespace {

// Both descriptor tests go through this, so a version other than the constant fails them before
// any procedure is looked at.
const PIDescriptorParameters* DescriptorParametersOf(const FilterRecord* filterRecord) {
  if (filterRecord == nullptr || filterRecord->descriptorParameters == nullptr) return nullptr;
  const PIDescriptorParameters* parameters = filterRecord->descriptorParameters;
  if (parameters->descriptorParametersVersion != kCurrentDescriptorParametersVersion) return nullptr;
  return parameters;
}

}  // namespace

bool HostHasReadDescriptorProcs(const FilterRecord* filterRecord) {
  const PIDescriptorParameters* parameters = DescriptorParametersOf(filterRecord);
  if (parameters == nullptr) return false;
  const ReadDescriptorProcs* procs = parameters->readDescriptorProcs;
  // Only the listed procedures are tested; the other entries of the suite are not checked.
  return procs != nullptr && procs->readDescriptorProcsVersion == kCurrentReadDescriptorProcsVersion &&
         procs->numReadDescriptorProcs >= kCurrentReadDescriptorProcsCount &&
         procs->openReadDescriptorProc != nullptr && procs->closeReadDescriptorProc != nullptr &&
         procs->getKeyProc != nullptr && procs->getIntegerProc != nullptr && procs->getEnumeratedProc != nullptr;
}

bool HostHasWriteDescriptorProcs(const FilterRecord* filterRecord) {
  const PIDescriptorParameters* parameters = DescriptorParametersOf(filterRecord);
  if (parameters == nullptr) return false;
  const WriteDescriptorProcs* procs = parameters->writeDescriptorProcs;
  return procs != nullptr && procs->writeDescriptorProcsVersion == kCurrentWriteDescriptorProcsVersion &&
         procs->numWriteDescriptorProcs >= kCurrentWriteDescriptorProcsCount &&
         procs->openWriteDescriptorProc != nullptr && procs->closeWriteDescriptorProc != nullptr &&
         procs->putIntegerProc != nullptr && procs->putEnumeratedProc != nullptr;
}

bool HostHasDescriptorProcs(const FilterRecord* filterRecord) {
  return HostHasReadDescriptorProcs(filterRecord) && HostHasWriteDescriptorProcs(filterRecord);
}

bool HostPlaysDialog(const FilterRecord* filterRecord) {
  // This test reads descriptorParameters directly and does not check its version.
  return filterRecord != nullptr && filterRecord->descriptorParameters != nullptr &&
         filterRecord->descriptorParameters->playInfo == plugInDialogDisplay;
}

bool HostSignatureIs(const FilterRecord* filterRecord, uint32_t fourcc) {
  return filterRecord != nullptr && filterRecord->hostSig == fourcc;
}

// ---------------------------------------------------------------------------
// Descriptor reader and writer close

OSErr HostCloseReader(FilterRecord* filterRecord, PIReadDescriptor* reader) {
  OSErr err = noErr;
  PIDescriptorParameters* parameters = filterRecord != nullptr ? filterRecord->descriptorParameters : nullptr;
  // The reader is closed only when the host has a close procedure; the descriptor below is
  // disposed either way.
  if (reader != nullptr && *reader != nullptr && parameters != nullptr && parameters->readDescriptorProcs != nullptr &&
      parameters->readDescriptorProcs->closeReadDescriptorProc != nullptr) {
    err = parameters->readDescriptorProcs->closeReadDescriptorProc(*reader);
  }
  if (parameters != nullptr && parameters->descriptor != nullptr) {
    // Disposed through the record's handleProcs, so the own-handle fallback applies when the
    // host's suite is unusable.
    HostDisposeHandle(filterRecord->handleProcs, parameters->descriptor);
    parameters->descriptor = nullptr;
  }
  // *reader is cleared even when the close returned an error.
  if (reader != nullptr) *reader = nullptr;
  return err;
}

OSErr HostCloseWriter(FilterRecord* filterRecord, PIWriteDescriptor* writer) {
  OSErr err = noErr;
  PIDescriptorParameters* parameters = filterRecord != nullptr ? filterRecord->descriptorParameters : nullptr;
  // Without descriptor parameters nothing is disposed and recordInfo is left alone.
  if (parameters == nullptr) {
    if (writer != nullptr) *writer = nullptr;
    return noErr;
  }
  // The old descriptor is disposed first so the one made by the close replaces it rather than
  // being lost.
  if (parameters->descriptor != nullptr) {
    HostDisposeHandle(filterRecord->handleProcs, parameters->descriptor);
    parameters->descriptor = nullptr;
  }
  if (writer != nullptr && *writer != nullptr && parameters->writeDescriptorProcs != nullptr &&
      parameters->writeDescriptorProcs->closeWriteDescriptorProc != nullptr) {
    PIDescriptorHandle created = nullptr;
    err = parameters->writeDescriptorProcs->closeWriteDescriptorProc(*writer, &created);
    // The descriptor takes whatever the close produced, even on an error, and may be nullptr.
    parameters->descriptor = created;
  }
  // Set whether or not a writer was closed.
  parameters->recordInfo = plugInDialogOptional;
  if (writer != nullptr) *writer = nullptr;
  return err;
}

// ---------------------------------------------------------------------------
// Module instance

void* GetModuleInstance() { return g_moduleInstance; }

void SetModuleInstance(void* instance) { g_moduleInstance = instance; }
