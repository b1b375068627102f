#include "sdk/host_kit.h"

#include <gtest/gtest.h>

#include <cstring>

#include "host/host_session.h"
#include "platform/global_memory.h"
#include "tests/support/fake_host_procs.h"

namespace {

class HostKit : public ::testing::Test {
 protected:
  void SetUp() override { fake_host::Reset(); }
  void TearDown() override { fake_host::Reset(); }
};

bool AllBytesAre(const void* data, size_t size, uint8_t value) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i)
    if (bytes[i] != value) return false;
  return true;
}
bool AllZero(const void* data, size_t size) { return AllBytesAre(data, size, 0); }

// A block that looks like a master block but carries another tag.
struct ForeignMaster {
  void* data;
  char tag[4];
  char more[8];
};

// ---------------------------------------------------------------------------
// Own memory handles

TEST_F(HostKit, OwnHandleIsZeroFilledAndTagged) {
  Handle h = OwnNewHandle(64);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetLastHandleError(), noErr);
  EXPECT_TRUE(IsOwnHandle(h));
  // The master block: data pointer first, then the tag "OTOF".
  EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(h) + sizeof(void*), "OTOF", 4), 0);
  EXPECT_EQ(OwnGetHandleSize(h), 64);
  EXPECT_EQ(GetLastHandleError(), noErr);
  void* data = OwnLockHandle(h, false);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data, *reinterpret_cast<void**>(h));
  EXPECT_TRUE(AllZero(data, 64));
  OwnUnlockHandle(h);
  EXPECT_EQ(GetLastHandleError(), noErr);
  OwnDisposeHandle(h);
  EXPECT_EQ(GetLastHandleError(), noErr);
}

TEST_F(HostKit, OwnHandleCreateFailureIsOutOfMemory) {
  EXPECT_EQ(OwnNewHandle(-1), nullptr);
  EXPECT_EQ(GetLastHandleError(), memFullErr);
}

TEST_F(HostKit, OwnHandleErrorsForMissingHandles) {
  EXPECT_EQ(OwnGetHandleSize(nullptr), 0);
  EXPECT_EQ(GetLastHandleError(), nilHandleErr);
  EXPECT_EQ(OwnSetHandleSize(nullptr, 10), memWZErr);
  EXPECT_EQ(GetLastHandleError(), -111);
  OwnDisposeHandle(nullptr);
  EXPECT_EQ(GetLastHandleError(), nilHandleErr);
  EXPECT_EQ(OwnLockHandle(nullptr, false), nullptr);
  EXPECT_EQ(GetLastHandleError(), nilHandleErr);
  EXPECT_EQ(OwnDuplicateHandle(nullptr), nullptr);
  EXPECT_EQ(GetLastHandleError(), nilHandleErr);
}

TEST_F(HostKit, ForeignBlockIsTreatedAsMissing) {
  ForeignMaster foreign{};
  uint8_t payload[16] = {};
  foreign.data = payload;
  std::memcpy(foreign.tag, "OTOE", 4);
  Handle h = reinterpret_cast<Handle>(&foreign);
  EXPECT_FALSE(IsOwnHandle(h));
  EXPECT_EQ(OwnGetHandleSize(h), 0);
  EXPECT_EQ(GetLastHandleError(), nilHandleErr);
  EXPECT_EQ(OwnSetHandleSize(h, 4), memWZErr);
  EXPECT_EQ(OwnLockHandle(h, false), nullptr);
  EXPECT_EQ(OwnDuplicateHandle(h), nullptr);
  OwnDisposeHandle(h);  // must not free the foreign block
  EXPECT_EQ(GetLastHandleError(), nilHandleErr);
  EXPECT_EQ(foreign.data, payload);
}

TEST_F(HostKit, OwnHandleResizeKeepsDataAndZeroFillsGrowth) {
  Handle h = OwnNewHandle(4);
  ASSERT_NE(h, nullptr);
  std::memcpy(OwnLockHandle(h, false), "abcd", 4);
  EXPECT_EQ(OwnSetHandleSize(h, 2), noErr);
  EXPECT_EQ(OwnGetHandleSize(h), 2);
  EXPECT_EQ(OwnSetHandleSize(h, 5000), noErr);
  EXPECT_EQ(GetLastHandleError(), noErr);
  EXPECT_EQ(OwnGetHandleSize(h), 5000);
  const uint8_t* data = static_cast<const uint8_t*>(OwnLockHandle(h, false));
  EXPECT_EQ(data[0], 'a');
  EXPECT_EQ(data[1], 'b');
  EXPECT_TRUE(AllZero(data + 2, 4998));
  OwnDisposeHandle(h);
}

TEST_F(HostKit, OwnHandleFailedResizeKeepsTheOldData) {
  Handle h = OwnNewHandle(3);
  ASSERT_NE(h, nullptr);
  std::memcpy(OwnLockHandle(h, false), "xyz", 3);
  EXPECT_EQ(OwnSetHandleSize(h, -5), memFullErr);
  EXPECT_EQ(GetLastHandleError(), memFullErr);
  EXPECT_EQ(OwnGetHandleSize(h), 3);
  EXPECT_EQ(std::memcmp(OwnLockHandle(h, false), "xyz", 3), 0);
  OwnDisposeHandle(h);
}

TEST_F(HostKit, OwnHandleDuplicateIsAnIndependentCopy) {
  Handle h = OwnNewHandle(6);
  ASSERT_NE(h, nullptr);
  std::memcpy(OwnLockHandle(h, false), "hello", 6);
  Handle copy = OwnDuplicateHandle(h);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(GetLastHandleError(), noErr);
  EXPECT_NE(copy, h);
  EXPECT_TRUE(IsOwnHandle(copy));
  EXPECT_EQ(OwnGetHandleSize(copy), 6);
  char* copied = static_cast<char*>(OwnLockHandle(copy, false));
  EXPECT_NE(static_cast<void*>(copied), OwnLockHandle(h, false));
  EXPECT_STREQ(copied, "hello");
  copied[0] = 'J';
  EXPECT_STREQ(static_cast<char*>(OwnLockHandle(h, false)), "hello");
  OwnDisposeHandle(copy);
  OwnDisposeHandle(h);
}

TEST_F(HostKit, OwnHandleOfSizeZero) {
  Handle h = OwnNewHandle(0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(OwnGetHandleSize(h), 0);
  Handle copy = OwnDuplicateHandle(h);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(OwnGetHandleSize(copy), 0);
  OwnDisposeHandle(copy);
  OwnDisposeHandle(h);
}

// ---------------------------------------------------------------------------
// Handle suite test and the Host* wrappers

TEST_F(HostKit, HandleSuiteUsable) {
  EXPECT_FALSE(HandleSuiteUsable(nullptr));
  struct Case {
    const char* change;
    void (*apply)(HandleProcs*);
    bool usable;
  };
  const Case cases[] = {
      {"none", [](HandleProcs*) {}, true},
      {"version 0", [](HandleProcs* p) { p->handleProcsVersion = 0; }, false},
      {"version 2", [](HandleProcs* p) { p->handleProcsVersion = 2; }, false},
      {"seven procedures", [](HandleProcs* p) { p->numHandleProcs = 7; }, false},
      {"nine procedures", [](HandleProcs* p) { p->numHandleProcs = 9; }, true},
      {"no new", [](HandleProcs* p) { p->newProc = nullptr; }, false},
      {"no dispose", [](HandleProcs* p) { p->disposeProc = nullptr; }, false},
      {"no get size", [](HandleProcs* p) { p->getSizeProc = nullptr; }, false},
      {"no set size", [](HandleProcs* p) { p->setSizeProc = nullptr; }, false},
      // Only the first four count.
      {"no lock, no recover space",
       [](HandleProcs* p) {
         p->lockProc = nullptr;
         p->recoverSpaceProc = nullptr;
       },
       true},
  };
  for (const Case& c : cases) {
    HandleProcs procs = fake_host::UsableHandleProcs();
    c.apply(&procs);
    EXPECT_EQ(HandleSuiteUsable(&procs), c.usable) << c.change;
  }
}

TEST_F(HostKit, WrappersUseTheHostSuiteWhenUsable) {
  const HandleProcs procs = fake_host::UsableHandleProcs();
  Handle h = HostNewHandle(&procs, 10);
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(fake_host::IsFakeHandle(h));
  EXPECT_FALSE(IsOwnHandle(h));
  EXPECT_EQ(HostGetHandleSize(&procs, h), 10);
  EXPECT_EQ(HostSetHandleSize(&procs, h, 20), noErr);
  EXPECT_EQ(HostGetHandleSize(&procs, h), 20);
  char* data = static_cast<char*>(HostLockHandle(&procs, h, true));
  ASSERT_NE(data, nullptr);
  std::strcpy(data, "host data");
  HostUnlockHandle(&procs, h);
  EXPECT_EQ(fake_host::Host().lockCalls, 1);
  EXPECT_EQ(fake_host::Host().unlockCalls, 1);
  Handle copy = HostDuplicateHandle(&procs, h);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(fake_host::IsFakeHandle(copy));
  EXPECT_EQ(HostGetHandleSize(&procs, copy), 20);
  EXPECT_STREQ(static_cast<char*>(HostLockHandle(&procs, copy, false)), "host data");
  HostUnlockHandle(&procs, copy);
  HostDisposeHandle(&procs, copy);
  HostDisposeHandle(&procs, h);
  EXPECT_EQ(fake_host::Host().liveHandles, 0);
}

TEST_F(HostKit, WrappersFallBackToOwnHandles) {
  HandleProcs unusable = fake_host::UsableHandleProcs();
  unusable.numHandleProcs = 4;
  for (const HandleProcs* procs :
       {static_cast<const HandleProcs*>(nullptr), static_cast<const HandleProcs*>(&unusable)}) {
    Handle h = HostNewHandle(procs, 12);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(IsOwnHandle(h));
    EXPECT_EQ(HostGetHandleSize(procs, h), 12);
    EXPECT_EQ(HostSetHandleSize(procs, h, 30), noErr);
    EXPECT_EQ(HostGetHandleSize(procs, h), 30);
    void* data = HostLockHandle(procs, h, false);
    EXPECT_NE(data, nullptr);
    HostUnlockHandle(procs, h);
    Handle copy = HostDuplicateHandle(procs, h);
    EXPECT_TRUE(IsOwnHandle(copy));
    HostDisposeHandle(procs, copy);
    HostDisposeHandle(procs, h);
    EXPECT_EQ(GetLastHandleError(), noErr);
  }
  EXPECT_EQ(fake_host::Host().newCalls, 0);
}

TEST_F(HostKit, HostSuiteWithoutLockGivesNoPointer) {
  HandleProcs procs = fake_host::UsableHandleProcs();
  procs.lockProc = nullptr;
  procs.unlockProc = nullptr;
  Handle h = HostNewHandle(&procs, 8);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(HostLockHandle(&procs, h, false), nullptr);
  HostUnlockHandle(&procs, h);  // nothing to call
  EXPECT_EQ(HostDuplicateHandle(&procs, h), nullptr);
  HostDisposeHandle(&procs, h);
  EXPECT_EQ(fake_host::Host().liveHandles, 0);
}

// ---------------------------------------------------------------------------
// The globals allocator

struct TestGlobals {
  GlobalsHead head;
  int32_t initCount;
  int32_t value;
  uint8_t rest[200];
};

int g_initCalls = 0;
void InitTestGlobals(void* block) {
  static_cast<TestGlobals*>(block)->initCount = ++g_initCalls;
  static_cast<TestGlobals*>(block)->value = 42;
}

TEST_F(HostKit, GlobalsAllocatorCreatesInitialisesAndStores) {
  g_initCalls = 0;
  for (bool hostSuite : {false, true}) {
    const HandleProcs host = fake_host::UsableHandleProcs();
    const HandleProcs* procs = hostSuite ? &host : nullptr;
    FilterRecord record{};
    int16_t result = 77;
    intptr_t data = 0;
    TestGlobals* g = static_cast<TestGlobals*>(
        AllocateGlobals(&result, &record, procs, sizeof(TestGlobals), &data, InitTestGlobals));
    ASSERT_NE(g, nullptr);
    EXPECT_NE(data, 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(g->head.result, &result);
    EXPECT_EQ(g->head.filterRecord, &record);
    EXPECT_EQ(g->initCount, g_initCalls);
    EXPECT_EQ(g->value, 42);
    // The rest is as the memory came: the host's pattern, or the zeroes of
    // the kit's own handles.
    EXPECT_TRUE(AllBytesAre(g->rest, sizeof g->rest, hostSuite ? kFreshHostMemoryByte : 0));
    Handle h = reinterpret_cast<Handle>(data);
    EXPECT_EQ(hostSuite ? fake_host::IsFakeHandle(h) : IsOwnHandle(h), true);
    EXPECT_EQ(HostGetHandleSize(procs, h), static_cast<int32_t>(sizeof(TestGlobals)));
    HostUnlockHandle(procs, h);

    // The next call finds the block in *data: no new handle, no init, new pointers.
    FilterRecord record2{};
    int16_t result2 = -5;
    g->value = 7;
    TestGlobals* again = static_cast<TestGlobals*>(
        AllocateGlobals(&result2, &record2, procs, sizeof(TestGlobals), &data, InitTestGlobals));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(reinterpret_cast<Handle>(data), h);
    EXPECT_EQ(result2, 0);
    EXPECT_EQ(again->head.result, &result2);
    EXPECT_EQ(again->head.filterRecord, &record2);
    EXPECT_EQ(again->initCount, g_initCalls);
    EXPECT_EQ(again->value, 7);
    HostUnlockHandle(procs, h);
    HostDisposeHandle(procs, h);
  }
  EXPECT_EQ(g_initCalls, 2);
  EXPECT_EQ(fake_host::Host().liveHandles, 0);
}

TEST_F(HostKit, GlobalsAllocatorWithoutInitialiser) {
  int16_t result = 1;
  intptr_t data = 0;
  void* g = AllocateGlobals(&result, nullptr, nullptr, 64, &data, nullptr);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(result, 0);
  HostDisposeHandle(nullptr, reinterpret_cast<Handle>(data));
}

TEST_F(HostKit, GlobalsAllocatorFailsWhenTheHandleCannotBeCreated) {
  const HandleProcs procs = fake_host::UsableHandleProcs();
  fake_host::Host().failNew = true;
  int16_t result = 9;
  intptr_t data = 0;
  g_initCalls = 0;
  EXPECT_EQ(AllocateGlobals(&result, nullptr, &procs, 64, &data, InitTestGlobals), nullptr);
  EXPECT_EQ(data, 0);
  EXPECT_EQ(result, 9);
  EXPECT_EQ(g_initCalls, 0);
  // Own handles fail the same way for an impossible size.
  EXPECT_EQ(AllocateGlobals(&result, nullptr, nullptr, -1, &data, InitTestGlobals), nullptr);
  EXPECT_EQ(data, 0);
}

TEST_F(HostKit, GlobalsAllocatorCleansUpWhenTheNewHandleCannotBeLocked) {
  const HandleProcs procs = fake_host::UsableHandleProcs();
  fake_host::Host().failLock = true;
  int16_t result = 9;
  intptr_t data = 0;
  g_initCalls = 0;
  EXPECT_EQ(AllocateGlobals(&result, nullptr, &procs, 64, &data, InitTestGlobals), nullptr);
  EXPECT_EQ(data, 0);
  EXPECT_EQ(g_initCalls, 0);
  EXPECT_EQ(fake_host::Host().newCalls, 1);
  EXPECT_EQ(fake_host::Host().liveHandles, 0);  // disposed again: no leak
}

TEST_F(HostKit, GlobalsAllocatorFailsWhenTheKeptHandleCannotBeLocked) {
  const HandleProcs procs = fake_host::UsableHandleProcs();
  int16_t result = 0;
  intptr_t data = 0;
  ASSERT_NE(AllocateGlobals(&result, nullptr, &procs, 64, &data, nullptr), nullptr);
  const intptr_t kept = data;
  fake_host::Host().failLock = true;
  result = 3;
  EXPECT_EQ(AllocateGlobals(&result, nullptr, &procs, 64, &data, nullptr), nullptr);
  EXPECT_EQ(data, kept);  // the host's handle stays where it was
  EXPECT_EQ(result, 3);
  EXPECT_EQ(fake_host::Host().liveHandles, 1);
  HostDisposeHandle(&procs, reinterpret_cast<Handle>(data));
}

TEST_F(HostKit, GlobalsAllocatorRefusesBadArguments) {
  int16_t result = 0;
  intptr_t data = 0;
  EXPECT_EQ(AllocateGlobals(&result, nullptr, nullptr, 64, nullptr, nullptr), nullptr);
  EXPECT_EQ(AllocateGlobals(&result, nullptr, nullptr, static_cast<int32_t>(sizeof(GlobalsHead)) - 1, &data, nullptr),
            nullptr);
  EXPECT_EQ(data, 0);
}

// ---------------------------------------------------------------------------
// Buffer procedures

TEST_F(HostKit, BufferSuiteUsable) {
  EXPECT_FALSE(BufferSuiteUsable(nullptr));
  struct Case {
    const char* change;
    void (*apply)(BufferProcs*);
    bool usable;
  };
  const Case cases[] = {
      {"none", [](BufferProcs*) {}, true},
      {"version 1", [](BufferProcs* p) { p->bufferProcsVersion = 1; }, false},
      {"version 3", [](BufferProcs* p) { p->bufferProcsVersion = 3; }, true},
      {"four procedures", [](BufferProcs* p) { p->numBufferProcs = 4; }, false},
      {"no allocate", [](BufferProcs* p) { p->allocateProc = nullptr; }, false},
      {"no lock", [](BufferProcs* p) { p->lockProc = nullptr; }, false},
      {"no unlock", [](BufferProcs* p) { p->unlockProc = nullptr; }, false},
      {"no free", [](BufferProcs* p) { p->freeProc = nullptr; }, false},
      {"no space (optional)", [](BufferProcs* p) { p->spaceProc = nullptr; }, true},
  };
  for (const Case& c : cases) {
    BufferProcs procs = fake_host::UsableBufferProcs();
    c.apply(&procs);
    EXPECT_EQ(BufferSuiteUsable(&procs), c.usable) << c.change;
  }
  // Without its space procedure a suite reports no space.
  BufferProcs procs = fake_host::UsableBufferProcs();
  procs.spaceProc = nullptr;
  EXPECT_EQ(HostBufferSpace(&procs), 0);
}

TEST_F(HostKit, BufferWrappersCallTheHost) {
  const BufferProcs procs = fake_host::UsableBufferProcs();
  BufferID id = nullptr;
  ASSERT_EQ(HostAllocateBuffer(&procs, 100, &id), noErr);
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(fake_host::Host().liveBuffers, 1);
  uint8_t* data = static_cast<uint8_t*>(HostLockBuffer(&procs, id, true));
  ASSERT_NE(data, nullptr);
  data[99] = 1;
  HostUnlockBuffer(&procs, id);
  HostFreeBuffer(&procs, id);
  EXPECT_EQ(fake_host::Host().bufferLocks, 1);
  EXPECT_EQ(fake_host::Host().bufferUnlocks, 1);
  EXPECT_EQ(fake_host::Host().liveBuffers, 0);
  EXPECT_EQ(HostBufferSpace(&procs), 123456);
}

TEST_F(HostKit, BufferWrappersWithoutAUsableSuite) {
  BufferProcs procs = fake_host::UsableBufferProcs();
  procs.bufferProcsVersion = 1;
  BufferID id = reinterpret_cast<BufferID>(&procs);
  EXPECT_EQ(HostAllocateBuffer(&procs, 100, &id), memFullErr);
  EXPECT_EQ(id, nullptr);
  EXPECT_EQ(HostAllocateBuffer(nullptr, 100, &id), memFullErr);
  EXPECT_EQ(HostAllocateBuffer(&procs, 100, nullptr), memFullErr);
  EXPECT_EQ(HostLockBuffer(&procs, reinterpret_cast<BufferID>(&procs), false), nullptr);
  HostUnlockBuffer(&procs, reinterpret_cast<BufferID>(&procs));
  HostFreeBuffer(&procs, reinterpret_cast<BufferID>(&procs));
  EXPECT_EQ(HostBufferSpace(&procs), 0);
  EXPECT_EQ(HostBufferSpace(nullptr), 0);
  EXPECT_EQ(fake_host::Host().bufferLocks, 0);
}

TEST_F(HostKit, BufferAllocationFailuresOfTheHost) {
  const BufferProcs procs = fake_host::UsableBufferProcs();
  BufferID id = nullptr;
  fake_host::Host().failAllocate = true;
  EXPECT_EQ(HostAllocateBuffer(&procs, 100, &id), memFullErr);
  EXPECT_EQ(id, nullptr);
  fake_host::Host().failAllocate = false;
  fake_host::Host().allocateGivesNothing = true;
  EXPECT_EQ(HostAllocateBuffer(&procs, 100, &id), memFullErr);
  EXPECT_EQ(id, nullptr);
  EXPECT_EQ(HostLockBuffer(&procs, nullptr, false), nullptr);
}

// ---------------------------------------------------------------------------
// Presence tests

Boolean QB_HOSTCALL FakeAbort() { return 0; }
void QB_HOSTCALL FakeProgress(int32_t, int32_t) {}
OSErr QB_HOSTCALL FakeAdvance() { return noErr; }
OSErr QB_HOSTCALL FakeDisplay(const PSPixelMap*, const VRect*, int32_t, int32_t, void*) { return noErr; }

TEST_F(HostKit, HostProcPresence) {
  EXPECT_FALSE(HostHasAdvanceState(nullptr));
  EXPECT_FALSE(HostHasDisplayPixels(nullptr));
  EXPECT_FALSE(HostHasAbortProc(nullptr));
  EXPECT_FALSE(HostHasProgressProc(nullptr));
  FilterRecord record{};
  EXPECT_FALSE(HostHasAdvanceState(&record));
  EXPECT_FALSE(HostHasDisplayPixels(&record));
  EXPECT_FALSE(HostHasAbortProc(&record));
  EXPECT_FALSE(HostHasProgressProc(&record));
  record.advanceState = FakeAdvance;
  record.displayPixels = FakeDisplay;
  record.abortProc = FakeAbort;
  record.progressProc = FakeProgress;
  EXPECT_TRUE(HostHasAdvanceState(&record));
  EXPECT_TRUE(HostHasDisplayPixels(&record));
  EXPECT_TRUE(HostHasAbortProc(&record));
  EXPECT_TRUE(HostHasProgressProc(&record));
}

TEST_F(HostKit, HostSignature) {
  FilterRecord record{};
  record.hostSig = FourCharCode("PSP9");
  EXPECT_TRUE(HostSignatureIs(&record, FourCharCode('P', 'S', 'P', '9')));
  EXPECT_FALSE(HostSignatureIs(&record, FourCharCode("PSP8")));
  EXPECT_FALSE(HostSignatureIs(nullptr, FourCharCode("PSP9")));
}

// A fake descriptor host: every procedure present, recording what happens.
struct DescriptorHost {
  int readerCloses = 0;
  int writerCloses = 0;
  OSErr closeResult = noErr;
  Handle madeByWriter = nullptr;
};
DescriptorHost g_desc;

PIReadDescriptor QB_HOSTCALL FakeOpenRead(PIDescriptorHandle, DescriptorKeyIDArray) {
  return reinterpret_cast<PIReadDescriptor>(&g_desc);
}
OSErr QB_HOSTCALL FakeCloseRead(PIReadDescriptor) {
  ++g_desc.readerCloses;
  return g_desc.closeResult;
}
Boolean QB_HOSTCALL FakeGetKey(PIReadDescriptor, DescriptorKeyID*, DescriptorTypeID*, int32_t*) { return 0; }
OSErr QB_HOSTCALL FakeGetInteger(PIReadDescriptor, int32_t*) { return noErr; }
OSErr QB_HOSTCALL FakeGetEnumerated(PIReadDescriptor, DescriptorEnumID*) { return noErr; }
PIWriteDescriptor QB_HOSTCALL FakeOpenWrite() { return reinterpret_cast<PIWriteDescriptor>(&g_desc); }
OSErr QB_HOSTCALL FakeCloseWrite(PIWriteDescriptor, PIDescriptorHandle* made) {
  ++g_desc.writerCloses;
  *made = g_desc.madeByWriter;
  return g_desc.closeResult;
}
OSErr QB_HOSTCALL FakePutInteger(PIWriteDescriptor, DescriptorKeyID, int32_t) { return noErr; }
OSErr QB_HOSTCALL FakePutEnumerated(PIWriteDescriptor, DescriptorKeyID, DescriptorTypeID, DescriptorEnumID) {
  return noErr;
}

struct DescriptorSetup {
  ReadDescriptorProcs read{};
  WriteDescriptorProcs write{};
  PIDescriptorParameters parameters{};
  HandleProcs handles = fake_host::UsableHandleProcs();
  FilterRecord record{};
  DescriptorSetup() {
    read.readDescriptorProcsVersion = kCurrentReadDescriptorProcsVersion;
    read.numReadDescriptorProcs = kCurrentReadDescriptorProcsCount;
    read.openReadDescriptorProc = FakeOpenRead;
    read.closeReadDescriptorProc = FakeCloseRead;
    read.getKeyProc = FakeGetKey;
    read.getIntegerProc = FakeGetInteger;
    read.getEnumeratedProc = FakeGetEnumerated;
    write.writeDescriptorProcsVersion = kCurrentWriteDescriptorProcsVersion;
    write.numWriteDescriptorProcs = kCurrentWriteDescriptorProcsCount;
    write.openWriteDescriptorProc = FakeOpenWrite;
    write.closeWriteDescriptorProc = FakeCloseWrite;
    write.putIntegerProc = FakePutInteger;
    write.putEnumeratedProc = FakePutEnumerated;
    parameters.descriptorParametersVersion = kCurrentDescriptorParametersVersion;
    parameters.readDescriptorProcs = &read;
    parameters.writeDescriptorProcs = &write;
    record.descriptorParameters = &parameters;
    record.handleProcs = &handles;
  }
};

TEST_F(HostKit, DescriptorProcsPresent) {
  DescriptorSetup s;
  EXPECT_TRUE(HostHasReadDescriptorProcs(&s.record));
  EXPECT_TRUE(HostHasWriteDescriptorProcs(&s.record));
  EXPECT_TRUE(HostHasDescriptorProcs(&s.record));
  EXPECT_FALSE(HostHasReadDescriptorProcs(nullptr));
  EXPECT_FALSE(HostHasWriteDescriptorProcs(nullptr));
  EXPECT_FALSE(HostHasDescriptorProcs(nullptr));
}

TEST_F(HostKit, DescriptorProcsMissingPieces) {
  struct Case {
    const char* change;
    void (*apply)(DescriptorSetup*);
    bool read, write;  // what the host is found to offer
  };
  const Case cases[] = {
      {"no descriptor parameters", [](DescriptorSetup* s) { s->record.descriptorParameters = nullptr; }, false, false},
      {"parameters version 1", [](DescriptorSetup* s) { s->parameters.descriptorParametersVersion = 1; }, false, false},
      {"no read suite", [](DescriptorSetup* s) { s->parameters.readDescriptorProcs = nullptr; }, false, true},
      {"no write suite", [](DescriptorSetup* s) { s->parameters.writeDescriptorProcs = nullptr; }, true, false},
      {"read version 1", [](DescriptorSetup* s) { s->read.readDescriptorProcsVersion = 1; }, false, true},
      {"17 read procedures", [](DescriptorSetup* s) { s->read.numReadDescriptorProcs = 17; }, false, true},
      {"write version 1", [](DescriptorSetup* s) { s->write.writeDescriptorProcsVersion = 1; }, true, false},
      {"15 write procedures", [](DescriptorSetup* s) { s->write.numWriteDescriptorProcs = 15; }, true, false},
      // Every read procedure the scripting parameters use
      {"no open read", [](DescriptorSetup* s) { s->read.openReadDescriptorProc = nullptr; }, false, true},
      {"no close read", [](DescriptorSetup* s) { s->read.closeReadDescriptorProc = nullptr; }, false, true},
      {"no get key", [](DescriptorSetup* s) { s->read.getKeyProc = nullptr; }, false, true},
      {"no get integer", [](DescriptorSetup* s) { s->read.getIntegerProc = nullptr; }, false, true},
      {"no get enumerated", [](DescriptorSetup* s) { s->read.getEnumeratedProc = nullptr; }, false, true},
      // Every write procedure the scripting parameters use
      {"no open write", [](DescriptorSetup* s) { s->write.openWriteDescriptorProc = nullptr; }, true, false},
      {"no close write", [](DescriptorSetup* s) { s->write.closeWriteDescriptorProc = nullptr; }, true, false},
      {"no put integer", [](DescriptorSetup* s) { s->write.putIntegerProc = nullptr; }, true, false},
      {"no put enumerated", [](DescriptorSetup* s) { s->write.putEnumeratedProc = nullptr; }, true, false},
  };
  for (const Case& c : cases) {
    DescriptorSetup s;
    c.apply(&s);
    EXPECT_EQ(HostHasReadDescriptorProcs(&s.record), c.read) << c.change;
    EXPECT_EQ(HostHasWriteDescriptorProcs(&s.record), c.write) << c.change;
    EXPECT_EQ(HostHasDescriptorProcs(&s.record), c.read && c.write) << c.change;
  }
}

TEST_F(HostKit, PlayInfoTest) {
  DescriptorSetup s;
  s.parameters.playInfo = plugInDialogDisplay;
  EXPECT_TRUE(HostPlaysDialog(&s.record));
  s.parameters.playInfo = plugInDialogDontDisplay;
  EXPECT_FALSE(HostPlaysDialog(&s.record));
  s.parameters.playInfo = plugInDialogSilent;
  EXPECT_FALSE(HostPlaysDialog(&s.record));
  s.record.descriptorParameters = nullptr;
  EXPECT_FALSE(HostPlaysDialog(&s.record));
  EXPECT_FALSE(HostPlaysDialog(nullptr));
}

TEST_F(HostKit, ReaderCloseDisposesTheDescriptor) {
  g_desc = DescriptorHost();
  DescriptorSetup s;
  s.parameters.descriptor = HostNewHandle(&s.handles, 16);
  ASSERT_NE(s.parameters.descriptor, nullptr);
  g_desc.closeResult = errMissingParameter;
  PIReadDescriptor reader = FakeOpenRead(s.parameters.descriptor, nullptr);
  EXPECT_EQ(HostCloseReader(&s.record, &reader), errMissingParameter);
  EXPECT_EQ(reader, nullptr);
  EXPECT_EQ(s.parameters.descriptor, nullptr);
  EXPECT_EQ(g_desc.readerCloses, 1);
  EXPECT_EQ(fake_host::Host().liveHandles, 0);
}

TEST_F(HostKit, WriterCloseReplacesTheDescriptor) {
  g_desc = DescriptorHost();
  DescriptorSetup s;
  s.parameters.descriptor = HostNewHandle(&s.handles, 16);
  s.parameters.recordInfo = plugInDialogRequired;
  g_desc.madeByWriter = HostNewHandle(&s.handles, 32);
  PIWriteDescriptor writer = FakeOpenWrite();
  EXPECT_EQ(HostCloseWriter(&s.record, &writer), noErr);
  EXPECT_EQ(writer, nullptr);
  EXPECT_EQ(s.parameters.descriptor, g_desc.madeByWriter);
  EXPECT_EQ(s.parameters.recordInfo, plugInDialogOptional);
  EXPECT_EQ(g_desc.writerCloses, 1);
  EXPECT_EQ(fake_host::Host().liveHandles, 1);  // the old one disposed, the new one kept
  HostDisposeHandle(&s.handles, s.parameters.descriptor);
}

// ---------------------------------------------------------------------------

TEST_F(HostKit, ModuleInstance) {
  void* before = GetModuleInstance();
  int marker = 0;
  SetModuleInstance(&marker);
  EXPECT_EQ(GetModuleInstance(), &marker);
  SetModuleInstance(before);
  EXPECT_EQ(GetModuleInstance(), before);
}

}  // namespace
