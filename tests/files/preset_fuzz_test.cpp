// Hostile preset files, generated here: truncation at every byte, huge and
// negative lengths, unknown versions and random damage. Every read must end
// with a clean result and either apply a whole file or change nothing.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>
#include <string>

#include "files/file_io.h"
#include "files/preset_file.h"
#include "files_fixture.h"
#include "tests/support/foreign_files.h"

namespace {

Bytes ValidPreset(int32_t version, bool rawPreview, int32_t thumbnailBytes) {
  Bytes bytes;
  AppendBe32(&bytes, version);
  for (int32_t value : {5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 2, 70, 70, 0}) AppendBe32(&bytes, value);
  if (version >= 190)
    for (int32_t value : {245, 240, 222, 139, 99, 39}) AppendBe32(&bytes, value);
  AppendBe32(&bytes, 2);
  AppendBe32(&bytes, 2);
  AppendBe32(&bytes, rawPreview ? 1 : 0);
  if (rawPreview) {
    AppendBe32(&bytes, 8);
    AppendBe32(&bytes, 0);
    bytes.insert(bytes.end(), 8 * 8 * 3, 0x40);
  }
  AppendBe32(&bytes, 77);
  if (version >= 200) {
    AppendBe32(&bytes, thumbnailBytes > 0 ? 1 : 0);
    if (thumbnailBytes > 0) {
      AppendBe32(&bytes, 128);
      AppendBe32(&bytes, 128);
      AppendBe32(&bytes, thumbnailBytes);
      bytes.insert(bytes.end(), size_t(thumbnailBytes), 0xD8);
    }
  }
  return bytes;
}

// Where the settings of a file made by ValidPreset end: after the seed.
size_t SettingsEnd(const Bytes& whole) {
  const int32_t version = int32_t(Be32(whole, 0));
  if (version < 200) return whole.size();
  const size_t rawBytes = Be32(whole, 92) != 0 ? 12 + 8 * 8 * 3 : 4;
  return 92 + rawBytes + 4;
}

bool SettingsInRange(const ParameterBlock* block) {
  for (int slot : {Slot::overlap, Slot::softness, Slot::doublure, Slot::color, Slot::zoom, Slot::complexity, Slot::hue,
                   Slot::warping, Slot::stripes})
    if (block->slots[slot] < 0 || block->slots[slot] > 100) return false;
  return block->slots[Slot::glue] >= 1 && block->slots[Slot::glue] <= 62 && block->slots[Slot::shape] >= 1 &&
         block->slots[Slot::shape] <= 7 && block->slots[Slot::stripeKind] >= 1 && block->slots[Slot::stripeKind] <= 4 &&
         block->slots[Slot::merge] >= 1 && block->slots[Slot::merge] <= 4 && block->slots[Slot::randomSeed] >= 0 &&
         block->slots[Slot::randomSeed] <= 2047;
}

}  // namespace

class PresetFuzzTest : public FilesTest {
 protected:
  // Reads the bytes as a preset; returns the result and checks the outcome.
  int16_t Replay(const Bytes& bytes, const std::string& label, bool* foundThumbnail = nullptr) {
    WriteNativeFile(Native("hostile.kv7"), bytes);
    WriteEffectDefaults(&block);
    block.slots[Slot::randomSeed] = 5;
    globals.thumbnailWidth = globals.thumbnailHeight = 33;
    ParameterBlock before = block;
    PathRecord path;
    std::strcpy(path.path, Portable("hostile.kv7").c_str());
    bool found = false;
    int16_t code = ReadPresetFile(&globals, &path, kPresetApply, &found);
    if (foundThumbnail) *foundThumbnail = found;
    EXPECT_TRUE(code == 1 || code == kFileReadError) << label << " gave " << code;
    EXPECT_TRUE(SettingsInRange(&block)) << label;
    if (code != 1) {
      EXPECT_EQ(std::memcmp(&before, &block, sizeof before), 0) << label << ": half-read file applied";
      EXPECT_EQ(globals.thumbnailWidth, 33) << label;
    }
    return code;
  }

  // Reads the bytes as the batch re-render does; a refused file must change
  // nothing, its picture's stored size included.
  int16_t ReplayWhole(const Bytes& bytes, const std::string& label) {
    WriteNativeFile(Native("hostile.kv7"), bytes);
    WriteEffectDefaults(&block);
    block.slots[Slot::randomSeed] = 5;
    globals.thumbnailWidth = globals.thumbnailHeight = 33;
    const ParameterBlock before = block;
    PathRecord path;
    std::strcpy(path.path, Portable("hostile.kv7").c_str());
    const int16_t code = LoadWholePresetFile(&globals, &path);
    EXPECT_TRUE(code == 1 || code == kFileReadError) << label << " gave " << code;
    if (code != 1) {
      EXPECT_EQ(std::memcmp(&before, &block, sizeof before), 0) << label << ": applied for the batch";
      EXPECT_EQ(globals.thumbnailWidth, 33) << label;
    }
    return code;
  }
};

// A file cut inside its settings (the seed included) is refused whole; one cut
// inside the picture block after them loads its settings without a picture.
TEST_F(PresetFuzzTest, TruncationAtEveryByte) {
  const Bytes files[] = {ValidPreset(200, false, 40), ValidPreset(200, true, 0), ValidPreset(190, true, 0),
                         ValidPreset(180, false, 0)};
  for (const Bytes& whole : files) {
    ASSERT_EQ(Replay(whole, "whole"), 1);
    const ParameterBlock loaded = block;
    const size_t settingsEnd = SettingsEnd(whole);
    for (size_t size = 0; size < whole.size(); ++size) {
      const std::string label = "cut at " + std::to_string(size);
      if (size < settingsEnd) {
        EXPECT_EQ(Replay(Bytes(whole.begin(), whole.begin() + long(size)), label), kFileReadError);
        continue;
      }
      bool found = true;
      EXPECT_EQ(Replay(Bytes(whole.begin(), whole.begin() + long(size)), label, &found), 1);
      EXPECT_EQ(std::memcmp(&loaded, &block, sizeof block), 0) << label;
      EXPECT_FALSE(found) << label;
      EXPECT_EQ(globals.thumbnailWidth, 0) << label;
      // Not whole: the batch leaves it alone.
      EXPECT_EQ(ReplayWhole(Bytes(whole.begin(), whole.begin() + long(size)), label), kFileReadError);
    }
    EXPECT_EQ(ReplayWhole(whole, "whole"), 1);
  }
}

// A picture block whose lengths do not fit costs the picture alone: a count
// above the reader's buffer or a kind other than 0 and 1 is skipped by its
// count, and a block cut short leaves no picture size.
TEST_F(PresetFuzzTest, LengthsThatDoNotFit) {
  struct Case {
    const char* label;
    int32_t kind;
    int32_t count;
    size_t present;
    int32_t storedSide;
  };
  const Case cases[] = {
      {"count above the buffer", 1, kThumbnailBufferSize + 1, size_t(kThumbnailBufferSize) + 1, 64},
      {"huge count", 1, INT_MAX, 64, 0},
      {"negative count", 1, -1, 0, 0},
      {"most negative count", 1, INT_MIN, 0, 0},
      {"count past the end", 1, 500, 499, 0},
      {"skipped kind past the end", 2, 1 << 20, 16, 0},
      {"negative kind", -7, 0, 0, 64},
      {"negative kind with bytes", INT_MIN, 300, 300, 64},
  };
  const Bytes whole = ValidPreset(200, false, 0);
  ASSERT_EQ(Replay(whole, "whole"), 1);
  const ParameterBlock loaded = block;
  for (const Case& c : cases) {
    Bytes bytes = whole;
    bytes.resize(100);
    for (int32_t value : {c.kind, 64, 64, c.count}) AppendBe32(&bytes, value);
    bytes.insert(bytes.end(), c.present, 0xFF);
    bool found = true;
    EXPECT_EQ(Replay(bytes, c.label, &found), 1);
    EXPECT_EQ(std::memcmp(&loaded, &block, sizeof block), 0) << c.label;
    EXPECT_FALSE(found) << c.label;
    EXPECT_EQ(globals.thumbnailWidth, c.storedSide) << c.label;
    EXPECT_EQ(ReplayWhole(bytes, c.label), kFileReadError);
  }
  // A raw preview whose side asks for more pixels than the file holds: the
  // seed behind it is missing, so the settings are cut.
  Bytes raw = ValidPreset(190, false, 0);
  raw.resize(92);
  for (int32_t value : {1, INT_MAX, 0, 77}) AppendBe32(&raw, value);
  EXPECT_EQ(Replay(raw, "raw side huge"), kFileReadError);
}

// No version is refused: each is read as far as its gates say, and a file
// cut inside its settings is still refused whatever its version.
TEST_F(PresetFuzzTest, EveryVersionReadsAndCutFilesAreRefused) {
  for (int32_t version : {0, -1, 179, 189, 199, 201, 1000, INT_MAX, INT_MIN}) {
    const std::string label = "version " + std::to_string(version);
    const Bytes whole = ValidPreset(version, version < 200, version >= 200 ? 40 : 0);
    EXPECT_EQ(Replay(whole, label), 1);
    EXPECT_EQ(block.slots[Slot::randomSeed], 77) << label;
    for (size_t size = 0; size < whole.size(); size += 7)
      EXPECT_EQ(Replay(Bytes(whole.begin(), whole.begin() + long(size)), label + " cut"),
                size < SettingsEnd(whole) ? kFileReadError : 1);
    // A later version's fields after an earlier version's end are not read.
    if (version < 200) {
      Bytes longer = whole;
      for (int32_t value : {1, 128, 128, INT_MAX}) AppendBe32(&longer, value);
      EXPECT_EQ(Replay(longer, label + " with a thumbnail header"), 1);
    }
  }
}

TEST_F(PresetFuzzTest, ValuesOutOfRangeAreClamped) {
  Bytes bytes = ValidPreset(200, false, 0);
  for (int offset = 4; offset < 48; offset += 4) PutInt32BE(&bytes[size_t(offset)], offset % 8 ? INT_MAX : INT_MIN);
  PutInt32BE(&bytes[84], 0);
  PutInt32BE(&bytes[88], 99);
  PutInt32BE(&bytes[96], -1);
  ASSERT_EQ(Replay(bytes, "wild values"), 1);
  EXPECT_EQ(block.slots[Slot::glue], 62);
  EXPECT_EQ(block.slots[Slot::overlap], 0);
  EXPECT_EQ(block.slots[Slot::stripeKind], 4);
  EXPECT_EQ(block.slots[Slot::randomSeed], 2047);  // the seed keeps its low eleven bits
}

TEST_F(PresetFuzzTest, RandomDamage) {
  std::mt19937 random(20240611u);
  const Bytes seeds[] = {ValidPreset(200, false, 300), ValidPreset(190, true, 0)};
  for (int round = 0; round < 1500; ++round) {
    Bytes bytes = seeds[round % 2];
    int damage = 1 + int(random() % 6);
    for (int i = 0; i < damage; ++i) {
      size_t at = random() % bytes.size();
      switch (random() % 3) {
        case 0:
          bytes[at] = uint8_t(random());
          break;
        case 1:
          bytes.resize(at);
          break;
        default:
          if (at + 4 <= bytes.size()) PutInt32BE(&bytes[at], int32_t(random()));
          break;
      }
      if (bytes.empty()) break;
    }
    Replay(bytes, "round " + std::to_string(round));
  }
}

// What the batch re-render saves again: a file whose picture blocks read
// whole. Load takes the settings of every one of these files.
TEST_F(PresetFuzzTest, OnlyWholePictureBlocksReadWholeForTheBatch) {
  auto withThumbnail = [](int32_t kind, int32_t count, size_t present) {
    Bytes bytes = ValidPreset(200, false, 0);
    bytes.resize(100);
    for (int32_t value : {kind, 128, 128, count}) AppendBe32(&bytes, value);
    bytes.insert(bytes.end(), present, 0xD8);
    return bytes;
  };
  auto withRawSide = [](int32_t side, size_t present) {
    Bytes bytes = ValidPreset(190, false, 0);
    bytes.resize(92);
    for (int32_t value : {1, side, 0}) AppendBe32(&bytes, value);
    bytes.insert(bytes.end(), present, 0x40);
    AppendBe32(&bytes, 77);
    return bytes;
  };
  struct Case {
    const char* label;
    Bytes bytes;
    bool whole;
  };
  const Case cases[] = {
      {"a JPEG thumbnail", ValidPreset(200, false, 40), true},
      {"no thumbnail", ValidPreset(200, false, 0), true},
      {"a thumbnail at the buffer's size", withThumbnail(1, kThumbnailBufferSize, kThumbnailBufferSize), true},
      {"a later kind the file holds", withThumbnail(2, 16, 16), true},
      {"a later kind and a tail", withThumbnail(7, 16, 400), true},
      {"a raw preview", ValidPreset(190, true, 0), true},
      {"a raw preview at the largest side", withRawSide(128, 128 * 128 * 3), true},
      {"no picture block", ValidPreset(180, false, 0), true},
      {"a thumbnail above the buffer", withThumbnail(1, kThumbnailBufferSize + 1, kThumbnailBufferSize + 1), false},
      {"a thumbnail cut short", withThumbnail(1, 500, 499), false},
      {"a negative count", withThumbnail(1, -4, 0), false},
      {"a later kind past the end", withThumbnail(2, 1 << 20, 16), false},
      {"a negative kind", withThumbnail(-1, 0, 0), false},
      {"a raw preview of side 0", withRawSide(0, size_t(kRawPreviewSkipBytes)), false},
      {"a raw preview of a negative side", withRawSide(-3, size_t(kRawPreviewSkipBytes)), false},
      {"a raw preview above 128", withRawSide(200, 128 * 128 * 3), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Replay(c.bytes, c.label), 1);
    const ParameterBlock loaded = block;
    EXPECT_EQ(ReplayWhole(c.bytes, c.label), c.whole ? 1 : kFileReadError);
    if (c.whole) EXPECT_EQ(std::memcmp(&loaded, &block, sizeof block), 0) << c.label;
  }
}

// Files that are no presets at all: text reads as a version far above 200,
// and random bytes half the time as an old version with a raw preview. Load
// may take settings from them; the batch must not write over them.
TEST_F(PresetFuzzTest, TextAndRandomBytesNeverReadWhole) {
  Bytes text;
  const std::string line = "Lorem ipsum dolor sit amet, consectetur adipiscing elit.\r\n";
  while (text.size() < 65000) text.insert(text.end(), line.begin(), line.end());
  EXPECT_EQ(Replay(text, "text"), 1) << "Load is lenient";
  EXPECT_EQ(ReplayWhole(text, "text"), kFileReadError);
  std::mt19937 random(28u);
  int loadable = 0;
  for (int round = 0; round < 300; ++round) {
    Bytes bytes(size_t(13000 + random() % 60000));
    for (uint8_t& byte : bytes) byte = uint8_t(random());
    const std::string label = "random " + std::to_string(round);
    if (Replay(bytes, label) == 1) ++loadable;
    EXPECT_EQ(ReplayWhole(bytes, label), kFileReadError);
  }
  EXPECT_GT(loadable, 0) << "no random file got past the lenient reader";
}

// The batch saves again only a version that a preset writer wrote, 1 to 200.
// Files of other programs whose picture blocks happen to read whole (an
// icon, a PNG, a database) carry other versions; Load still takes them.
TEST_F(PresetFuzzTest, OnlyWrittenVersionsReadWholeForTheBatch) {
  struct Case {
    std::string label;
    Bytes bytes;
    bool whole;
  };
  std::vector<Case> cases = {
      {"an icon", TransparentIconFile(), false},
      {"a PNG", PngWithZerosAt68(), false},
      {"a database", DatabaseHeaderFile(), false},
      {"version 180", Version180Preset(9), true},
  };
  for (int32_t version : {1, 189, 190, 200})
    cases.push_back({"version " + std::to_string(version), ValidPreset(version, false, 0), true});
  for (int32_t version : {0, -1, 201, INT_MAX, INT_MIN})
    cases.push_back({"version " + std::to_string(version), ValidPreset(version, false, 0), false});
  for (const Case& c : cases) {
    EXPECT_EQ(Replay(c.bytes, c.label), 1) << "Load is lenient";
    EXPECT_EQ(ReplayWhole(c.bytes, c.label), c.whole ? 1 : kFileReadError) << c.label;
  }
}
