/*
 * Tests how script parameters are read and written, using a fake host whose descriptor procedures
 * keep their items in a fixed array inside one of our memory handles. SetUp puts the fake read and
 * write procedures into parameters, which record points to. A write passes through OpenWrite, the
 * Put procedures and CloseWrite, collecting items in host.written and leaving a new handle in
 * parameters.descriptor. A read copies that handle in OpenRead, then steps through it with GetKey
 * and the Get procedures. All the fake procedures share the one global host, so SetUp resets it
 * before every test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/script_params.h"
#include "files_fixture.h"
#include "sdk/host_kit.h"

namespace {

// A host's descriptor as a list of items inside one of our memory handles.
struct DescriptorItem {
  DescriptorKeyID key;
  DescriptorTypeID type;  // "long" for integers, else the enumeration type
  // Holds the integer itself, or the enumeration's four-char code cast to int32; for text,
  // PutString stores the length byte.
  int32_t value;
};
// The capacity of one descriptor handle; a full write of fourteen items fits.
constexpr int kMaxItems = 40;
struct DescriptorData {
  int32_t count;
  DescriptorItem items[kMaxItems];
};

// Shared state of the fake procedures, which receive only an opaque token. next is the current
// item's index and is -1 before the first GetKey; closeResult is what CloseRead returns, and opens
// counts successful OpenRead calls.
struct FakeHost {
  DescriptorData reading = {};
  int next = 0;
  bool endless = false;
  OSErr closeResult = 0;
  int opens = 0;
  std::vector<DescriptorItem> written;
} host;

// A null descriptor or key array returns null without counting an open. The handle's data is
// copied, and next is set to -1 so the first GetKey's pre-increment lands on item 0.
PIReadDescriptor QB_HOSTCALL OpenRead(PIDescriptorHandle descriptor, DescriptorKeyIDArray keys) {
  if (!descriptor || !keys) return nullptr;
  ++host.opens;
  host.reading = *static_cast<DescriptorData*>(OwnLockHandle(descriptor, false));
  host.next = -1;
  return reinterpret_cast<PIReadDescriptor>(&host);
}
OSErr QB_HOSTCALL CloseRead(PIReadDescriptor) { return host.closeResult; }
// In endless mode, every call reports another "junk" key and leaves type and flags as they were.
// Otherwise, with count 1, the first call moves next to 0 and returns true, and the second moves
// it to 1 and returns false.
Boolean QB_HOSTCALL GetKey(PIReadDescriptor, DescriptorKeyID* key, DescriptorTypeID* type, int32_t* flags) {
  if (host.endless) {
    *key = FourCharCode("junk");
    return true;
  }
  if (++host.next >= host.reading.count) return false;
  *key = host.reading.items[host.next].key;
  *type = host.reading.items[host.next].type;
  *flags = 0;
  return true;
}
// Reads the item that the last GetKey selected, so a reader must call GetKey first.
OSErr QB_HOSTCALL GetInteger(PIReadDescriptor, int32_t* data) {
  *data = host.reading.items[host.next].value;
  return 0;
}
OSErr QB_HOSTCALL GetEnumerated(PIReadDescriptor, DescriptorEnumID* data) {
  *data = DescriptorEnumID(host.reading.items[host.next].value);
  return 0;
}
// Always returns the Pascal string "abc" (length byte 3), whatever was written.
OSErr QB_HOSTCALL GetString(PIReadDescriptor, Str255* data) {
  (*data)[0] = 3;
  std::memcpy(*data + 1, "abc", 3);
  return 0;
}

// Clears the earlier items so each write starts fresh.
PIWriteDescriptor QB_HOSTCALL OpenWrite() {
  host.written.clear();
  return reinterpret_cast<PIWriteDescriptor>(&host);
}
// Packs the collected items into a new handle in the same layout SetDescriptor builds, so a later
// read replays them.
OSErr QB_HOSTCALL CloseWrite(PIWriteDescriptor, PIDescriptorHandle* created) {
  Handle handle = OwnNewHandle(sizeof(DescriptorData));
  auto* data = static_cast<DescriptorData*>(OwnLockHandle(handle, false));
  data->count = int32_t(host.written.size());
  for (size_t i = 0; i < host.written.size() && i < kMaxItems; ++i) data->items[i] = host.written[i];
  *created = handle;
  return 0;
}
OSErr QB_HOSTCALL PutInteger(PIWriteDescriptor, DescriptorKeyID key, int32_t data) {
  host.written.push_back({key, FourCharCode("long"), data});
  return 0;
}
OSErr QB_HOSTCALL PutEnumerated(PIWriteDescriptor, DescriptorKeyID key, DescriptorTypeID type, DescriptorEnumID value) {
  host.written.push_back({key, type, int32_t(value)});
  return 0;
}
OSErr QB_HOSTCALL PutString(PIWriteDescriptor, DescriptorKeyID key, const uint8_t* data) {
  host.written.push_back({key, FourCharCode("TEXT"), data[0]});
  return 0;
}

// Splits a four-char code into text, high byte first, so a code written as "GL62" prints as
// "GL62".
std::string CodeText(uint32_t code) { return {char(code >> 24), char(code >> 16), char(code >> 8), char(code)}; }

}  // namespace

class ScriptParamsTest : public FilesTest {
 protected:
  // host is reset because the global outlives each test. The read count of 18 matters:
  // HostWithoutProceduresReadsAndWritesNothing shows that 17 makes HasScriptParameters false.
  // PaintShopHostsSkipTheRead shows that the PSP8 and PSP9 signatures skip the read, and "8BIM" is
  // not one of them.
  void SetUp() override {
    FilesTest::SetUp();
    host = FakeHost();
    readProcs.readDescriptorProcsVersion = 0;
    readProcs.numReadDescriptorProcs = 18;
    readProcs.openReadDescriptorProc = OpenRead;
    readProcs.closeReadDescriptorProc = CloseRead;
    readProcs.getKeyProc = GetKey;
    readProcs.getIntegerProc = GetInteger;
    readProcs.getEnumeratedProc = GetEnumerated;
    readProcs.getStringProc = GetString;
    writeProcs.writeDescriptorProcsVersion = 0;
    writeProcs.numWriteDescriptorProcs = 16;
    writeProcs.openWriteDescriptorProc = OpenWrite;
    writeProcs.closeWriteDescriptorProc = CloseWrite;
    writeProcs.putIntegerProc = PutInteger;
    writeProcs.putEnumeratedProc = PutEnumerated;
    writeProcs.putStringProc = PutString;
    parameters.descriptorParametersVersion = 0;
    parameters.playInfo = plugInDialogDisplay;
    parameters.readDescriptorProcs = &readProcs;
    parameters.writeDescriptorProcs = &writeProcs;
    record.descriptorParameters = &parameters;
    record.hostSig = FourCharCode("8BIM");
  }

  // A write leaves a handle in parameters.descriptor and a read consumes it, so TearDown frees
  // whatever is still there.
  void TearDown() override {
    if (parameters.descriptor) OwnDisposeHandle(parameters.descriptor);
    FilesTest::TearDown();
  }

  // Replaces any earlier handle and uses CloseWrite's layout, so the reader cannot tell a test's
  // descriptor from a recorded one.
  void SetDescriptor(const std::vector<DescriptorItem>& items) {
    if (parameters.descriptor) OwnDisposeHandle(parameters.descriptor);
    parameters.descriptor = OwnNewHandle(sizeof(DescriptorData));
    auto* data = static_cast<DescriptorData*>(OwnLockHandle(parameters.descriptor, false));
    data->count = int32_t(items.size());
    for (size_t i = 0; i < items.size(); ++i) data->items[i] = items[i];
  }

  ReadDescriptorProcs readProcs = {};
  WriteDescriptorProcs writeProcs = {};
  PIDescriptorParameters parameters = {};
};

// Enumerations are written as codes, so glue 62 becomes "GL62" and shape 5 becomes "Qs05". Merge,
// the eleventh item, goes out as the plain integer 3, and the seed 2000 comes last. The write also
// turns recordInfo from required to optional.
TEST_F(ScriptParamsTest, FinishRecordsAllFourteenInOrder) {
  block.slots[Slot::glue] = 62;
  block.slots[Slot::merge] = 3;
  block.slots[Slot::shape] = 5;
  block.slots[Slot::stripeKind] = 2;
  block.slots[Slot::randomSeed] = 2000;
  parameters.recordInfo = plugInDialogRequired;
  EXPECT_EQ(WriteScriptParameters(&globals), 0);
  const char* expected[][3] = {
      {"GLUE", "GLty", "GL62"},  {"0002", "long", nullptr}, {"0003", "long", nullptr}, {"0004", "long", nullptr},
      {"0005", "long", nullptr}, {"0006", "long", nullptr}, {"0007", "long", nullptr}, {"0008", "long", nullptr},
      {"0009", "long", nullptr}, {"0010", "long", nullptr}, {"0011", "long", nullptr}, {"Qsky", "Qsty", "Qs05"},
      {"Qtky", "Qtty", "Qt02"},  {"0014", "long", nullptr},
  };
  ASSERT_EQ(host.written.size(), 14u);
  for (size_t i = 0; i < 14; ++i) {
    EXPECT_EQ(CodeText(host.written[i].key), expected[i][0]);
    EXPECT_EQ(CodeText(host.written[i].type), expected[i][1]);
    if (expected[i][2]) {
      EXPECT_EQ(CodeText(uint32_t(host.written[i].value)), expected[i][2]);
    }
  }
  EXPECT_EQ(host.written[10].value, 3);  // merge as a plain integer
  EXPECT_EQ(host.written[13].value, 2000);
  EXPECT_NE(parameters.descriptor, nullptr);
  EXPECT_EQ(parameters.recordInfo, plugInDialogOptional);
}

TEST_F(ScriptParamsTest, StartReplaysWhatFinishRecorded) {
  const int slots[] = {Slot::overlap, Slot::stripes, Slot::warping,    Slot::softness, Slot::doublure,
                       Slot::color,   Slot::zoom,    Slot::complexity, Slot::hue};
  for (int i = 0; i < 9; ++i) block.slots[slots[i]] = 10 + i;
  block.slots[Slot::glue] = 26;
  block.slots[Slot::shape] = 7;
  block.slots[Slot::stripeKind] = 4;
  block.slots[Slot::merge] = 4;
  block.slots[Slot::randomSeed] = 321;
  ParameterBlock recorded = block;
  // Between the write and the read, the block is reset to defaults with seed 0, so matching values
  // can only come from the descriptor.
  WriteScriptParameters(&globals);
  WriteEffectDefaults(&block);
  block.slots[Slot::randomSeed] = 0;

  EXPECT_TRUE(HasScriptParameters(&globals));
  EXPECT_NE(parameters.descriptor, nullptr);  // the test leaves the descriptor
  ReadScriptParameters(&globals);
  EXPECT_EQ(result, 0);
  for (const ScriptParameter& parameter : kScriptParameters)
    EXPECT_EQ(block.slots[parameter.slot], recorded.slots[parameter.slot]) << "slot " << parameter.slot;
  // showDialog is 1 because SetUp's playInfo is plugInDialogDisplay.
  EXPECT_EQ(block.slots[Slot::showDialog], 1);
  EXPECT_EQ(parameters.descriptor, nullptr);  // a read consumes it
  EXPECT_FALSE(HasScriptParameters(&globals));
}

// Only key "0002" (overlap) is present. Glue goes from 9 back to its default 1 and stripes from 3
// to 70, while the seed, absent from the descriptor, keeps 77.
TEST_F(ScriptParamsTest, MissingKeysTakeDefaultsAndSeedStays) {
  block.slots[Slot::glue] = 9;
  block.slots[Slot::stripes] = 3;
  block.slots[Slot::randomSeed] = 77;
  SetDescriptor({{FourCharCode("0002"), kScriptIntegerType, 42}});
  ReadScriptParameters(&globals);
  EXPECT_EQ(block.slots[Slot::overlap], 42);
  EXPECT_EQ(block.slots[Slot::glue], 1);
  EXPECT_EQ(block.slots[Slot::stripes], 70);
  EXPECT_EQ(block.slots[Slot::randomSeed], 77);
}

TEST_F(ScriptParamsTest, PlayInfoDecidesTheDialog) {
  const int16_t cases[][2] = {{plugInDialogDontDisplay, 0}, {plugInDialogDisplay, 1}, {plugInDialogSilent, 0}};
  for (const auto& c : cases) {
    SetDescriptor({{FourCharCode("0002"), kScriptIntegerType, 42}});
    parameters.playInfo = c[0];
    block.slots[Slot::showDialog] = 7;
    ReadScriptParameters(&globals);
    EXPECT_EQ(block.slots[Slot::showDialog], c[1]) << "play info " << c[0];
    EXPECT_EQ(block.slots[Slot::overlap], 42);
  }
}

// kMissingScriptParameter from CloseRead leaves result at 0, and any other error, such as -50, is
// passed on. Overlap 5000 becomes 100. Seed 99999 keeps its low eleven bits, 1695. "GL63" is
// outside glue's range, and "GL01" has the wrong prefix for a shape, so both fall back to 1.
// Merge's -3 becomes 1, and "zzzz" is ignored.
TEST_F(ScriptParamsTest, CloseResultsAndHostileValues) {
  const OSErr cases[][2] = {{0, 0}, {kMissingScriptParameter, 0}, {-50, -50}};
  for (const auto& c : cases) {
    result = 0;
    host.closeResult = c[0];
    SetDescriptor({
        {FourCharCode("0002"), kScriptIntegerType, 5000},
        {FourCharCode("0014"), kScriptIntegerType, 99999},
        {FourCharCode("GLUE"), kGlueEnumType, int32_t(FourCharCode("GL63"))},
        {FourCharCode("Qsky"), kShapeEnumType, int32_t(FourCharCode("GL01"))},
        {FourCharCode("Qtky"), kStripeEnumType, int32_t(FourCharCode("Qt04"))},
        {FourCharCode("0011"), kScriptIntegerType, -3},
        {FourCharCode("zzzz"), kScriptIntegerType, 1},
    });
    ReadScriptParameters(&globals);
    EXPECT_EQ(result, c[1]) << "close " << c[0];
    EXPECT_EQ(block.slots[Slot::overlap], 100);
    EXPECT_EQ(block.slots[Slot::randomSeed], 99999 & 2047);  // the seed keeps its low eleven bits
    EXPECT_EQ(block.slots[Slot::glue], 1);                   // unknown code: the default, not 0
    EXPECT_EQ(block.slots[Slot::shape], 1);
    EXPECT_EQ(block.slots[Slot::stripeKind], 4);
    EXPECT_EQ(block.slots[Slot::merge], 1);
  }
}

// GetKey never returns false here, so the reader must stop on its own. Overlap keeps 75 because
// "junk" matches no key.
TEST_F(ScriptParamsTest, EndlessDescriptorEnds) {
  SetDescriptor({});
  host.endless = true;
  ReadScriptParameters(&globals);
  EXPECT_EQ(block.slots[Slot::overlap], 75);
}

// For these hosts the read opens nothing and changes no slot, showDialog included, yet a write
// still records all fourteen items.
TEST_F(ScriptParamsTest, PaintShopHostsSkipTheRead) {
  for (const char* signature : {"PSP8", "PSP9"}) {
    record.hostSig = FourCharCode(signature[0], signature[1], signature[2], signature[3]);
    SetDescriptor({{FourCharCode("0002"), kScriptIntegerType, 42}});
    block.slots[Slot::showDialog] = 1;
    EXPECT_FALSE(HasScriptParameters(&globals));
    ReadScriptParameters(&globals);
    EXPECT_EQ(block.slots[Slot::overlap], 75);
    EXPECT_EQ(block.slots[Slot::showDialog], 1);
    EXPECT_EQ(host.opens, 0);
    host.written.clear();
    WriteScriptParameters(&globals);
    EXPECT_EQ(host.written.size(), 14u);
  }
}

// A host without descriptor parameters reads nothing and writes nothing, and the write returns 0.
TEST_F(ScriptParamsTest, HostWithoutProceduresReadsAndWritesNothing) {
  record.descriptorParameters = nullptr;
  EXPECT_FALSE(HasScriptParameters(&globals));
  block.slots[Slot::showDialog] = 1;
  ReadScriptParameters(&globals);
  EXPECT_EQ(block.slots[Slot::showDialog], 1);
  EXPECT_EQ(WriteScriptParameters(&globals), 0);
  record.descriptorParameters = &parameters;
  readProcs.numReadDescriptorProcs = 17;
  EXPECT_FALSE(HasScriptParameters(&globals));
}

// Glue codes cover 1 to 62, shapes 1 to 7 and stripe kinds 1 to 4. A value outside these ranges,
// or a type such as "long", gives the code "<NO>". Any code that is not known converts back to
// false with value 0.
TEST(ScriptCodes, BothWays) {
  struct Case {
    DescriptorTypeID type;
    int32_t value;
    const char* code;
  };
  const Case cases[] = {
      {kGlueEnumType, 1, "GL01"},        {kGlueEnumType, 26, "GL26"},  {kGlueEnumType, 62, "GL62"},
      {kGlueEnumType, 63, "<NO>"},       {kGlueEnumType, 0, "<NO>"},   {kShapeEnumType, 7, "Qs07"},
      {kShapeEnumType, 8, "<NO>"},       {kStripeEnumType, 4, "Qt04"}, {kStripeEnumType, 5, "<NO>"},
      {FourCharCode("long"), 1, "<NO>"},
  };
  for (const Case& c : cases) {
    uint32_t code = 0;
    ScriptEnumToCode(c.value, c.type, &code);
    EXPECT_EQ(CodeText(code), c.code) << c.value;
    int32_t value = -1;
    bool known = ScriptCodeToEnum(c.type, code, &value);
    EXPECT_EQ(known, std::string(c.code) != "<NO>");
    EXPECT_EQ(value, known ? c.value : 0);
  }
  int32_t value = -1;
  EXPECT_FALSE(ScriptCodeToEnum(kShapeEnumType, FourCharCode("GL01"), &value));
  EXPECT_EQ(value, 0);
}

// The writer stores "hello" with length byte 5, and the reader turns the fake host's Pascal "abc"
// into a C string.
TEST_F(ScriptParamsTest, TextParameters) {
  PIWriteDescriptor writer = OpenWrite();
  EXPECT_EQ(PutScriptText(&globals, writer, FourCharCode("Nm  "), "hello"), 0);
  ASSERT_EQ(host.written.size(), 1u);
  EXPECT_EQ(host.written[0].value, 5);
  char text[256];
  EXPECT_EQ(GetScriptText(&globals, reinterpret_cast<PIReadDescriptor>(&host), text), 0);
  EXPECT_STREQ(text, "abc");
}
