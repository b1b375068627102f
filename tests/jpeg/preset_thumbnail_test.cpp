/*
 * Tests the preset thumbnail: the grey ramp a cleared thumbnail shows, capture of the centred
 * square of the host's output, conversion of host samples of several modes and depths to bytes,
 * resampling copies, and the picture block that stores the thumbnail as JPEG. WriteBlock writes a
 * block to a scratch file and gives its bytes back, and DecodeThumbnailBlock reads one; each
 * failing decode must leave the thumbnail as it was. RecordPaint, installed as the window pixel
 * painter, records each paint in gPaints. The last test switches to the 32-bit module variant,
 * which keeps an 88-pixel square.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "files/file_io.h"
#include "files/jpeg_files.h"
#include "files/preset_file.h"
#include "files/preset_thumbnail.h"
#include "image/image_operations.h"
#include "image/mip_levels.h"
#include "thumbnail_fixture.h"
#include "ui/headless/window_side_headless.h"
#include "ui/thumbnail_paint.h"

namespace {

// One painter call: the target rectangle and a copy of its width × height × 3 RGB bytes.
struct PaintCall {
  Rect rect;
  std::vector<uint8_t> rgb;
};
std::vector<PaintCall> gPaints;

void RecordPaint(void*, const Rect* rect, const uint8_t* rgb) {
  // Reads exactly one RGB triple per pixel of rect, so the painter must be handed at least that
  // many bytes.
  const size_t n = size_t(Rect16Width(rect)) * Rect16Height(rect) * 3;
  gPaints.push_back({*rect, std::vector<uint8_t>(rgb, rgb + n)});
}

// Writes the thumbnail's picture block into a file and gives its bytes.
Bytes WriteBlock(PluginGlobals* globals, const std::string& path, int32_t side, int32_t quality) {
  FileHandle file;
  EXPECT_TRUE(OpenPlatformFile(path.c_str(), FileOpenMode::Write, &file));
  // PictureBlockRoundTrip expects no EXIF, ICC or IPTC segment in a block written by this call.
  EXPECT_EQ(WriteThumbnailJpegBlock(globals, file, true, side, side, quality, nullptr, nullptr, nullptr), 0);
  ClosePlatformFile(file);
  return ReadNativeFile(path);
}

void PaintPattern(PluginGlobals* globals) {
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) SetPixelRgba8(x, y, &globals->thumbnail, 0, x * 2, y * 2, (x + y) & 255, 255);
  RebuildAllMipLevels(&globals->thumbnail);
}

// Largest difference of red, green and blue over the top-left side × side pixels of level 0 of
// both images.
int WorstDifference(const ImageBuffer* a, const ImageBuffer* b, int side) {
  int worst = 0;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      int32_t p[4], q[4];
      PixelOf(a, x, y, p);
      PixelOf(b, x, y, q);
      for (int i = 0; i < 3; ++i) worst = std::max(worst, std::abs(p[i] - q[i]));
    }
  return worst;
}

// Cleared, the thumbnail runs from white at the top-left corner to grey 128 at the bottom-right,
// with alpha 255.
TEST_F(ThumbnailTest, ClearGivesTheGreyRamp) {
  ClearThumbnail(&globals);
  int32_t p[4];
  ThumbnailPixel(0, 0, p);
  EXPECT_EQ(std::vector<int32_t>(p, p + 4), (std::vector<int32_t>{255, 255, 255, 255}));
  ThumbnailPixel(127, 127, p);
  EXPECT_EQ(std::vector<int32_t>(p, p + 4), (std::vector<int32_t>{128, 128, 128, 255}));
  ThumbnailPixel(64, 40, p);
  EXPECT_EQ(p[1], 215);
}

TEST(ThumbnailSizes, FitSizeWithin) {
  struct Case {
    int32_t width, height, maximum, fitWidth, fitHeight;
  };
  // 1000×10 in 300 gives 300×3; 1000×1 keeps a height of 1 rather than 0; a maximum of 0 leaves
  // the size alone; 50×40 is scaled up to 300×240; 0×0 stays 0×0.
  for (const Case& c : {Case{1000, 10, 300, 300, 3}, Case{1000, 1, 300, 300, 1}, Case{1000, 10, 0, 1000, 10},
                        Case{10, 1000, 300, 3, 300}, Case{50, 40, 300, 300, 240}, Case{0, 0, 300, 0, 0},
                        Case{32767, 32767, 300, 300, 300}}) {
    int32_t w = c.width, h = c.height;
    FitSizeWithin(&w, &h, c.maximum);
    EXPECT_EQ(w, c.fitWidth) << c.width << "x" << c.height << " in " << c.maximum;
    EXPECT_EQ(h, c.fitHeight) << c.width << "x" << c.height << " in " << c.maximum;
  }
}

TEST_F(ThumbnailTest, CaptureTakesTheCentredSquare) {
  // Red carries the column / 2 for columns 0..399, so the capture's edges
  // show which columns it took.
  SetHostOutput8(400, 300, 3, plugInModeRGBColor,
                 [](int x, int y, int p) { return p == 0 ? x / 2 : (p == 1 ? 30 : 200); });
  CaptureThumbnail(&globals);
  int32_t left[4], right[4];
  ThumbnailPixel(0, 64, left);
  ThumbnailPixel(127, 64, right);
  // A 300-pixel square in a 400-pixel row starts at column (400 − 300) / 2 = 50 and ends at 349,
  // so red is about 25 at the left edge and 174 at the right.
  EXPECT_NEAR(left[0], 50 / 2, 3);
  EXPECT_NEAR(right[0], 349 / 2, 3);
  EXPECT_EQ(left[1], 30);
  EXPECT_EQ(left[2], 200);
  EXPECT_EQ(left[3], 255);
}

TEST_F(ThumbnailTest, CaptureNeedsAdvanceState) {
  SetHostOutput8(64, 64, 3, plugInModeRGBColor, [](int, int, int) { return 7; });
  PaintPattern(&globals);
  // Without an advanceState callback the capture does nothing: red at (10, 20) stays the pattern's
  // 20 instead of the host's 7.
  record.advanceState = nullptr;
  CaptureThumbnail(&globals);
  int32_t p[4];
  ThumbnailPixel(10, 20, p);
  EXPECT_EQ(p[0], 20) << "the thumbnail stays";
}

TEST_F(ThumbnailTest, HostSamplesBecomeBytes) {
  struct Case {
    int16_t mode;
    int32_t depth;
    int planes;
    std::vector<uint8_t> pixel;  // one pixel's raw bytes
    int32_t expected[3];
  };
  auto u16 = [](std::initializer_list<uint16_t> v) {
    std::vector<uint8_t> b(v.size() * 2);
    std::memcpy(b.data(), std::vector<uint16_t>(v).data(), b.size());
    return b;
  };
  auto f32 = [](std::initializer_list<float> v) {
    std::vector<uint8_t> b(v.size() * 4);
    std::memcpy(b.data(), std::vector<float>(v).data(), b.size());
    return b;
  };
  // 16-bit 32767 and 32768 both give 255 and 128 gives 1; float 1.0 gives 255 and 2.0 is clamped
  // to 255. Planes after the colour ones (alpha 99, grey's second plane) don't change the result.
  const std::vector<Case> cases = {
      {plugInModeRGBColor, 8, 3, {10, 20, 30}, {10, 20, 30}},
      {plugInModeRGBColor, 8, 4, {10, 20, 30, 99}, {10, 20, 30}},
      {plugInModeGrayScale, 8, 1, {77}, {77, 77, 77}},
      {plugInModeGrayScale, 8, 2, {77, 5}, {77, 77, 77}},
      {plugInModeRGB48, 16, 3, u16({32767, 32768, 128}), {255, 255, 1}},
      {plugInModeGray16, 16, 1, u16({127}), {1, 1, 1}},
      {plugInModeRGB96, 32, 3, f32({0.0f, 1.0f, 2.0f}), {0, 255, 255}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> row;
    // Four copies of the pixel make a 4×1 row; the rect below copies columns 1 and 2, and column 1
    // is read.
    for (int i = 0; i < 4; ++i) row.insert(row.end(), c.pixel.begin(), c.pixel.end());
    record.outData = row.data();
    record.outRowBytes = int32_t(row.size());
    record.planes = int16_t(c.planes);
    record.imageMode = c.mode;
    record.depth = c.depth;
    SetRect16(&record.outRect, 0, 0, 4, 1);
    TestImage image;
    ASSERT_TRUE(MakeImage(&image, 4, 1, Rgba8));
    const Rect rect = MakeRect(1, 0, 3, 1);
    CopyHostOutputToImage(&globals, &rect, &image.buffer);
    int32_t p[4];
    PixelOf(&image.buffer, 1, 0, p);
    EXPECT_EQ((std::vector<int32_t>(p, p + 3)), (std::vector<int32_t>(c.expected, c.expected + 3)))
        << "mode " << c.mode << " planes " << c.planes;
    // Alpha comes out 255 in every case, including the one whose fourth plane holds 99.
    EXPECT_EQ(p[3], 255);
  }
}

TEST_F(ThumbnailTest, CopiesToAndFromImagesResample) {
  PaintPattern(&globals);
  TestImage half;
  ASSERT_TRUE(MakeImage(&half, 64, 64, Rgba8));
  // Halving 128 to 64 maps (32, 16) onto pattern columns 64–65 and rows 32–33, so red averages
  // about 129 and green about 65.
  CopyThumbnailTo(&globals, &half.buffer);
  int32_t p[4];
  PixelOf(&half.buffer, 32, 16, p);
  EXPECT_NEAR(p[0], 129, 6);
  EXPECT_NEAR(p[1], 65, 6);
  ClearThumbnail(&globals);
  // Copying back scales 64 up to 128, so (64, 32) reads red near 128 again.
  CopyThumbnailFrom(&globals, &half.buffer);
  ThumbnailPixel(64, 32, p);
  EXPECT_NEAR(p[0], 128, 8);
  TestImage empty;
  CopyThumbnailFrom(&globals, &empty.buffer);  // no pixels: nothing
  ThumbnailPixel(64, 32, p);
  EXPECT_NEAR(p[0], 128, 8);
}

TEST_F(ThumbnailTest, PictureBlockRoundTrip) {
  PaintPattern(&globals);
  TestImage before;
  ASSERT_TRUE(MakeImage(&before, 128, 128, Rgba8));
  CopyImageBuffer(&globals.thumbnail, &before.buffer);
  const Bytes block = WriteBlock(&globals, scratch.Native("block"), 128, 80);
  ASSERT_GT(block.size(), 16u);
  // Header: kind 1, width and height 128, then the JPEG byte count; the count plus the 16 header
  // bytes is the whole file.
  EXPECT_EQ(Be32(block, 0), 1u);
  EXPECT_EQ(Be32(block, 4), 128u);
  EXPECT_EQ(Be32(block, 8), 128u);
  const int32_t count = Be32(block, 12);
  EXPECT_EQ(size_t(count) + 16, block.size());
  EXPECT_LE(count, kThumbnailBufferSize);
  // MarkerCodes stops at SOS, so the list starts SOI, APP0, COM, DQT and ends with 0xDA.
  const std::vector<int> codes = MarkerCodes(Bytes(block.begin() + 16, block.end()));
  EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 4), (std::vector<int>{0xD8, 0xE0, 0xFE, 0xDB}))
      << "no EXIF, ICC or IPTC";
  EXPECT_EQ(codes.back(), 0xDA);

  ClearThumbnail(&globals);
  EXPECT_TRUE(DecodeThumbnailBlock(&globals, block.data() + 16, count, 128, 128));
  EXPECT_LE(WorstDifference(&before.buffer, &globals.thumbnail, 128), 24);
}

TEST_F(ThumbnailTest, HostileBlocksLeaveTheThumbnailAsItWas) {
  PaintPattern(&globals);
  const Bytes block = WriteBlock(&globals, scratch.Native("block"), 128, 80);
  const Bytes jpeg(block.begin() + 16, block.end());
  TestImage before;
  ASSERT_TRUE(MakeImage(&before, 128, 128, Rgba8));
  ClearThumbnail(&globals);
  CopyImageBuffer(&globals.thumbnail, &before.buffer);
  Bytes garbage(3000);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 97 + 3);
  Bytes flipped = jpeg;
  for (size_t i = 100; i < flipped.size(); i += 7) flipped[i] ^= 0xFF;
  // One byte over the largest count the reader takes.
  Bytes big(kThumbnailBufferSize + 1, 0);
  struct Case {
    const char* name;
    Bytes data;
    int32_t width, height;
  };
  // A stream wider than its stored size fails, as do stored sizes of 0 or below and a 300-wide
  // picture with stored size 300. Four and two components fail, while one and three decode
  // elsewhere. Also failing: a count above kThumbnailBufferSize, and a single 0xFF byte.
  const std::vector<Case> cases = {
      {"cut short", Bytes(jpeg.begin(), jpeg.begin() + long(jpeg.size() * 2 / 3)), 128, 128},
      {"cut to the header", Bytes(jpeg.begin(), jpeg.begin() + 200), 128, 128},
      {"not a JPEG", garbage, 128, 128},
      {"wider than stored", EncodeRaw(200, 64, 3, JCS_RGB, 9), 128, 128},
      {"taller than the stored size", jpeg, 128, 100},
      {"stored size clamped from 300", EncodeRaw(300, 16, 3, JCS_RGB, 9), 300, 300},
      {"stored size 0", jpeg, 0, 0},
      {"negative stored size", jpeg, -5, 128},
      {"four components", EncodeRaw(32, 32, 4, JCS_CMYK, 9), 128, 128},
      {"two components", EncodeRaw(32, 32, 2, JCS_UNKNOWN, 9), 128, 128},
      {"count above the reader's buffer", big, 128, 128},
      {"flipped bits", flipped, 128, 128},
      {"no bytes", Bytes(1, 0xFF), 128, 128},
  };
  for (const Case& c : cases) {
    const bool decoded = DecodeThumbnailBlock(&globals, c.data.data(), int32_t(c.data.size()), c.width, c.height);
    if (std::string(c.name) == "flipped bits" && decoded) continue;  // may decode to noise, never past a buffer
    EXPECT_FALSE(decoded) << c.name;
    EXPECT_EQ(WorstDifference(&before.buffer, &globals.thumbnail, 128), 0) << c.name;
  }
  // Null data fails. The untouched stream still decodes after all these failures.
  EXPECT_FALSE(DecodeThumbnailBlock(&globals, nullptr, 100, 128, 128));
  EXPECT_TRUE(DecodeThumbnailBlock(&globals, jpeg.data(), int32_t(jpeg.size()), 128, 128));
}

TEST_F(ThumbnailTest, GreyAndSmallerPicturesDecode) {
  ClearThumbnail(&globals);
  // A one-component stream decodes to the same grey in all three channels.
  const Bytes grey = EncodeRaw(128, 128, 1, JCS_GRAYSCALE, 40);
  EXPECT_TRUE(DecodeThumbnailBlock(&globals, grey.data(), int32_t(grey.size()), 128, 128));
  int32_t p[4];
  ThumbnailPixel(50, 50, p);
  EXPECT_NEAR(p[0], 40, 1);
  EXPECT_NEAR(p[2], 40, 1);
}

TEST_F(ThumbnailTest, NoThumbnailWritesKindZero) {
  FreeImageBuffer(&globals.thumbnail);
  const Bytes block = WriteBlock(&globals, scratch.Native("block"), 128, 80);
  // With no thumbnail the block is only a zero kind, and decoding those four bytes fails.
  EXPECT_EQ(block, (Bytes{0, 0, 0, 0}));
  EXPECT_FALSE(DecodeThumbnailBlock(&globals, block.data(), 4, 128, 128));
}

TEST_F(ThumbnailTest, PaintAndOpenDialogPreview) {
  SetWindowPixelPainter(RecordPaint);
  gPaints.clear();
  int window = 0;
  const Rect rect = MakeRect(10, 20, 42, 52);
  // A stored size of 0 means no picture is recorded, so nothing is painted.
  globals.thumbnailWidth = globals.thumbnailHeight = 0;
  PaintThumbnail(&globals, &window, &rect);
  EXPECT_TRUE(gPaints.empty()) << "no picture size recorded";

  globals.thumbnailWidth = globals.thumbnailHeight = 128;
  PathRecord path{};
  std::strcpy(path.path, "C:\\presets\\notes.txt");
  // A name that isn't a preset returns false but still paints the current thumbnail, scaled into
  // the 32×32 rect.
  EXPECT_FALSE(PreviewPresetInOpenDialog(&globals, &path, &window, &rect));
  ASSERT_EQ(gPaints.size(), 1u);
  EXPECT_TRUE(EqualRect16(&gPaints[0].rect, &rect));
  EXPECT_EQ(gPaints[0].rgb.size(), 32u * 32 * 3);
  // The 128 ramp scaled to 32 starts near white at the first pixel, and the first pixel of the
  // last row is near 130.
  EXPECT_NEAR(gPaints[0].rgb[0], 253, 3) << "the ramp's top";
  EXPECT_NEAR(gPaints[0].rgb[(31 * 32) * 3], 130, 3) << "the ramp's bottom";
  // Each null argument returns false; gPaints is not checked for these calls.
  EXPECT_FALSE(PreviewPresetInOpenDialog(&globals, nullptr, &window, &rect));
  EXPECT_FALSE(PreviewPresetInOpenDialog(&globals, &path, nullptr, &rect));
  EXPECT_FALSE(PreviewPresetInOpenDialog(&globals, &path, &window, nullptr));

  gPaints.clear();
  FillWindowRect(&window, &rect, 1, 2, 3);
  ASSERT_EQ(gPaints.size(), 1u);
  // Byte 2 of pixel 100 is blue, the fill's third value.
  EXPECT_EQ(gPaints[0].rgb[3 * 100 + 2], 3);
  SetWindowPixelPainter(nullptr);
}

TEST(ThumbnailNames, PresetFileNameTest) {
  struct Case {
    const char* name;
    bool preset;
  };
  // Case is ignored, and .kv7 followed by more, as in x.Kv7.bak, still counts; kv7 without a dot,
  // a.kv, empty text and null don't.
  for (const Case& c : {Case{"a.kv7", true}, Case{"A.KV7", true}, Case{"x.Kv7.bak", true}, Case{"a.kv", false},
                        Case{"kv7", false}, Case{"", false}, Case{nullptr, false}})
    EXPECT_EQ(IsPresetFileName(c.name), c.preset) << (c.name ? c.name : "(null)");
}

TEST_F(ThumbnailTest, SmallerFacilities) {
  struct HalvingCase {
    int32_t width, height, maxCount, count, fitWidth;
  };
  const Rect limit = MakeRect(0, 0, 128, 128);
  // 1000×500 fits within 128 after 3 halvings at 125 wide, and stops at 250 when only 2 are
  // allowed. 100×100 needs none. 4000×10 fits after 5 (4000 / 32 = 125).
  for (const HalvingCase& c : {HalvingCase{1000, 500, 3, 3, 125}, HalvingCase{1000, 500, 2, 2, 250},
                               HalvingCase{100, 100, 3, 0, 100}, HalvingCase{4000, 10, 500, 5, 125}}) {
    Rect r = MakeRect(0, 0, c.width, c.height);
    EXPECT_EQ(CountHalvingsToFit(&r, &limit, c.maxCount), c.count);
    EXPECT_EQ(Rect16Width(&r), c.fitWidth);
  }

  struct RectCase {
    int32_t width, height;
    Rect expected;
  };
  // 400×300 gives a 128 square centred on (200, 150), spanning 136–264 by 86–214; 100×50 is below
  // 128 and comes back whole.
  for (const RectCase& c :
       {RectCase{400, 300, MakeRect(136, 86, 264, 214)}, RectCase{100, 50, MakeRect(0, 0, 100, 50)}}) {
    SetRect16(&record.outRect, 0, 0, c.width, c.height);
    Rect r;
    GetThumbnailRect(&globals, &r);
    EXPECT_TRUE(EqualRect16(&r, &c.expected)) << c.width;
  }

  TestImage source;
  ASSERT_TRUE(MakeImage(&source, 512, 256, Rgba8));
  // Red 40, green 80, blue 120; the thumbnail built from level 0 and the one built from level 1
  // must both keep these colours.
  FillChannels(&source.buffer, 0, 40, 80, 120, 255);
  RebuildAllMipLevels(&source.buffer);
  for (int level : {0, 1}) {
    ClearThumbnail(&globals);
    if (level == 0)
      ThumbnailFromImage(&globals, &source.buffer);
    else
      ThumbnailFromMipLevel(&globals, &source.buffer, level);
    int32_t p[4];
    ThumbnailPixel(64, 64, p);
    EXPECT_NEAR(p[0], 40, 2);
    EXPECT_NEAR(p[2], 120, 2);
  }

  TestImage copy;
  ASSERT_TRUE(MakeImage(&copy, 512, 256, Rgba8));
  const Rect part = MakeRect(2, 3, 6, 5);
  // Copies columns 2 to 5 of rows 3 and 4: (5, 4) is inside and gets green 80, while (6, 4) is
  // past the right edge and stays 0.
  CopyImageRectAtLevel(&source.buffer, &copy.buffer, &part, 0);
  int32_t p[4];
  PixelOf(&copy.buffer, 5, 4, p);
  EXPECT_EQ(p[1], 80);
  PixelOf(&copy.buffer, 6, 4, p);
  EXPECT_EQ(p[1], 0);

  // No mask: every pixel of the rows being rendered counts.
  globals.firstRow = 0;
  globals.lastRow = 10;
  globals.lastColumn = 10;
  EXPECT_EQ(FindFirstMaskedDiagonal(&globals, 5), 0);
  globals.firstRow = 3;
  // With firstRow 3, argument 5 gives 3 and argument 2 gives -1.
  EXPECT_EQ(FindFirstMaskedDiagonal(&globals, 5), 3);
  EXPECT_EQ(FindFirstMaskedDiagonal(&globals, 2), -1);

  const uint8_t bytes[3] = {1, 2, 3};
  uint32_t words[3] = {0xAABBCCDD, 0x11223344, 0xFFFFFFFF};
  // Only the lowest byte of each word is replaced; the upper three bytes are kept.
  SetLowBytes(bytes, words, 3);
  EXPECT_EQ(words[0], 0xAABBCC01u);
  EXPECT_EQ(words[2], 0xFFFFFF03u);
}

TEST_F(ThumbnailTest, ThirtyTwoBitModuleKeepsAnEightyEightSquare) {
  // The 32-bit variant keeps an 88×88 RGB array; cleared, it starts white like the 128 ramp.
  SetModuleVariant(ModuleVariant32);
  ClearThumbnail(&globals);
  const SmallThumbnail* small = GetSmallThumbnail();
  EXPECT_EQ(small->rgb[0], 255);
  EXPECT_EQ(small->rgb[(87 * 88 + 40) * 3 + 1], 168);

  SetHostOutput8(200, 100, 3, plugInModeRGBColor, [](int x, int, int p) { return p == 0 ? x : 90; });
  CaptureThumbnail(&globals);
  // 200×100 gives a 100 square at columns 50 to 149, so columns 0 and 87 of the 88 square read red
  // near 50 and 149.
  EXPECT_NEAR(small->rgb[0], 50, 3) << "the centred square starts at column 50";
  EXPECT_NEAR(small->rgb[87 * 3], 149, 3);
  EXPECT_EQ(small->rgb[1], 90);

  const Bytes block = WriteBlock(&globals, scratch.Native("block"), kSmallThumbnailSide, kSmallThumbnailQuality);
  // The stored size is 88, not 128.
  EXPECT_EQ(Be32(block, 4), 88u);
  const Bytes jpeg(block.begin() + 16, block.end());
  const auto tables = ListMarkers(jpeg);
  bool sawStep6 = false;
  for (const JpegMarker& m : tables)
    if (m.code == 0xDB && m.payload[0] == 0) sawStep6 = m.payload[1] == LuminanceQuantTable(6)[0];
  EXPECT_TRUE(sawStep6) << "quality 60";

  // Copy of the 88 square taken before clearing, so the decode can be checked byte for byte within
  // 16.
  const std::vector<uint8_t> captured(small->rgb, small->rgb + sizeof small->rgb);
  ClearThumbnail(&globals);
  ASSERT_TRUE(DecodeThumbnailBlock(&globals, jpeg.data(), int32_t(jpeg.size()), 88, 88));
  int worst = 0;
  for (size_t i = 0; i < captured.size(); ++i) worst = std::max(worst, std::abs(int(captured[i]) - small->rgb[i]));
  EXPECT_LE(worst, 16);

  // Painting takes the stored size straight from the array, at most 88.
  SetWindowPixelPainter(RecordPaint);
  gPaints.clear();
  globals.thumbnailWidth = 128;
  globals.thumbnailHeight = 40;
  int window = 0;
  const Rect rect = MakeRect(5, 5, 300, 300);
  PaintThumbnail(&globals, &window, &rect);
  ASSERT_EQ(gPaints.size(), 1u);
  // The stored width of 128 is cut to 88, and the height of 40 is kept, giving 5–93 by 5–45 inside
  // the larger rect.
  const Rect painted = MakeRect(5, 5, 93, 45);
  EXPECT_TRUE(EqualRect16(&gPaints[0].rect, &painted));
  // Byte 3 is the red of the second pixel, painted straight from the small array.
  EXPECT_EQ(gPaints[0].rgb[3], small->rgb[3]);
  SetWindowPixelPainter(nullptr);
}

}  // namespace
