/*
 * Tests for the in-memory JPEG encoder and decoder and the quality tables they use. Small helpers
 * parse an encoded stream's DQT and SOF0 markers: quantisation tables in natural order,
 * per-component sampling factors and frame size. Those are checked against the step table chosen
 * from the quality setting. Further cases check the order of markers and how APP2 chunks are
 * sized, skipping of oversized metadata, padding of small images to 16 pixels, clamping of float
 * colours, and bounds on the output buffer. Decode tests cover component conversions, malformed
 * input, the rule that a stated size must cover whole chunks, and a round-trip error bound.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "files/jpeg_memory.h"
#include "jpeg_test_support.h"

namespace {

// The JPEG zigzag scan order: entry k gives the natural (row-major) position of the k-th
// coefficient as it is stored in a DQT payload.
const int kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
                         41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
                         30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Tables of a DQT payload in natural order, by table number.
std::vector<std::vector<unsigned>> ReadQuantTables(const Bytes& stream) {
  std::vector<std::vector<unsigned>> tables(4);
  for (const JpegMarker& m : ListMarkers(stream)) {
    if (m.code != 0xDB) continue;
    // Each table entry is 65 bytes: one precision/number byte, then 64 one-byte values. A trailing
    // partial entry is ignored.
    for (size_t at = 0; at + 65 <= m.payload.size(); at += 65) {
      EXPECT_EQ(m.payload[at] >> 4, 0) << "8-bit precision";
      // The low two bits choose the slot, so a later table with the same number replaces an
      // earlier one; slots that no stream entry fills stay empty.
      std::vector<unsigned>& t = tables[m.payload[at] & 3];
      t.assign(64, 0);
      for (int k = 0; k < 64; ++k) t[size_t(kZigzag[k])] = m.payload[at + 1 + size_t(k)];
    }
  }
  return tables;
}

// Sampling factors of the frame's components, as h * 16 + v.
std::vector<int> FrameSampling(const Bytes& stream) {
  std::vector<int> factors;
  for (const JpegMarker& m : ListMarkers(stream)) {
    if (m.code != 0xC0) continue;
    // The SOF0 payload holds precision, height (2 bytes) and width (2 bytes), then a component
    // count at offset 5. Each 3-byte component record carries its sampling byte at offset 1.
    for (int c = 0; c < m.payload[5]; ++c) factors.push_back(m.payload[6 + size_t(c) * 3 + 1]);
  }
  return factors;
}

void FrameSize(const Bytes& stream, int* width, int* height) {
  // Reads the last SOF0 in the stream and leaves the outputs alone when there is none; height
  // comes before width in the payload.
  for (const JpegMarker& m : ListMarkers(stream))
    if (m.code == 0xC0) {
      *height = m.payload[1] << 8 | m.payload[2];
      *width = m.payload[3] << 8 | m.payload[4];
    }
}

class JpegMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(MakeImage(&image, 32, 24, Rgba8)); }
  void FillGradient() {
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 32; ++x) SetPixelRgba8(x, y, &image.buffer, 0, x * 8, y * 10, 128, 255);
  }
  TestImage image;
};

TEST(JpegTables, StepsAndBounds) {
  struct Case {
    int quality, step;
    int sampling;
  };
  // Quality maps to step quality / 10, clamped to 0..9; for example 49 gives step 4 and 32767
  // gives 9. Steps below 5 use 2x2 luma sampling (0x22) and steps 5 and up use 1x1 (0x11).
  for (const Case& c : {Case{-5, 0, 0x22}, Case{0, 0, 0x22}, Case{49, 4, 0x22}, Case{50, 5, 0x11}, Case{60, 6, 0x11},
                        Case{89, 8, 0x11}, Case{100, 9, 0x11}, Case{32767, 9, 0x11}}) {
    EXPECT_EQ(JpegQualityStep(c.quality), c.step) << c.quality;
    const int* s = kLuminanceSampling[c.step];
    EXPECT_EQ(s[0] * 16 + s[1], c.sampling) << c.quality;
  }
  for (int step = 0; step < kJpegQualitySteps; ++step)
    for (int i = 0; i < 64; ++i) {
      for (const unsigned* t : {LuminanceQuantTable(step), ChrominanceQuantTable(step)}) {
        EXPECT_GE(t[i], 1u);
        // Every table entry is at least 1, which keeps division safe. Step 10, which quality never
        // selects, holds entries of at most 3; every other step stays at or below 51.
        EXPECT_LE(t[i], step == 10 ? 3u : 51u);
      }
      // Coarse to fine; steps 6 and 8 are given and step 7 lies between them.
      if (step < 10 && step != 6 && step != 7) {
        EXPECT_GE(LuminanceQuantTable(step)[i], LuminanceQuantTable(step + 1)[i]);
        EXPECT_GE(ChrominanceQuantTable(step)[i], ChrominanceQuantTable(step + 1)[i]);
      }
      if (step == 7) {
        for (const auto table : {LuminanceQuantTable, ChrominanceQuantTable}) {
          EXPECT_GE(table(7)[i], std::min(table(6)[i], table(8)[i]));
          EXPECT_LE(table(7)[i], std::max(table(6)[i], table(8)[i]));
        }
      }
    }
  // Fixed corner values of the coarsest tables catch a table that has been shifted or transposed.
  EXPECT_EQ(LuminanceQuantTable(0)[0], 20u);
  EXPECT_EQ(ChrominanceQuantTable(0)[0], 21u);
  EXPECT_EQ(LuminanceQuantTable(0)[63], 12u);
  EXPECT_EQ(ChrominanceQuantTable(0)[63], 12u);
}

TEST_F(JpegMemoryTest, GivenTablesAppearInTheDqtMarkers) {
  const unsigned lum6[8] = {6, 4, 4, 6, 9, 11, 12, 16}, chr6[8] = {7, 7, 10, 24, 20, 20, 17, 17};
  const unsigned lum8[8] = {6, 6, 9, 12, 12, 12, 12, 12}, chr8[8] = {3, 3, 5, 9, 10, 15, 15, 15};
  FillGradient();
  for (int quality : {60, 69, 80, 89}) {
    const Bytes stream = EncodeImage(&image.buffer, quality);
    const auto tables = ReadQuantTables(stream);
    // Quality 60 and 69 both select step 6, and 80 and 89 both select step 8, so each given table
    // is checked at both ends of its range.
    const int step = quality / 10;
    for (int i = 0; i < 64; ++i) {
      EXPECT_EQ(tables[0][size_t(i)], LuminanceQuantTable(step)[i]);
      EXPECT_EQ(tables[1][size_t(i)], ChrominanceQuantTable(step)[i]);
    }
    // Spot rows of the tables as given: the first row, or the last for step 8.
    const unsigned* lum = step == 6 ? lum6 : lum8;
    const unsigned* chr = step == 6 ? chr6 : chr8;
    for (int i = 0; i < 8; ++i) {
      // For step 6 the luminance row checked is natural positions 0..7; for step 8 it is 56..63.
      // The chrominance row is always 0..7.
      EXPECT_EQ(tables[0][size_t(step == 6 ? i : 56 + i)], lum[i]);
      EXPECT_EQ(tables[1][size_t(i)], chr[i]);
    }
    // At step 5 and above, all three components use 1x1 sampling; the two low qualities below give
    // luma 2x2.
    EXPECT_EQ(FrameSampling(stream), (std::vector<int>{0x11, 0x11, 0x11}));
  }
  for (int quality : {-5, 49})
    EXPECT_EQ(FrameSampling(EncodeImage(&image.buffer, quality)), (std::vector<int>{0x22, 0x11, 0x11}));
}

TEST_F(JpegMemoryTest, PlainStreamStartsWithJfifAndTheComment) {
  const Bytes stream = EncodeImage(&image.buffer, 80);
  ASSERT_GT(stream.size(), 60u);
  EXPECT_EQ(stream[0], 0xFF);
  EXPECT_EQ(stream[1], 0xD8);
  EXPECT_EQ(stream[2], 0xFF);
  EXPECT_EQ(stream[3], 0xE0);
  const std::vector<int> codes = MarkerCodes(stream);
  ASSERT_GE(codes.size(), 4u);
  EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 4), (std::vector<int>{0xD8, 0xE0, 0xFE, 0xDB}));
  const JpegMarker comment = ListMarkers(stream)[2];
  // A length of 0x1E is 30: two length bytes plus a 28-byte payload that includes its terminating
  // zero.
  EXPECT_EQ(comment.lengthField, 0x1E);
  EXPECT_EQ(std::string(comment.payload.begin(), comment.payload.end()),
            std::string("https://quillabrand.example\0", 28));
  // The stream must close with EOI as its last two bytes.
  EXPECT_EQ(stream[stream.size() - 2], 0xFF);
  EXPECT_EQ(stream[stream.size() - 1], 0xD9);
}

TEST_F(JpegMemoryTest, ExtrasFollowTheJfifHeaderInOrder) {
  FillGradient();
  ExifBlock exif;
  ResetExifBlock(&exif);
  // A software EXIF block and an IPTC block with a single keyword are built so that each has a
  // known head payload to compare against.
  BuildExifSoftwareBlock(&exif, true, false);
  IptcBlock iptc;
  ClearIptcBlock(&iptc);
  AddIptcKeyword(&iptc, "circles");
  BuildIptcBlock(&iptc, true, false);
  const Bytes icc(3000, 0x5A);
  const Bytes stream = EncodeImage(&image.buffer, 80, &iptc, &exif, &icc);
  const std::vector<int> codes = MarkerCodes(stream);
  ASSERT_GE(codes.size(), 7u);
  EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 7),
            (std::vector<int>{0xD8, 0xE0, 0xFE, 0xE1, 0xE2, 0xED, 0xDB}));
  const auto markers = ListMarkers(stream);
  EXPECT_EQ(Bytes(markers[3].payload), Bytes(exif.head.data, exif.head.data + exif.head.length));
  EXPECT_EQ(Bytes(markers[5].payload), Bytes(iptc.head.data, iptc.head.data + iptc.head.length));
  // Each ICC chunk payload starts with the 12-byte NUL-terminated ICC_PROFILE signature.
  EXPECT_EQ(std::string(markers[4].payload.begin(), markers[4].payload.begin() + 12), std::string("ICC_PROFILE\0", 12));
  FreeExifBlock(&exif);
  FreeIptcBlock(&iptc);
}

TEST_F(JpegMemoryTest, IccChunkBoundaries) {
  struct Case {
    size_t length;
    std::vector<size_t> chunks;
  };
  const std::vector<Case> cases = {
      {1, {1}},
      {65519, {65519}},
      {65520, {65519, 1}},
      {65519 * 3 + 7, {65519, 65519, 65519, 7}},
      {size_t(65519) * 255 + 1, {}},  // 256 chunks: a count byte cannot say so
  };
  for (const Case& c : cases) {
    Bytes icc(c.length);
    for (size_t i = 0; i < icc.size(); ++i) icc[i] = uint8_t(i * 7);
    const Bytes stream = EncodeImage(&image.buffer, 80, nullptr, nullptr, &icc);
    std::vector<size_t> sizes;
    Bytes joined;
    for (const JpegMarker& m : ListMarkers(stream)) {
      if (m.code != 0xE2) continue;
      // Byte 12 is the chunk's 1-based sequence number and byte 13 the total chunk count.
      EXPECT_EQ(m.payload[12], sizes.size() + 1);
      EXPECT_EQ(m.payload[13], c.chunks.size());
      EXPECT_EQ(size_t(m.lengthField), m.payload.size() + 2);
      sizes.push_back(m.payload.size() - 14);
      joined.insert(joined.end(), m.payload.begin() + 14, m.payload.end());
    }
    EXPECT_EQ(sizes, c.chunks) << c.length;
    if (!c.chunks.empty()) {
      // The joined chunk data must rebuild the profile byte for byte; the pattern i * 7 makes a
      // shifted or reordered chunk visible.
      EXPECT_EQ(joined, icc);
    }
    if (c.length == 65519) {
      for (const JpegMarker& m : ListMarkers(stream))
        if (m.code == 0xE2) {
          // A full chunk fills the 16-bit length field exactly.
          EXPECT_EQ(m.lengthField, 65535);
        }
    }
  }
}

TEST_F(JpegMemoryTest, OversizedBlocksAreSkippedAndTheStreamStaysValid) {
  struct Case {
    int32_t length;
    bool written;
  };
  // 65533 payload bytes plus 2 length bytes is 65535, the largest segment; 65534 or more cannot
  // fit, so that block is dropped without an error.
  for (const Case& c : {Case{65533, true}, Case{65534, false}, Case{200000, false}}) {
    Bytes payload(size_t(c.length), 0x41);
    IptcBlock iptc;
    ClearIptcBlock(&iptc);
    iptc.head = MarkerBlock{c.length, payload.data(), payload.data() + c.length, c.length};
    ExifBlock exif;
    // EXIF reuses the same oversized head, so both APP1 and APP13 meet the same limit in one
    // encode.
    exif.head = iptc.head;
    const Bytes stream = EncodeImage(&image.buffer, 80, &iptc, &exif);
    const std::vector<int> codes = MarkerCodes(stream);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0xE1), c.written ? 1 : 0);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0xED), c.written ? 1 : 0);
    TestImage back;
    ASSERT_TRUE(MakeImage(&back, 32, 24, Rgba8));
    const Rect rect = MakeRect(0, 0, 32, 24);
    const Bytes padded = PadToChunks(stream);
    // The decode must still succeed when blocks are dropped, showing the markers that remain are
    // well formed.
    EXPECT_EQ(DecodeJpegFromMemory(&back.buffer, &rect, padded.data(), padded.size()), 0);
  }
}

TEST_F(JpegMemoryTest, SmallImageEncodesAtSixteenRepeatingItsEdges) {
  TestImage small;
  ASSERT_TRUE(MakeImage(&small, 10, 10, Rgba8));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) SetPixelRgba8(x, y, &small.buffer, 0, x == 9 ? 250 : 10, y == 9 ? 250 : 10, 60, 255);
  // The second rectangle starts at (5, 5), but the pixels are expected to be read from the image
  // origin either way.
  for (const Rect& rect : {MakeRect(0, 0, 10, 10), MakeRect(5, 5, 15, 15)}) {
    Bytes out(20000);
    uint64_t written = 0;
    ASSERT_EQ(EncodeJpegToMemory(&small.buffer, &rect, out.data(), out.size(), 99, false, &written, 0, nullptr, nullptr,
                                 nullptr),
              0);
    out.resize(size_t(written));
    int width = 0, height = 0;
    FrameSize(out, &width, &height);
    // A 10 by 10 source is encoded as a 16 by 16 frame.
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    TestImage back;
    ASSERT_TRUE(MakeImage(&back, 16, 16, Rgba8));
    const Rect whole = MakeRect(0, 0, 16, 16);
    const Bytes padded = PadToChunks(out);
    ASSERT_EQ(DecodeJpegFromMemory(&back.buffer, &whole, padded.data(), padded.size()), 0);
    int32_t p[4];
    // Columns and rows 9 through 15 must all repeat the last source column or row, which means the
    // padding copies edge pixels rather than filling with black.
    for (int i = 9; i < 16; ++i) {
      PixelOf(&back.buffer, i, 3, p);
      EXPECT_NEAR(p[0], 250, 12) << "column " << i << " repeats the last column";
      PixelOf(&back.buffer, 3, i, p);
      EXPECT_NEAR(p[1], 250, 12) << "row " << i << " repeats the last row";
    }
    PixelOf(&back.buffer, 2, 2, p);
    EXPECT_NEAR(p[0], 10, 12) << "read from (0, 0) whatever the origin";
  }
}

TEST(JpegEncode, ColoursOutsideTheUnitRangeAreClamped) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 16, 16, RgbaFloat));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) SetPixelRgbaFloat(x, y, &image.buffer, 0, 3.0f, -2.0f, 0.5f, 1.0f);
  const Bytes stream = PadToChunks(EncodeImage(&image.buffer, 99));
  TestImage back;
  ASSERT_TRUE(MakeImage(&back, 16, 16, Rgba8));
  const Rect rect = MakeRect(0, 0, 16, 16);
  ASSERT_EQ(DecodeJpegFromMemory(&back.buffer, &rect, stream.data(), stream.size()), 0);
  int32_t p[4];
  PixelOf(&back.buffer, 8, 8, p);
  EXPECT_NEAR(p[0], 255, 4);
  EXPECT_NEAR(p[1], 0, 4);
  EXPECT_NEAR(p[2], 127, 4);
  EXPECT_EQ(p[3], 255);
}

TEST_F(JpegMemoryTest, TooSmallABufferEndsTheEncodeWithoutWritingPastIt) {
  FillGradient();
  const size_t full = EncodeImage(&image.buffer, 80).size();
  // Capacities from zero up to one byte short of the full stream all give -20. The guard bytes
  // past capacity are filled with 0xEE, so any byte written out of range would show.
  for (size_t capacity : {size_t(0), size_t(10), full / 2, full - 1}) {
    Bytes out(capacity + 64, 0xEE);
    uint64_t written = 99;
    const Rect rect = MakeRect(0, 0, 32, 24);
    EXPECT_EQ(EncodeJpegToMemory(&image.buffer, &rect, out.data(), capacity, 80, false, &written, 0, nullptr, nullptr,
                                 nullptr),
              -20)
        << capacity;
    // On failure the written count is reset to 0, not left at a partial length.
    EXPECT_EQ(written, 0u);
    for (size_t i = capacity; i < out.size(); ++i) ASSERT_EQ(out[i], 0xEE) << "byte " << i << " of " << capacity;
  }
  Bytes exact(full);
  uint64_t written = 0;
  const Rect rect = MakeRect(0, 0, 32, 24);
  EXPECT_EQ(
      EncodeJpegToMemory(&image.buffer, &rect, exact.data(), full, 80, false, &written, 0, nullptr, nullptr, nullptr),
      0);
  // A buffer sized exactly to the stream is enough, so the bound check allows the last byte.
  EXPECT_EQ(written, full);
}

TEST(JpegEncode, MissingImageOrBufferIsRefused) {
  TestImage empty;
  uint8_t out[16];
  uint64_t written = 5;
  const Rect rect = MakeRect(0, 0, 16, 16);
  // The written count is zeroed even when the image is refused.
  EXPECT_EQ(EncodeJpegToMemory(nullptr, &rect, out, sizeof out, 80, false, &written, 0, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(
      EncodeJpegToMemory(&empty.buffer, &rect, out, sizeof out, 80, false, &written, 0, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(DecodeJpegFromMemory(&empty.buffer, &rect, out, sizeof out), 1);
  EXPECT_EQ(DecodeJpegFromMemory(nullptr, &rect, out, sizeof out), 1);
}

TEST(JpegEncode, LibraryQualityPath) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 16, 16, Rgba8));
  Bytes out(20000);
  uint64_t written = 0;
  const Rect rect = MakeRect(0, 0, 16, 16);
  ASSERT_EQ(EncodeJpegToMemory(&image.buffer, &rect, out.data(), out.size(), 50, true, &written, 0, nullptr, nullptr,
                               nullptr),
            0);
  out.resize(size_t(written));
  const auto tables = ReadQuantTables(out);
  // With the library flag set, quality 50 is passed to the codec's own scaling and the tables in
  // the step list are not used. The first luminance entry of 16 shows that.
  EXPECT_EQ(tables[0][0], 16u) << "the library's own table at quality 50";
}

TEST(JpegDecode, ComponentConversions) {
  struct Case {
    int components;
    J_COLOR_SPACE space;
    int32_t pixelType;
    int32_t expected[4];  // grey images: the value in [0]
  };
  const std::vector<Case> cases = {
      {1, JCS_GRAYSCALE, Rgba8, {90, 90, 90, 255}},
      {1, JCS_GRAYSCALE, Grey8, {90, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Bytes stream = PadToChunks(EncodeRaw(16, 16, c.components, c.space, 90));
    TestImage image;
    ASSERT_TRUE(MakeImage(&image, 16, 16, c.pixelType));
    const Rect rect = MakeRect(0, 0, 16, 16);
    ASSERT_EQ(DecodeJpegFromMemory(&image.buffer, &rect, stream.data(), stream.size()), 0);
    if (c.pixelType == Grey8) {
      EXPECT_NEAR(GetPixelGrey8(5, 5, &image.buffer, 0), c.expected[0], 1);
    } else {
      int32_t p[4];
      PixelOf(&image.buffer, 5, 5, p);
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(p[i], c.expected[i], 1);
    }
  }
  // Three components into one channel: (77R + 150G + 28B) >> 8 of what the
  // decoder delivers.
  TestImage colour;
  ASSERT_TRUE(MakeImage(&colour, 16, 16, Rgba8));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) SetPixelRgba8(x, y, &colour.buffer, 0, 200, 40, 90, 255);
  const Bytes stream = PadToChunks(EncodeImage(&colour.buffer, 99));
  TestImage rgb, grey;
  ASSERT_TRUE(MakeImage(&rgb, 16, 16, Rgba8));
  ASSERT_TRUE(MakeImage(&grey, 16, 16, Grey8));
  const Rect rect = MakeRect(0, 0, 16, 16);
  ASSERT_EQ(DecodeJpegFromMemory(&rgb.buffer, &rect, stream.data(), stream.size()), 0);
  ASSERT_EQ(DecodeJpegFromMemory(&grey.buffer, &rect, stream.data(), stream.size()), 0);
  int32_t p[4];
  PixelOf(&rgb.buffer, 7, 7, p);
  // The weights 77 + 150 + 28 add up to 256, so the shift by 8 gives a weighted average. It is
  // compared exactly with what the RGB decode delivered for the same stream.
  EXPECT_EQ(GetPixelGrey8(7, 7, &grey.buffer, 0), (77 * p[0] + 150 * p[1] + 28 * p[2]) >> 8);
}

TEST(JpegDecode, HostileDataFailsCleanly) {
  const Bytes good = EncodeRaw(16, 16, 3, JCS_RGB, 120);
  Bytes garbage(5000);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 131 + 7);
  Bytes badTables = good;
  // XOR with 0x5A over bytes 20 to 199 corrupts the header tables while keeping the SOI.
  for (size_t i = 20; i < 200 && i < badTables.size(); ++i) badTables[i] ^= 0x5A;
  struct Case {
    const char* name;
    Bytes data;
    int rectWidth, rectHeight;
    int16_t result;
  };
  const std::vector<Case> cases = {
      {"whole", good, 16, 16, 0},
      {"progressive", EncodeRaw(16, 16, 3, JCS_RGB, 120, true), 16, 16, 0},
      {"wider than the rectangle", EncodeRaw(200, 16, 3, JCS_RGB, 1), 128, 128, -19},
      {"taller than the rectangle", EncodeRaw(16, 129, 3, JCS_RGB, 1), 128, 128, -19},
      {"four components", EncodeRaw(16, 16, 4, JCS_CMYK, 1), 16, 16, -19},
      {"two components", EncodeRaw(16, 16, 2, JCS_UNKNOWN, 1), 16, 16, -19},
      {"cut after the header", Bytes(good.begin(), good.begin() + long(good.size() / 2)), 16, 16, -19},
      {"cut at the start", Bytes(good.begin(), good.begin() + 3), 16, 16, -19},
      {"not a JPEG", garbage, 16, 16, -19},
      {"scrambled tables", badTables, 16, 16, -19},
      {"empty", Bytes(), 16, 16, -19},
  };
  for (const Case& c : cases) {
    TestImage image;
    ASSERT_TRUE(MakeImage(&image, 16, 16, Rgba8));
    const Rect rect = MakeRect(0, 0, c.rectWidth, c.rectHeight);
    const Bytes padded = PadToChunks(c.data);
    const uint8_t none = 0;
    EXPECT_EQ(DecodeJpegFromMemory(&image.buffer, &rect, padded.empty() ? &none : padded.data(), padded.size()),
              c.result)
        << c.name;
  }
}

TEST(JpegDecode, StatedSizeMustCoverTheStreamInWholeChunks) {
  TestImage noisy;
  ASSERT_TRUE(MakeImage(&noisy, 128, 128, Rgba8));
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) SetPixelRgba8(x, y, &noisy.buffer, 0, (x * 37 + y * 11) & 255, (x * y) & 255, y, 255);
  const Bytes stream = EncodeImage(&noisy.buffer, 99);
  ASSERT_GT(stream.size(), 4096u) << "the stream needs a second chunk";
  Bytes padded = PadToChunks(stream);
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 128, 128, Rgba8));
  const Rect rect = MakeRect(0, 0, 128, 128);
  // The true stream length does not end on a chunk boundary, so passing it as the size is refused
  // even though the data is all present; the padded length succeeds.
  EXPECT_EQ(DecodeJpegFromMemory(&image.buffer, &rect, padded.data(), stream.size()), -19) << "the partial chunk";
  EXPECT_EQ(DecodeJpegFromMemory(&image.buffer, &rect, padded.data(), padded.size()), 0);
}

TEST_F(JpegMemoryTest, RoundTripStaysWithinJpegTolerance) {
  FillGradient();
  for (int quality : {60, 80}) {
    const Bytes stream = PadToChunks(EncodeImage(&image.buffer, quality));
    TestImage back;
    ASSERT_TRUE(MakeImage(&back, 32, 24, Rgba8));
    const Rect rect = MakeRect(0, 0, 32, 24);
    ASSERT_EQ(DecodeJpegFromMemory(&back.buffer, &rect, stream.data(), stream.size()), 0);
    int worst = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 32; ++x) {
        int32_t a[4], b[4];
        PixelOf(&image.buffer, x, y, a);
        PixelOf(&back.buffer, x, y, b);
        for (int i = 0; i < 3; ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
        EXPECT_EQ(b[3], 255);
      }
    // Across all pixels the worst colour channel error at quality 60 and 80 stays at 16 or less,
    // and alpha always comes back as 255.
    EXPECT_LE(worst, 16) << quality;
  }
}

}  // namespace
