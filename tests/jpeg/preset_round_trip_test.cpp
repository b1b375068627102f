// A settings file carries the preset thumbnail through its picture block.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "files/file_io.h"
#include "files/preset_file.h"
#include "files/preset_thumbnail.h"
#include "image/image_operations.h"
#include "thumbnail_fixture.h"

namespace {

std::string Scratch(const std::string& name) {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/qb-preset-" + std::to_string(getpid()) + "-" + name;
}

PathRecord RecordOf(const std::string& native) {
  PathRecord record{};
  std::string portable = native;
  for (char& c : portable)
    if (c == '/') c = '\\';
  std::strncpy(record.path, portable.c_str(), sizeof record.path - 1);
  return record;
}

Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void PutInt32(Bytes* bytes, int32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes->push_back(uint8_t(uint32_t(value) >> shift));
}

class PresetThumbnailTest : public ThumbnailTest {
 protected:
  void SetUp() override {
    ThumbnailTest::SetUp();
    native = Scratch("look.kv7");
    path = RecordOf(native);
    SetHostOutput8(300, 200, 3, plugInModeRGBColor,
                   [](int x, int y, int p) { return p == 0 ? x * 255 / 300 : (p == 1 ? y : 180); });
    CaptureThumbnail(globals.get());
    ASSERT_TRUE(MakeImage(&captured, 128, 128, Rgba8));
    CopyImageBuffer(&globals->thumbnail, &captured.buffer);
  }
  void TearDown() override {
    std::remove(native.c_str());
    ThumbnailTest::TearDown();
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
  block->slots[Slot::glue] = 12;
  block->slots[Slot::shape] = 5;
  block->slots[Slot::randomSeed] = 1234;
  ASSERT_EQ(SavePresetFile(globals.get(), &path), kPresetFileDone);
  const ParameterBlock saved = *block;

  block->slots[Slot::glue] = 1;
  block->slots[Slot::shape] = 1;
  block->slots[Slot::randomSeed] = 0;
  ClearThumbnail(globals.get());
  bool found = false;
  ASSERT_EQ(ReadPresetFile(globals.get(), &path, kPresetApply, &found), kPresetFileDone);
  EXPECT_TRUE(found);
  for (int slot : kPresetIntegerSlots) EXPECT_EQ(block->slots[slot], saved.slots[slot]) << slot;
  for (int slot : {int(Slot::shape), int(Slot::stripeKind), int(Slot::randomSeed)})
    EXPECT_EQ(block->slots[slot], saved.slots[slot]) << slot;
  EXPECT_EQ(globals->thumbnailWidth, 128);
  EXPECT_EQ(globals->thumbnailHeight, 128);
  EXPECT_LE(WorstDifference(), 24);

  // Preview mode takes the picture only.
  ClearThumbnail(globals.get());
  block->slots[Slot::glue] = 3;
  found = false;
  ASSERT_EQ(ReadPresetFile(globals.get(), &path, kPresetPreview, &found), kPresetFileDone);
  EXPECT_TRUE(found);
  EXPECT_EQ(block->slots[Slot::glue], 3);
  EXPECT_LE(WorstDifference(), 24);
}

TEST_F(PresetThumbnailTest, HostilePictureBlocksEndCleanly) {
  ASSERT_EQ(SavePresetFile(globals.get(), &path), kPresetFileDone);
  const Bytes good = ReadAll(native);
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
  ClearThumbnail(globals.get());
  CopyImageBuffer(&globals->thumbnail, &captured.buffer);
  for (const Case& c : cases) {
    Bytes file = head;
    PutInt32(&file, 1);
    PutInt32(&file, c.width);
    PutInt32(&file, c.height);
    PutInt32(&file, int32_t(c.data.size()));
    file.insert(file.end(), c.data.begin(), c.data.end());
    WriteAll(native, file);
    bool found = true;
    ReadPresetFile(globals.get(), &path, kPresetPreview, &found);
    EXPECT_FALSE(found) << c.name;
    EXPECT_EQ(WorstDifference(), 0) << c.name << ": the thumbnail stays";
  }
}

}  // namespace
