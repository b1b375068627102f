// A settings file carries the preset thumbnail through its picture block.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "files/file_io.h"
#include "files/preset_file.h"
#include "files/preset_thumbnail.h"
#include "image/image_operations.h"
#include "thumbnail_fixture.h"

namespace {

class PresetThumbnailTest : public ThumbnailTest {
 protected:
  void SetUp() override {
    ThumbnailTest::SetUp();
    native = scratch.Native("look.kv7");
    path = PortableRecord(native);
    SetHostOutput8(300, 200, 3, plugInModeRGBColor,
                   [](int x, int y, int p) { return p == 0 ? x * 255 / 300 : (p == 1 ? y : 180); });
    CaptureThumbnail(&globals);
    ASSERT_TRUE(MakeImage(&captured, 128, 128, Rgba8));
    CopyImageBuffer(&globals.thumbnail, &captured.buffer);
  }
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
  const ParameterBlock saved = block;

  block.slots[Slot::glue] = 1;
  block.slots[Slot::shape] = 1;
  block.slots[Slot::randomSeed] = 0;
  ClearThumbnail(&globals);
  bool found = false;
  ASSERT_EQ(ReadPresetFile(&globals, &path, kPresetApply, &found), kPresetFileDone);
  EXPECT_TRUE(found);
  for (int slot : kPresetIntegerSlots) EXPECT_EQ(block.slots[slot], saved.slots[slot]) << slot;
  for (int slot : {int(Slot::shape), int(Slot::stripeKind), int(Slot::randomSeed)})
    EXPECT_EQ(block.slots[slot], saved.slots[slot]) << slot;
  EXPECT_EQ(globals.thumbnailWidth, 128);
  EXPECT_EQ(globals.thumbnailHeight, 128);
  EXPECT_LE(WorstDifference(), 24);

  // Preview mode takes the picture only.
  ClearThumbnail(&globals);
  block.slots[Slot::glue] = 3;
  found = false;
  ASSERT_EQ(ReadPresetFile(&globals, &path, kPresetPreview, &found), kPresetFileDone);
  EXPECT_TRUE(found);
  EXPECT_EQ(block.slots[Slot::glue], 3);
  EXPECT_LE(WorstDifference(), 24);
}

TEST_F(PresetThumbnailTest, HostilePictureBlocksEndCleanly) {
  ASSERT_EQ(SavePresetFile(&globals, &path), kPresetFileDone);
  const Bytes good = ReadNativeFile(native);
  ASSERT_GT(good.size(), size_t(kPresetLayoutBytes) + 16);
  const Bytes head(good.begin(), good.begin() + kPresetLayoutBytes);
  const Bytes jpeg(good.begin() + kPresetLayoutBytes + 16, good.end());
  Bytes garbage(4000);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 73 + 1);
  struct Case {
    const char* name;
    int32_t width, height;
    Bytes data;
  };
  const std::vector<Case> cases = {
      {"cut short", 128, 128, Bytes(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2))},
      {"not a JPEG", 128, 128, garbage},
      {"wider than stored", 128, 128, EncodeRaw(160, 32, 3, JCS_RGB, 3)},
      {"stored smaller than the picture", 64, 64, jpeg},
      {"four components", 128, 128, EncodeRaw(64, 64, 4, JCS_CMYK, 3)},
      {"huge stated size", 30000, -7, EncodeRaw(16, 16, 3, JCS_RGB, 3)},
  };
  ClearThumbnail(&globals);
  CopyImageBuffer(&globals.thumbnail, &captured.buffer);
  for (const Case& c : cases) {
    Bytes file = head;
    AppendBe32(&file, 1);
    AppendBe32(&file, c.width);
    AppendBe32(&file, c.height);
    AppendBe32(&file, int32_t(c.data.size()));
    file.insert(file.end(), c.data.begin(), c.data.end());
    WriteNativeFile(native, file);
    bool found = true;
    ReadPresetFile(&globals, &path, kPresetPreview, &found);
    EXPECT_FALSE(found) << c.name;
    EXPECT_EQ(WorstDifference(), 0) << c.name << ": the thumbnail stays";
  }
}

}  // namespace
