/*
 * Tests the preset file format through save, load and read calls on the fixture's globals and
 * parameter block. MakePresetBytes builds files in the layout that each version gate selects. The
 * version-190 gate adds six colour words, the version-200 gate adds a trailing thumbnail block,
 * and a nonzero raw kind inserts a raw preview block before the seed. The tests check the exact
 * bytes written, round trips, which fields each version reads, thumbnail clamping and skipping,
 * that preview mode leaves settings alone, and that failed saves or loads keep the old data.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <sys/stat.h>

#include "files/file_io.h"
#include "files/preset_file.h"
#include "image/image_buffer.h"
#include "image/pixel_accessors.h"
#include "image/resample_kernels.h"
#include "files_fixture.h"

namespace {

// A preset file as the given version lays it out, with every field distinct.
Bytes MakePresetBytes(int32_t version, int32_t rawKind = 0) {
  Bytes bytes;
  // Every field is a big-endian 32-bit word: the version, then 11 integers and 3 fractions in
  // hundredths.
  AppendBe32(&bytes, version);
  const int32_t integers[11] = {62, 11, 12, 13, 14, 15, 16, 17, 18, 19, 4};
  for (int32_t value : integers) AppendBe32(&bytes, value);
  for (int32_t fraction : {70, -50, 25}) AppendBe32(&bytes, fraction);
  if (version >= 190)
    for (int32_t colour : {1, 2, 3, 4, 5, 255}) AppendBe32(&bytes, colour);
  AppendBe32(&bytes, 7);  // shape
  AppendBe32(&bytes, 3);  // stripe kind
  AppendBe32(&bytes, rawKind);
  // A raw block is a width of 64, a zero word and 12288 bytes of 0x80; it comes before the seed.
  if (rawKind != 0) {
    AppendBe32(&bytes, 64);
    AppendBe32(&bytes, 0);
    bytes.insert(bytes.end(), 12288, 0x80);
  }
  AppendBe32(&bytes, 1234);                   // seed
  if (version >= 200) AppendBe32(&bytes, 0);  // no thumbnail
  return bytes;
}

}  // namespace

class PresetFileTest : public FilesTest {
 protected:
  PathRecord Record(const std::string& name) {
    PathRecord record;
    std::strcpy(record.path, Portable(name).c_str());
    return record;
  }
};

TEST_F(PresetFileTest, Version200LayoutWithoutThumbnailIs104Bytes) {
  // A zero version slot shows that saving sets it to 200 rather than carrying it over.
  block.slots[Slot::presetVersion] = 0;
  SetSlotFloat(&block, Slot::floatSettings + 2, -0.5f);
  SetSlotInt16(&block, Slot::gradientColours, 5, int16_t(-1));
  block.slots[Slot::randomSeed] = 2047;
  PathRecord path = Record("p.kv7");
  ASSERT_EQ(SavePresetFile(&globals, &path), 1);
  EXPECT_EQ(block.slots[Slot::presetVersion], 200);
  Bytes bytes = ReadNativeFile(Native("p.kv7"));
  // 104 bytes are 26 words: version, 11 integers, 3 fractions, 6 colours, shape, stripe kind, raw
  // kind, seed and the zero thumbnail word.
  ASSERT_EQ(bytes.size(), 104u);
  auto at = [&bytes](int offset) { return GetInt32BE(&bytes[offset]); };
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0x00, 0x00, 0x00, 0xC8}));
  const int expected[][2] = {
      {4, 1},    {8, 75},   {12, 70},  {16, 25},   {20, 20}, {24, 20},    {28, 50}, {32, 50},
      {36, 0},   {40, 20},  {44, 1},   {48, 70},   {52, 70}, {56, -50},    // 0.7071 x 100 truncated, and toward zero
      {60, 245}, {64, 240}, {68, 222}, {72, 139},  {76, 99}, {80, 65535},  // widened unsigned
      {84, 1},   {88, 1},   {92, 0},   {96, 2047}, {100, 0},
  };
  for (const auto& field : expected) EXPECT_EQ(at(field[0]), field[1]) << "offset " << field[0];
}

TEST_F(PresetFileTest, RoundTripOfEveryField) {
  const int32_t values[11] = {62, 0, 100, 33, 44, 55, 66, 77, 88, 99, 4};
  // kPresetIntegerSlots maps the 11 stored integers to their slots, in file order.
  for (int i = 0; i < kPresetIntegerCount; ++i) block.slots[kPresetIntegerSlots[i]] = values[i];
  block.slots[Slot::shape] = 6;
  block.slots[Slot::stripeKind] = 4;
  block.slots[Slot::randomSeed] = 1999;
  SetSlotFloat(&block, Slot::floatSettings + 0, 0.25f);
  SetSlotFloat(&block, Slot::floatSettings + 1, -0.5f);
  for (int i = 0; i < 6; ++i) SetSlotInt16(&block, Slot::gradientColours, i, int16_t(10 * i + 5));
  ParameterBlock saved = block;
  PathRecord path = Record("round.kv7");
  ASSERT_EQ(SavePresetFile(&globals, &path), 1);

  // Defaults and a zero seed overwrite the block, so each checked value must come back from the
  // file.
  WriteEffectDefaults(&block);
  block.slots[Slot::randomSeed] = 0;
  ASSERT_EQ(LoadPresetFile(&globals, &path), 1);
  for (int slot : kPresetIntegerSlots) EXPECT_EQ(block.slots[slot], saved.slots[slot]) << "slot " << slot;
  for (int slot : {int(Slot::shape), int(Slot::stripeKind), int(Slot::randomSeed)})
    EXPECT_EQ(block.slots[slot], saved.slots[slot]) << "slot " << slot;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(GetSlotInt16(&block, Slot::gradientColours, i), 10 * i + 5);
  EXPECT_FLOAT_EQ(GetSlotFloat(&block, Slot::floatSettings + 0), 0.25f);
  EXPECT_FLOAT_EQ(GetSlotFloat(&block, Slot::floatSettings + 1), -0.5f);
  EXPECT_FLOAT_EQ(GetSlotFloat(&block, Slot::floatSettings + 2), 0.0f);
  // A version-200 file with a zero thumbnail word leaves the width at 0.
  EXPECT_EQ(globals.thumbnailWidth, 0);
}

TEST_F(PresetFileTest, FractionReadsBackAsHundredths) {
  PathRecord path = Record("f.kv7");
  ASSERT_EQ(SavePresetFile(&globals, &path), 1);  // 0.7071 is stored as 70
  ASSERT_EQ(LoadPresetFile(&globals, &path), 1);
  // Loading multiplies the stored hundredths by 0.01, so the original 0.7071 comes back only to
  // two places.
  EXPECT_EQ(GetSlotFloat(&block, Slot::floatSettings), float(70 * 0.01));
}

// Below 190 no colour words, below 200 nothing after the seed; no version is
// refused.
TEST_F(PresetFileTest, EveryVersionReadsAsItsGatesSay) {
  struct Case {
    int32_t version;
    int32_t rawKind;
    bool colours;
  };
  const Case cases[] = {{180, 0, false}, {190, 0, true},  {190, 1, true}, {200, 1, true},  {180, 1, false},
                        {150, 0, false}, {179, 1, false}, {0, 0, false},  {-1, 0, false},  {INT_MIN, 1, false},
                        {189, 0, false}, {199, 1, true},  {201, 0, true}, {1000, 1, true}, {INT_MAX, 0, true}};
  for (const Case& c : cases) {
    WriteEffectDefaults(&block);
    // The colour is set to 200, which no generated file holds, so files without colour words leave
    // it at 200.
    SetSlotInt16(&block, Slot::gradientColours, 0, 200);
    WriteNativeFile(Native("old.kv7"), MakePresetBytes(c.version, c.rawKind));
    PathRecord path = Record("old.kv7");
    // Every version loads, including zero, negative and extreme values.
    ASSERT_EQ(LoadPresetFile(&globals, &path), 1) << c.version;
    EXPECT_EQ(block.slots[Slot::glue], 62);
    EXPECT_EQ(block.slots[Slot::merge], 4);
    EXPECT_EQ(block.slots[Slot::shape], 7);
    EXPECT_EQ(block.slots[Slot::stripeKind], 3);
    EXPECT_EQ(block.slots[Slot::randomSeed], 1234);
    EXPECT_EQ(GetSlotInt16(&block, Slot::gradientColours, 0), c.colours ? 1 : 200) << c.version;
    EXPECT_EQ(block.slots[Slot::presetVersion], 0);  // reading leaves it
    // Only files below 200 with a raw block set the width to 64.
    EXPECT_EQ(globals.thumbnailWidth, c.rawKind && c.version < 200 ? 64 : 0);
  }
}

TEST_F(PresetFileTest, ColourWordKeepsSixteenBits) {
  Bytes bytes = MakePresetBytes(200);
  // Offset 60 is the first colour word.
  PutInt32BE(&bytes[60], 65535);
  WriteNativeFile(Native("c.kv7"), bytes);
  FileHandle file;
  ASSERT_EQ(OpenPlainPathFile(Portable("c.kv7").c_str(), &file, 0), 0);
  PresetValues values;
  ASSERT_EQ(ReadPresetValues(file, &values), 0);
  ClosePlatformFile(file);
  // 65535 comes back as the 16-bit pattern 0xFFFF rather than being clamped or refused.
  EXPECT_EQ(uint16_t(values.colours[0]), 0xFFFF);
  // Load stores the 16 bits as read, and a save writes them back unchanged.
  PathRecord path = Record("c.kv7");
  ASSERT_EQ(LoadPresetFile(&globals, &path), 1);
  EXPECT_EQ(uint16_t(GetSlotInt16(&block, Slot::gradientColours, 0)), 0xFFFF);
  ASSERT_EQ(SavePresetFile(&globals, &path), 1);
  EXPECT_EQ(GetInt32BE(&ReadNativeFile(Native("c.kv7"))[60]), 65535);
}

TEST_F(PresetFileTest, ThumbnailBlocksSkippedAndClamped) {
  struct Case {
    int32_t kind;
    int32_t width;
    int32_t count;
    int32_t storedWidth;
  };
  const Case cases[] = {{2, 50, 100000, 50}, {1, 300, 20, 128}, {1, -4, 0, 0}, {3, 16, 0, 16}};
  for (const Case& c : cases) {
    Bytes bytes = MakePresetBytes(200);
    // Cutting to 100 bytes drops the zero thumbnail word, so a thumbnail header can follow the
    // seed.
    bytes.resize(100);
    // The header words are kind, width, a height of 88 and a byte count, followed by that many
    // bytes.
    for (int32_t value : {c.kind, c.width, 88, c.count}) AppendBe32(&bytes, value);
    bytes.insert(bytes.end(), size_t(c.count), 0xAB);
    WriteNativeFile(Native("t.kv7"), bytes);
    PathRecord path = Record("t.kv7");
    bool found = true;
    ASSERT_EQ(ReadPresetFile(&globals, &path, kPresetApply, &found), 1) << c.kind;
    EXPECT_FALSE(found);
    // The stored width is kept between 0 and 128 (300 becomes 128, -4 becomes 0), while the height
    // of 88 is stored as read.
    EXPECT_EQ(globals.thumbnailWidth, c.storedWidth);
    EXPECT_EQ(globals.thumbnailHeight, 88);
  }
}

TEST_F(PresetFileTest, PreviewModeChangesNoSetting) {
  WriteNativeFile(Native("p.kv7"), MakePresetBytes(200));
  ParameterBlock before = block;
  PathRecord path = Record("p.kv7");
  bool found = true;
  ASSERT_EQ(ReadPresetFile(&globals, &path, kPresetPreview, &found), 1);
  // Byte comparison of the whole block shows that preview mode writes no setting.
  EXPECT_EQ(std::memcmp(&before, &block, sizeof before), 0);
  EXPECT_FALSE(found);
}

TEST_F(PresetFileTest, MissingFileChangesNothing) {
  ParameterBlock before = block;
  PathRecord path = Record("none.kv7");
  // A missing file returns 99 before any setting changes.
  EXPECT_EQ(LoadPresetFile(&globals, &path), 99);
  EXPECT_EQ(std::memcmp(&before, &block, sizeof before), 0);
}

TEST_F(PresetFileTest, LoadIntoParameterBlockStartsFromDefaults) {
  WriteNativeFile(Native("old.kv7"), MakePresetBytes(180));
  block.slots[Slot::overlap] = 3;
  SetSlotInt16(&block, Slot::gradientColours, 0, 9);
  ASSERT_EQ(LoadPresetIntoParameterBlock(&block, Portable("old.kv7").c_str()), 1);
  // Loading resets to defaults first: the overlap of 3 is replaced by the file's 11.
  EXPECT_EQ(block.slots[Slot::overlap], 11);
  // A version-180 file has no colour words, so the colour shows the default rather than the 9 set
  // above.
  EXPECT_EQ(GetSlotInt16(&block, Slot::gradientColours, 0), 245);  // absent from 180: default
  EXPECT_EQ(LoadPresetIntoParameterBlock(&block, Portable("none.kv7").c_str()), 99);
}

TEST_F(PresetFileTest, FailedSaveKeepsTheOldFile) {
  PathRecord path = Record("keep.kv7");
  ASSERT_EQ(SavePresetFile(&globals, &path), 1);
  Bytes old = ReadNativeFile(Native("keep.kv7"));
  // A folder where no scratch file can be made beside the target.
  PathRecord unreachable = Record("no-such-folder/keep.kv7");
  // No scratch file can be created in a missing folder, so the save stops with 99.
  EXPECT_EQ(SavePresetFile(&globals, &unreachable), 99);
  // A target the finished file cannot replace: a folder of that name.
  ASSERT_EQ(mkdir(Native("dir.kv7").c_str(), 0700), 0);
  PathRecord folder = Record("dir.kv7");
  // Replacing a folder with the finished file fails with -20.
  EXPECT_EQ(SavePresetFile(&globals, &folder), -20);
  EXPECT_EQ(ReadNativeFile(Native("keep.kv7")), old);
}

TEST_F(PresetFileTest, OldRawPreviewFillsTheThumbnail) {
  // The thumbnail buffer and its kernel tables must be set up before reading, so the raw preview
  // has somewhere to go.
  AttachImageBuffer(&globals.thumbnail, &globals, &work->kernelTables);
  BuildKernelTables(&work->kernelTables);
  ASSERT_TRUE(CreateImageBuffer(&globals.thumbnail, 128, 128, Rgba8, WrapModeClamp, false));
  WriteNativeFile(Native("raw.kv7"), MakePresetBytes(180, 1));
  PathRecord path = Record("raw.kv7");
  bool found = false;
  ASSERT_EQ(ReadPresetFile(&globals, &path, kPresetApply, &found), 1);
  EXPECT_TRUE(found);
  // The 64-wide raw block fills the whole 128 by 128 buffer: the first, middle and last diagonal
  // pixels all hold 0x80.
  for (int xy : {0, 64, 127}) {
    int32_t r, g, b, a;
    GetPixelRgba8(xy, xy, &globals.thumbnail, 0, &r, &g, &b, &a);
    EXPECT_EQ(r, 0x80);
    EXPECT_EQ(g, 0x80);
    EXPECT_EQ(b, 0x80);
  }
  FreeImageBuffer(&globals.thumbnail);
}
