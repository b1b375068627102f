/*
 * Checks the writers that build the EXIF and IPTC marker blocks, the small byte writers under
 * them, and the keywords taken from a parameter block. Each builder is called in the order the
 * tests rely on. A measuring call returns the byte count and stores nothing. A storing call then
 * fills the block's head. A further storing call returns 0 because the block is already built. The
 * fixture pins the IPTC date source to a fixed function so the date dataset never changes, and it
 * resets and frees both blocks around every test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/setting_keywords.h"
#include "params/effect_defaults.h"
#include "records/plugin_records.h"
#include "effect/name_tables.h"
#include "files/metadata_blocks.h"
#include "tests/support/native_files.h"

namespace {

// Fixed date for SetIptcDateSource; IptcDatasetsInOrder expects the date dataset text 20240307
// from these three values, so month and day are written with two digits.
void FixedDate(int32_t* year, int32_t* month, int32_t* day) {
  *year = 2024;
  *month = 3;
  *day = 7;
}

class MetadataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before the blocks are reset so every build in a test reads FixedDate; TearDown
    // passes nullptr to undo it.
    SetIptcDateSource(FixedDate);
    ResetExifBlock(&exif);
    ClearIptcBlock(&iptc);
  }
  void TearDown() override {
    FreeExifBlock(&exif);
    FreeIptcBlock(&iptc);
    SetIptcDateSource(nullptr);
  }
  // Copies head.length bytes from head.data, so it is only meaningful after a storing build; a
  // measuring build leaves data null.
  static Bytes BytesOf(const MarkerBlock& head) { return Bytes(head.data, head.data + head.length); }
  ExifBlock exif;
  IptcBlock iptc;
};

// Expected storing output without the header; with the header the six bytes Exif\0\0 come first,
// which is why the two sizes below differ by six (44 against 38).
const Bytes kExifTiff = {0x4D, 0x4D, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x08, 0x00, 0x01, 0x01, 0x31, 0x00,
                         0x02, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x1A, 0x00, 0x00, 0x00, 0x00,
                         'Q',  'u',  'i',  'l',  'l',  'a',  'b',  'r',  'a',  'n',  'd',  0x00};

TEST_F(MetadataTest, ExifBlockBytesWithAndWithoutHeader) {
  struct Case {
    bool header;
    int size;
  };
  for (const Case& c : {Case{true, 44}, Case{false, 38}}) {
    ExifBlock block;
    ResetExifBlock(&block);
    // The third argument true only measures: it returns the size and leaves head.data null.
    EXPECT_EQ(BuildExifSoftwareBlock(&block, c.header, true), c.size);
    EXPECT_EQ(block.head.data, nullptr) << "measuring stores nothing";
    ASSERT_EQ(BuildExifSoftwareBlock(&block, c.header, false), c.size);
    Bytes expected = kExifTiff;
    if (c.header) expected.insert(expected.begin(), {'E', 'x', 'i', 'f', 0, 0});
    EXPECT_EQ(BytesOf(block.head), expected);
    // Building again into a block that already holds data returns 0 and leaves length as it was.
    EXPECT_EQ(BuildExifSoftwareBlock(&block, c.header, false), 0) << "a block is built once";
    EXPECT_EQ(block.head.length, c.size);
    FreeExifBlock(&block);
    FreeExifBlock(&block);  // a second free is harmless
    EXPECT_EQ(block.head.data, nullptr);
  }
}

TEST_F(MetadataTest, IptcSizesFollowTheKeywords) {
  struct Case {
    std::vector<std::string> keywords;
    uint32_t datasets;
  };
  // Each keyword adds a dataset of five header bytes plus its text, and the total is padded to
  // even: circles adds 5 + 7 = 12, giving 106; TVs adds 8, giving 114; TV adds 7, giving 113,
  // which the pad byte rounds to 114.
  const std::vector<Case> cases = {
      {{}, 94}, {{"circles"}, 106}, {{"circles", "TVs"}, 114}, {{"circles", "TV"}, 114},  // 113 and the pad byte
  };
  for (const Case& c : cases) {
    IptcBlock block;
    ClearIptcBlock(&block);
    for (const std::string& k : c.keywords) AddIptcKeyword(&block, k.c_str());
    // 14 bytes of the Photoshop 3.0 signature with its terminating zero, then a 12-byte resource
    // header (8BIM, the id 0x0404, two bytes this test doesn't check, and a 32-bit length), then
    // the datasets.
    const int total = int(14 + 12 + c.datasets);
    EXPECT_EQ(BuildIptcBlock(&block, true, true), total);
    ASSERT_EQ(BuildIptcBlock(&block, true, false), total);
    const Bytes bytes = BytesOf(block.head);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 14), std::string("Photoshop 3.0\0", 14));
    EXPECT_EQ(std::string(bytes.begin() + 14, bytes.begin() + 18), "8BIM");
    EXPECT_EQ(bytes[18], 0x04);
    EXPECT_EQ(bytes[19], 0x04);
    // The big-endian length at offset 22 counts the dataset bytes only, the pad byte included.
    EXPECT_EQ(Be32(bytes, 22), c.datasets);
    EXPECT_EQ(BuildIptcBlock(&block, true, false), 0);
    FreeIptcBlock(&block);

    ClearIptcBlock(&block);
    for (const std::string& k : c.keywords) AddIptcKeyword(&block, k.c_str());
    // Without the signature the block starts directly with 8BIM and is 14 bytes shorter.
    EXPECT_EQ(BuildIptcBlock(&block, false, false), total - 14);
    EXPECT_EQ(std::string(block.head.data, block.head.data + 4), "8BIM");
    FreeIptcBlock(&block);
  }
}

TEST_F(MetadataTest, IptcDatasetsInOrder) {
  AddIptcKeyword(&iptc, "circles");
  // Built without the signature, so the datasets start right after the 12-byte resource header;
  // that is why the comparison below starts at offset 12.
  ASSERT_GT(BuildIptcBlock(&iptc, false, false), 0);
  const Bytes b = BytesOf(iptc.head);
  std::string expected;
  // Each dataset is 0x1C, record 2, the dataset number, then a 16-bit big-endian length and the
  // data. The six expected datasets add up to 94 bytes plus the 12 of circles, matching 106 in the
  // size test.
  auto dataset = [&expected](int number, const std::string& data) {
    expected += std::string{'\x1C', '\x02', char(number), char(data.size() >> 8), char(data.size() & 0xFF)};
    expected += data;
  };
  // The fixed datasets come first in this order, the date among them. The builder adds one 0x19
  // keyword of its own before the keyword added by the test.
  dataset(0x00, std::string("\0\x02", 2));
  dataset(0x73, "https://quillabrand.example");
  dataset(0x37, "20240307");
  dataset(0x78, "Made with Quillabrand");
  dataset(0x19, "Quillabrand");
  dataset(0x19, "circles");
  EXPECT_EQ(std::string(b.begin() + 12, b.end()), expected);
}

TEST_F(MetadataTest, KeywordRules) {
  struct Case {
    const char* text;
    bool added;
  };
  // 49 characters is the longest keyword kept; 50 is refused.
  const std::string longest(49, 'k'), tooLong(50, 'l');
  AddIptcKeyword(&iptc, "stripe_a");
  AddIptcKeyword(&iptc, "HDR");
  // Duplicates are matched without regard to case: STRIPE_A and hdr are refused because stripe_a
  // and HDR are already present. Null and empty text add nothing.
  const std::vector<Case> cases = {
      {nullptr, false},  {"", false},        {"stripe", false},       {"STRIPE_A", false},
      {"hdr", false},    {"stripe_b", true}, {longest.c_str(), true}, {tooLong.c_str(), false},
      {"merge_1", true},
  };
  for (const Case& c : cases) {
    const int32_t before = iptc.keywordCount;
    AddIptcKeyword(&iptc, c.text);
    EXPECT_EQ(iptc.keywordCount, before + (c.added ? 1 : 0)) << (c.text ? c.text : "(null)");
  }
  char out[64];
  // Indexes count from zero over stripe_a, HDR, stripe_b and the 49-character keyword. An index
  // past the count gives an empty string.
  CopyIptcKeyword(&iptc, 3, out, sizeof out);
  EXPECT_EQ(std::string(out), longest);
  CopyIptcKeyword(&iptc, 99, out, sizeof out);
  EXPECT_STREQ(out, "");
}

TEST_F(MetadataTest, NineteenKeywordsAtMostAndTheLongestSetFits) {
  // 25 distinct keywords of 49 characters each; only the first 19 are kept.
  for (int i = 0; i < 25; ++i) {
    std::string k(49, char('a' + i));
    AddIptcKeyword(&iptc, k.c_str());
  }
  EXPECT_EQ(iptc.keywordCount, 19);
  // 1146 = 14 + 12 + 94 + 19 × (5 + 49). The count is even, so no pad byte is added. This is the
  // largest IPTC block the keyword rules allow.
  EXPECT_EQ(BuildIptcBlock(&iptc, true, true), 1146);
  EXPECT_EQ(BuildIptcBlock(&iptc, true, false), 1146) << "the buffer is sized from the measure";
  EXPECT_EQ(iptc.head.length, 1146);
}

TEST(MetadataWriters, CountsInBothModes) {
  uint8_t storage[8] = {};
  // Starts empty with room for four bytes, as the writes below show: bytes 0 to 3 get filled and
  // byte 4 stays zero.
  MarkerBlock block{0, storage, storage, 4};
  // Measuring returns the count but leaves length unchanged.
  EXPECT_EQ(AppendBlockByte(&block, true, 7), 1);
  EXPECT_EQ(block.length, 0);
  EXPECT_EQ(AppendBlockInt16(&block, false, 0x1234), 2);
  // Each writer returns the bytes it stored. After the two bytes of 0x1234, the text ab fills
  // bytes 2 and 3 exactly.
  EXPECT_EQ(AppendBlockText(&block, false, "ab"), 2) << "only the bytes that fit are stored";
  // The block is full, so the zeros store nothing and return 0.
  EXPECT_EQ(AppendBlockZeros(&block, false, 3), 0);
  EXPECT_EQ(storage[0], 0x12);
  EXPECT_EQ(storage[3], 'b');
  EXPECT_EQ(storage[4], 0) << "nothing past the capacity";
  MarkerBlock none{0, nullptr, nullptr, 0};
  // Measuring a dataset gives 5 header bytes plus 3 data bytes = 8. Storing into a block with no
  // buffer writes nothing and returns 0.
  EXPECT_EQ(AppendIptcDataset(&none, true, 2, 25, "abc", 3), 8);
  EXPECT_EQ(AppendIptcDataset(&none, false, 2, 25, "abc", 3), 0);
}

TEST(SettingKeywords, FromTheParameterBlock) {
  struct Case {
    int32_t shape, stripeKind, merge, glue;
    std::vector<std::string> keywords;
  };
  // Values with no keyword of their own, such as shape 0 and 8, stripe kind 0, merge 0 and 5, and
  // glue 0, 1 and 63, add nothing, while glue 62 adds screendim.
  const std::vector<Case> cases = {
      {1, 1, 1, 1, {"circles", "stripe_a", "merge_1"}},
      {5, 4, 4, 62, {"TVs", "stripe_d", "merge_4", "screendim"}},
      {0, 0, 5, 0, {}},
      {8, 2, 0, 63, {"stripe_b"}},
  };
  for (const Case& c : cases) {
    ParameterBlock block{};
    block.slots[Slot::shape] = c.shape;
    block.slots[Slot::stripeKind] = c.stripeKind;
    block.slots[Slot::merge] = c.merge;
    block.slots[Slot::glue] = c.glue;
    PluginGlobals globals{};
    globals.parameterBlock = &block;
    IptcBlock iptc;
    ClearIptcBlock(&iptc);
    AddSettingKeywords(&iptc, &globals);
    std::vector<std::string> got(iptc.keywords, iptc.keywords + iptc.keywordCount);
    EXPECT_EQ(got, c.keywords);
  }
  // Null block and globals are accepted without a crash.
  AddSettingKeywords(nullptr, nullptr);
}

}  // namespace
