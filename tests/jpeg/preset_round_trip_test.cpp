// A settings file carries the preset thumbnail through its picture block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/file_io.h"
#include "files/preset_file.h"
#include "files/preset_thumbnail.h"
#include "files/state_files.h"
#include "host/host_settings.h"
#include "image/image_operations.h"
#include "thumbnail_fixture.h"
#include "ui/file_prompt_commands.h"
#include "ui/headless/window_side_headless.h"
#include "ui/thumbnail_paint.h"

namespace {

// Saves presets to a scratch path and keeps in captured a copy of the thumbnail taken from a
// 300×200 host image. Tests then check that reading a file either restores that picture closely or
// leaves the thumbnail exactly as it was.
class PresetThumbnailTest : public ThumbnailTest {
 protected:
  void SetUp() override {
    ThumbnailTest::SetUp();
    native = scratch.Native("look.kv7");
    path = PortableRecord(native);
    // Red ramps across the columns, green follows the row and blue is fixed at 180, so a changed
    // or shifted picture shows up in the comparison.
    SetHostOutput8(300, 200, 3, plugInModeRGBColor,
                   [](int x, int y, int p) { return p == 0 ? x * 255 / 300 : (p == 1 ? y : 180); });
    CaptureThumbnail(&globals);
    ASSERT_TRUE(MakeImage(&captured, 128, 128, Rgba8));
    // Copies the live thumbnail into captured, which becomes the reference WorstDifference
    // compares against.
    CopyImageBuffer(&globals.thumbnail, &captured.buffer);
  }
  // Largest absolute difference over red, green and blue for all 128×128 pixels; alpha is not
  // compared.
  int WorstDifference() {
    int worst = 0;
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        int32_t a[4], b[4];
        PixelOf(&captured.buffer, x, y, a);
        ThumbnailPixel(x, y, b);
        for (int i = 0; i < 3; ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
      }
    return worst;
  }
  std::string native;
  PathRecord path;
  TestImage captured;
};

TEST_F(PresetThumbnailTest, SavedPresetReadsBackWithItsThumbnail) {
  block.slots[Slot::glue] = 12;
  block.slots[Slot::shape] = 5;
  block.slots[Slot::randomSeed] = 1234;
  ASSERT_EQ(SavePresetFile(&globals, &path), kPresetFileDone);
  // Copy of the saved settings. The slots are changed next, so only a successful read can bring
  // them back.
  const ParameterBlock saved = block;

  block.slots[Slot::glue] = 1;
  block.slots[Slot::shape] = 1;
  block.slots[Slot::randomSeed] = 0;
  // Cleared so the picture can only come back from the file's picture block.
  ClearThumbnail(&globals);
  bool found = false;
  ASSERT_EQ(ReadPresetFile(&globals, &path, kPresetApply, &found), kPresetFileDone);
  EXPECT_TRUE(found);
  for (int slot : kPresetIntegerSlots) EXPECT_EQ(block.slots[slot], saved.slots[slot]) << slot;
  for (int slot : {int(Slot::shape), int(Slot::stripeKind), int(Slot::randomSeed)})
    EXPECT_EQ(block.slots[slot], saved.slots[slot]) << slot;
  EXPECT_EQ(globals.thumbnailWidth, 128);
  EXPECT_EQ(globals.thumbnailHeight, 128);
  // 24 allows for the loss of one JPEG encode and decode.
  EXPECT_LE(WorstDifference(), 24);

  // Preview mode takes the picture only.
  ClearThumbnail(&globals);
  block.slots[Slot::glue] = 3;
  found = false;
  // Preview takes the picture but must leave glue at 3, the value set after the save.
  ASSERT_EQ(ReadPresetFile(&globals, &path, kPresetPreview, &found), kPresetFileDone);
  EXPECT_TRUE(found);
  EXPECT_EQ(block.slots[Slot::glue], 3);
  EXPECT_LE(WorstDifference(), 24);
}

TEST_F(PresetThumbnailTest, HostilePictureBlocksEndCleanly) {
  ASSERT_EQ(SavePresetFile(&globals, &path), kPresetFileDone);
  // A saved file holds kPresetLayoutBytes of settings, then a 16-byte picture header (kind, width,
  // height, byte count), then the JPEG data.
  const Bytes good = ReadNativeFile(native);
  ASSERT_GT(good.size(), size_t(kPresetLayoutBytes) + 16);
  const Bytes head(good.begin(), good.begin() + kPresetLayoutBytes);
  const Bytes jpeg(good.begin() + kPresetLayoutBytes + 16, good.end());
  // Deterministic bytes that don't form a JPEG stream.
  Bytes garbage(4000);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 73 + 1);
  struct Case {
    const char* name;
    int32_t width, height;
    Bytes data;
  };
  // Each case replaces only the picture block and must report found false. The last case states a
  // size of 30000 by -7 for a 16×16 stream.
  const std::vector<Case> cases = {
      {"cut short", 128, 128, Bytes(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2))},
      {"not a JPEG", 128, 128, garbage},
      {"wider than stored", 128, 128, EncodeRaw(160, 32, 3, JCS_RGB, 3)},
      {"stored smaller than the picture", 64, 64, jpeg},
      {"four components", 128, 128, EncodeRaw(64, 64, 4, JCS_CMYK, 3)},
      {"huge stated size", 30000, -7, EncodeRaw(16, 16, 3, JCS_RGB, 3)},
  };
  ClearThumbnail(&globals);
  // Copies the cleared thumbnail, the grey ramp, into captured, so from here WorstDifference is 0
  // only while the thumbnail stays the ramp.
  CopyImageBuffer(&globals.thumbnail, &captured.buffer);
  for (const Case& c : cases) {
    Bytes file = head;
    // Kind 1 is a JPEG picture block. The count is the real data length, so each case fails on its
    // contents or its stated size, not on the count.
    AppendBe32(&file, 1);
    AppendBe32(&file, c.width);
    AppendBe32(&file, c.height);
    AppendBe32(&file, int32_t(c.data.size()));
    file.insert(file.end(), c.data.begin(), c.data.end());
    WriteNativeFile(native, file);
    bool found = true;
    // The return code is not checked here; only found and the thumbnail are.
    ReadPresetFile(&globals, &path, kPresetPreview, &found);
    EXPECT_FALSE(found) << c.name;
    EXPECT_EQ(WorstDifference(), 0) << c.name << ": the thumbnail stays";
  }
}

// The picture block header and data as a writer lays them out.
Bytes PictureBlock(int32_t kind, int32_t count, const Bytes& data) {
  Bytes bytes;
  for (int32_t value : {kind, 128, 128, count}) AppendBe32(&bytes, value);
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

Bytes Joined(Bytes head, const Bytes& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Whole settings before a damaged picture block: every reader takes the
// settings as from the same preset without the block and keeps no picture
// from it; the thumbnail stays as it was.
TEST_F(PresetThumbnailTest, DamagedPictureBlockKeepsTheSettingsAndNoPicture) {
  // Non-default hue and seed, so the reference load below can be seen to carry the saved settings.
  block.slots[Slot::hue] = 77;
  block.slots[Slot::randomSeed] = 1234;
  ASSERT_EQ(SavePresetFile(&globals, &path), kPresetFileDone);
  const Bytes good = ReadNativeFile(native);
  const Bytes head(good.begin(), good.begin() + kPresetLayoutBytes);
  const Bytes jpeg(good.begin() + kPresetLayoutBytes + 16, good.end());
  Bytes big = jpeg;
  // One byte over kThumbnailBufferSize, padded with zeros, so its count fits the file but not the
  // reader's buffer.
  big.resize(size_t(kThumbnailBufferSize) + 1, 0);
  const int32_t size = int32_t(jpeg.size());

  // Reference file: the same settings followed by a picture block of kind 0 and nothing else.
  // Loading it gives the settings every damaged case must match.
  WriteNativeFile(native, Joined(head, Bytes{0, 0, 0, 0}));
  WriteEffectDefaults(&block);
  ASSERT_EQ(LoadPresetFile(&globals, &path), kPresetFileDone);
  const ParameterBlock withoutBlock = block;
  ASSERT_EQ(withoutBlock.slots[Slot::hue], 77);
  // The same reference read by LoadPresetIntoParameterBlock, compared byte for byte with each
  // damaged case below.
  ParameterBlock qbhostWithout{};
  ASSERT_EQ(LoadPresetIntoParameterBlock(&qbhostWithout, path.path), kPresetFileDone);

  struct Case {
    const char* name;
    Bytes block;
    int32_t storedSide;
  };
  // storedSide is the size left in globals. It is 128 where the 16-byte header is whole and its
  // count is non-negative and within the file. It is 0 where the header is cut, the data is short,
  // the count runs past the end or the count is negative.
  const std::vector<Case> cases = {
      {"cut inside the header", Bytes{0, 0, 0, 1, 0, 0, 0, 128, 0}, 0},
      {"cut inside the data", PictureBlock(1, size, Bytes(jpeg.begin(), jpeg.begin() + size / 2)), 0},
      {"count above the buffer", PictureBlock(1, int32_t(big.size()), big), 128},
      {"count above the buffer past the end", PictureBlock(1, 1 << 30, jpeg), 0},
      {"negative count", PictureBlock(1, -size, jpeg), 0},
      {"negative kind", PictureBlock(-1, size, jpeg), 128},
      {"kind 2", PictureBlock(2, size, jpeg), 128},
  };
  ClearThumbnail(&globals);
  CopyImageBuffer(&globals.thumbnail, &captured.buffer);  // WorstDifference now measures against the ramp
  for (const Case& c : cases) {
    WriteNativeFile(native, Joined(head, c.block));
    for (int mode : {kPresetApply, kPresetPreview}) {
      SCOPED_TRACE(std::string(c.name) + (mode == kPresetApply ? ", apply" : ", preview"));
      WriteEffectDefaults(&block);
      const ParameterBlock before = block;
      // Set to 33 so the checks below prove the reader wrote storedSide in every case.
      globals.thumbnailWidth = globals.thumbnailHeight = 33;
      bool found = true;
      ASSERT_EQ(ReadPresetFile(&globals, &path, mode, &found), kPresetFileDone);
      EXPECT_FALSE(found);
      EXPECT_EQ(WorstDifference(), 0) << "the thumbnail stays";
      EXPECT_EQ(globals.thumbnailWidth, c.storedSide);
      EXPECT_EQ(globals.thumbnailHeight, c.storedSide);
      // Apply must give the reference settings; preview must leave the block exactly as it was
      // before the read.
      const ParameterBlock& expected = mode == kPresetApply ? withoutBlock : before;
      EXPECT_EQ(std::memcmp(&expected, &block, sizeof block), 0);
    }
    ParameterBlock qbhost{};
    EXPECT_EQ(LoadPresetIntoParameterBlock(&qbhost, path.path), kPresetFileDone) << c.name;
    EXPECT_EQ(std::memcmp(&qbhostWithout, &qbhost, sizeof qbhost), 0) << c.name;
  }
  // Cut inside the settings: refused whole, nothing applied.
  WriteNativeFile(native, Bytes(head.begin(), head.begin() + kPresetLayoutBytes - 2));
  // Settings cut two bytes short are refused with kFileReadError, and the block is left byte for
  // byte as it was.
  const ParameterBlock before = block;
  EXPECT_EQ(LoadPresetFile(&globals, &path), kFileReadError);
  EXPECT_EQ(std::memcmp(&before, &block, sizeof block), 0);
}

// Path that ChooseThePreset writes into the dialog's result buffer.
std::string gChosenPreset;
// File dialog answerer that always picks gChosenPreset; snprintf with kPathSize cuts a longer path
// short and still ends it with a zero.
bool ChooseThePreset(char* file, int32_t, const char*, bool) {
  std::snprintf(file, kPathSize, "%s", gChosenPreset.c_str());
  return true;
}

// A sparse 2 GiB preset whose picture block claims nearly all of it: Load, the
// Open dialog's preview, a memory dot and qbhost's --preset take its settings
// and skip the block by its count without reading it.
TEST_F(PresetThumbnailTest, HugeSkippedBlockIsNotRead) {
  block.slots[Slot::hue] = 77;
  ASSERT_EQ(SavePresetFile(&globals, &path), kPresetFileDone);
  Bytes head = ReadNativeFile(native);
  head.resize(kPresetLayoutBytes);
  // Kind 2 with a count reaching INT32_MAX: the settings, the 16 header bytes and the count add up
  // to exactly the sparse file's size, so skipping by the count lands at its end.
  for (int32_t value : {2, 128, 128, INT32_MAX - kPresetLayoutBytes - 16}) AppendBe32(&head, value);
  WriteSparseFile(native, head, INT32_MAX);
  PathRecord dot;
  // Memory dot 3 gets the same sparse file; backslashes in its path are turned into slashes for
  // the native write.
  ASSERT_EQ(MemoryDotPath(&dot, 3, 0), 0);
  std::string dotNative = dot.path;
  std::replace(dotNative.begin(), dotNative.end(), '\\', '/');
  WriteSparseFile(dotNative, head, INT32_MAX);

  // Taken before the five reads below; together they must read less than 1 MiB, far below the 2
  // GiB the block claims.
  const uint64_t before = BytesReadByProcess();
  block.slots[Slot::hue] = 1;
  gChosenPreset = path.path;
  SetFileDialogAnswerer(ChooseThePreset);
  EXPECT_TRUE(OpenPresetWithDialog(&globals));
  SetFileDialogAnswerer(nullptr);
  EXPECT_EQ(block.slots[Slot::hue], 77);
  int window = 0;
  const Rect rect = {0, 0, 32, 32};
  EXPECT_TRUE(PreviewPresetInOpenDialog(&globals, &path, &window, &rect));
  EXPECT_EQ(globals.thumbnailWidth, 128);
  block.slots[Slot::hue] = 1;
  EXPECT_EQ(LoadMemoryDot(&globals, 3), 0);
  EXPECT_EQ(block.slots[Slot::hue], 77);
  ImageBuffer picture{};
  bool read = false;
  // Kind 2 gives no picture, so this returns false while read is set true.
  EXPECT_FALSE(LoadMemoryDotThumbnail(&dot, &picture, &globals, 88, &read));
  EXPECT_TRUE(read);
  HostDescriptor descriptor;
  std::string error;
  EXPECT_TRUE(ReadPresetDescriptor(native, descriptor, error)) << error;
  EXPECT_LT(BytesReadByProcess() - before, uint64_t(1) << 20);
}

}  // namespace
