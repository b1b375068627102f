// The host SDK common code, written by us: handle procedures with a fallback
// of memory handles of our own, the globals allocator, buffer procedures,
// presence tests of host procedures and of the descriptor procedures, the
// descriptor reader and writer close, and the module-instance value.
//
// Everything here runs on the host's thread; the last-handle-error value is
// module-wide, not per thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/host_interface.h"

// ---------------------------------------------------------------------------
// Handle procedures

// The host's handle suite is used when it is version 1 (exactly) with at least
// 8 procedures and newProc, disposeProc, getSizeProc and setSizeProc present.
bool HandleSuiteUsable(const HandleProcs* procs);

// Each of these uses the host's suite when HandleSuiteUsable(procs), else the
// plug-in's own memory handles below. A null handle is treated as missing.
// With the host suite: lock gives nullptr when lockProc is absent, unlock does
// nothing when unlockProc is absent.
Handle HostNewHandle(const HandleProcs* procs, int32_t size);  // zero-filled when ours
void HostDisposeHandle(const HandleProcs* procs, Handle handle);
int32_t HostGetHandleSize(const HandleProcs* procs, Handle handle);  // 0 when missing
OSErr HostSetHandleSize(const HandleProcs* procs, Handle handle, int32_t size);
void* HostLockHandle(const HandleProcs* procs, Handle handle, Boolean moveHigh);
void HostUnlockHandle(const HandleProcs* procs, Handle handle);
// A new handle holding a copy of the data; nullptr on failure.
Handle HostDuplicateHandle(const HandleProcs* procs, Handle handle);

// The plug-in's own memory handles: a master block {data pointer, 4-byte tag
// "OTOF"} over platform global memory (platform/global_memory.h). Every
// operation sets the last handle error (0 on success). A handle whose master
// block does not carry the tag is treated as missing.
//   create: zero-filled data; -108 (memFullErr) on failure or a negative size
//   size: -109 (nilHandleErr) for a missing handle, then 0 is returned
//   resize: -111 (memWZErr) for a missing handle, -108 on failure (old data kept);
//           growth is zero-filled
//   dispose: frees data and master block; -109 for a missing handle
//   lock: the data pointer (nullptr and -109 for a missing handle); unlock: nothing
//   duplicate: a new handle with a copy of the data; nullptr on failure
//              (-109 missing source, -108 out of memory)
constexpr uint32_t kOwnHandleTag = FourCharCode('O', 'T', 'O', 'F');
Handle OwnNewHandle(int32_t size);
void OwnDisposeHandle(Handle handle);
int32_t OwnGetHandleSize(Handle handle);
OSErr OwnSetHandleSize(Handle handle, int32_t size);
void* OwnLockHandle(Handle handle, Boolean moveHigh);
void OwnUnlockHandle(Handle handle);
Handle OwnDuplicateHandle(Handle handle);
bool IsOwnHandle(Handle handle);
OSErr GetLastHandleError();

// ---------------------------------------------------------------------------
// The globals allocator

// The head of every globals block handed to AllocateGlobals.
struct GlobalsHead {
  int16_t* result;
  FilterRecord* filterRecord;
};

// When *data holds a handle: lock it. Otherwise create a handle of size bytes,
// lock it, run init on the new block (when given) and store the handle in
// *data. In both cases set *result = 0 and store result and filterRecord in
// the block's GlobalsHead. Returns the locked block, or nullptr when data is
// null, size is smaller than a GlobalsHead, or the handle cannot be created or
// locked (a handle created here is disposed again and *data is left as it was).
void* AllocateGlobals(int16_t* result, FilterRecord* filterRecord, const HandleProcs* procs, int32_t size,
                      intptr_t* data, void (*init)(void*));

// ---------------------------------------------------------------------------
// Buffer procedures

// The host's buffer suite is used when its version is 2 or later with at least
// 5 procedures, and allocateProc, lockProc, unlockProc and freeProc are present
// (spaceProc is optional: HostBufferSpace answers 0 without it). Later versions
// keep the earlier procedures at their places, so they are accepted.
bool BufferSuiteUsable(const BufferProcs* procs);

// Allocate through the host; *bufferID is cleared first. memFullErr when the
// suite is unusable, bufferID is null, or the host gives no buffer; otherwise
// the host's result.
OSErr HostAllocateBuffer(const BufferProcs* procs, int32_t size, BufferID* bufferID);
void* HostLockBuffer(const BufferProcs* procs, BufferID bufferID, Boolean moveHigh);  // nullptr when unusable
void HostUnlockBuffer(const BufferProcs* procs, BufferID bufferID);
void HostFreeBuffer(const BufferProcs* procs, BufferID bufferID);
int32_t HostBufferSpace(const BufferProcs* procs);  // 0 when unusable

// ---------------------------------------------------------------------------
// Presence tests (a null record answers false)

bool HostHasAdvanceState(const FilterRecord* filterRecord);
bool HostHasDisplayPixels(const FilterRecord* filterRecord);
bool HostHasAbortProc(const FilterRecord* filterRecord);
bool HostHasProgressProc(const FilterRecord* filterRecord);

// descriptorParameters present with version 0, readDescriptorProcs present with
// version 0 and at least 18 procedures, and openReadDescriptorProc,
// closeReadDescriptorProc, getKeyProc, getIntegerProc, getEnumeratedProc present.
bool HostHasReadDescriptorProcs(const FilterRecord* filterRecord);
// descriptorParameters present with version 0, writeDescriptorProcs present with
// version 0 and at least 16 procedures, and openWriteDescriptorProc,
// closeWriteDescriptorProc, putIntegerProc, putEnumeratedProc present.
bool HostHasWriteDescriptorProcs(const FilterRecord* filterRecord);
// The one availability test of the descriptor procedures: both of the above.
bool HostHasDescriptorProcs(const FilterRecord* filterRecord);

// The play-info test: descriptorParameters present and playInfo == plugInDialogDisplay.
bool HostPlaysDialog(const FilterRecord* filterRecord);
// hostSig == fourcc, e.g. HostSignatureIs(fr, FourCharCode("PSP9")).
bool HostSignatureIs(const FilterRecord* filterRecord, uint32_t fourcc);

// ---------------------------------------------------------------------------
// Descriptor reader and writer close

// Close the reader (when there is one and the host has the close procedure),
// dispose of the host's descriptor handle through the handle procedures, clear
// the descriptor and *reader. Returns the close result (noErr when nothing was closed).
OSErr HostCloseReader(FilterRecord* filterRecord, PIReadDescriptor* reader);
// Dispose of the old descriptor, close the writer into a new descriptor handle
// stored as the host's descriptor, set recordInfo = plugInDialogOptional, clear
// *writer. Returns the close result (noErr when nothing was closed).
OSErr HostCloseWriter(FilterRecord* filterRecord, PIWriteDescriptor* writer);

// ---------------------------------------------------------------------------
// The module instance (HINSTANCE on Windows; whatever the loader gives elsewhere)

void* GetModuleInstance();
void SetModuleInstance(void* instance);
