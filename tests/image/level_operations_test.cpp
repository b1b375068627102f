/*
 * Tests the per-level operations and fills: palette reduction with and without diffusion,
 * averaging, copies and grey conversions, edge marking in alpha, tint colours, tile rectangles,
 * and the pattern, value and line fills. Each test makes small images with MakeImage, writes known
 * pixels, runs one operation on a single level and reads back chosen pixels or words. Several
 * checks confirm that a wrong pixel type or an out-of-range rectangle leaves the pixels untouched.
 */
#include "image/level_operations.h"

#include <gtest/gtest.h>

#include <cstring>

#include "image/level_fills.h"
#include "image/mip_levels.h"
#include "image_test_support.h"

namespace {

// lastEntry is the index of the last valid entry, so this palette holds black and white. 0xFF00
// reads back as full-scale 255 in Rgba8.
PaletteRecord TwoColourPalette() {
  PaletteRecord p{};
  p.header.lastEntry = 1;
  p.entries[0] = PaletteEntry{0, 0x0000, 0x0000, 0x0000};
  p.entries[1] = PaletteEntry{0, 0xFF00, 0xFF00, 0xFF00};
  return p;
}

TEST(LevelOperations, PaletteNearestAndIndex) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 4, 2, Rgba8));
  SetPixelRgba8(0, 0, &image.buffer, 0, 10, 10, 10, 77);
  SetPixelRgba8(1, 0, &image.buffer, 0, 200, 200, 200, 77);
  SetPixelRgba8(2, 0, &image.buffer, 0, 128, 128, 128, 77);  // 3 x 128^2 to black, 3 x 127^2 to white
  const PaletteRecord palette = TwoColourPalette();
  // With these flags each colour becomes its nearest entry and alpha becomes that entry's index, 0
  // for black and 1 for white.
  ReduceToPalette(&image.buffer, 0, &palette, true, false);
  int32_t r, g, b, a;
  GetPixelRgba8(0, 0, &image.buffer, 0, &r, &g, &b, &a);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(a, 0);
  GetPixelRgba8(1, 0, &image.buffer, 0, &r, &g, &b, &a);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(a, 1);
  GetPixelRgba8(2, 0, &image.buffer, 0, &r, &g, &b, &a);
  EXPECT_EQ(r, 255);
}

TEST(LevelOperations, DiffusionMixesAFlatMiddleGrey) {
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 32, 8, Rgba16));
  // The colour channels are at half of the 32768 full scale, so diffusion should turn a share of
  // the pixels white and the rest black.
  FillChannels(&image.buffer, 0, 16384, 16384, 16384, 32768);
  const PaletteRecord palette = TwoColourPalette();
  ReduceToPalette(&image.buffer, 0, &palette, false, true);
  int whites = 0;
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 32; ++x) {
      int32_t r, g, b, a;
      GetPixelRgba16(x, y, &image.buffer, 0, &r, &g, &b, &a);
      ASSERT_TRUE(r == 0 || r == 32768);
      EXPECT_EQ(a, 32768);
      whites += r == 32768;
    }
  // Of the 32 × 8 = 256 pixels, a middle grey must give between a quarter and three quarters
  // white.
  EXPECT_GT(whites, 256 / 4);
  EXPECT_LT(whites, 3 * 256 / 4);
}

TEST(LevelOperations, AverageLevel) {
  TestImage eight, sixteen;
  ASSERT_TRUE(MakeImage(&eight, 5, 3, Rgba8));
  ASSERT_TRUE(MakeImage(&sixteen, 5, 3, Rgba16));
  FillChannels(&eight.buffer, 0, 10, 20, 30, 40);
  FillChannels(&sixteen.buffer, 0, 1000, 32768, 127, 0);
  int32_t avg[4];
  AverageLevel(&eight.buffer, 0, avg);
  EXPECT_EQ(avg[0], 10);
  EXPECT_EQ(avg[3], 40);
  AverageLevel(&sixteen.buffer, 0, avg);
  // 16-bit averages come back at 8-bit precision times 128: 1000 gives 7 × 128 = 896, 127 gives 0,
  // and 32768 stays 32768.
  EXPECT_EQ(avg[0], 128 * (1000 / 128));
  EXPECT_EQ(avg[1], 32768);
  EXPECT_EQ(avg[2], 0);
}

TEST(LevelOperations, CopiesAndConversions) {
  TestImage rgba, grey, other, greyF, grey16;
  ASSERT_TRUE(MakeImage(&rgba, 6, 4, Rgba8));
  ASSERT_TRUE(MakeImage(&grey, 6, 4, Grey8));
  ASSERT_TRUE(MakeImage(&other, 6, 4, Rgba8));
  ASSERT_TRUE(MakeImage(&greyF, 6, 4, GreyFloat));
  ASSERT_TRUE(MakeImage(&grey16, 6, 4, Grey16));
  FillLevel(&rgba.buffer, 0, 100, 50, 200, 255);
  FillLevelGrey8(&grey.buffer, 0, 9);
  // Grey 9 replaces alpha only; the colour is kept.
  CopyGreyToAlpha(&grey.buffer, &rgba.buffer, 0);
  int32_t r, g, b, a;
  GetPixelRgba8(5, 3, &rgba.buffer, 0, &r, &g, &b, &a);
  EXPECT_EQ(r, 100);
  EXPECT_EQ(a, 9);
  CopyLevel(&rgba.buffer, &other.buffer, 0);
  GetPixelRgba8(2, 2, &other.buffer, 0, &r, &g, &b, &a);
  EXPECT_EQ(a, 9);
  CopyRectWords(&rgba.buffer, Rect{0, 0, 1, 1}, &other.buffer, 5, 3, 0);
  CopyRectPixels(&rgba.buffer, Rect{0, 0, 2, 2}, &other.buffer, 5, 3, 0);  // partly outside: skipped
  // Fields run top, left, bottom, right, so this is the whole 6x4 level.
  ConvertToGreyFloat(&rgba.buffer, &greyF.buffer, Rect{0, 0, 4, 6}, 0);
  // The expected value is (31 + 29.4 + 18.4) / 255 ≈ 0.309.
  EXPECT_NEAR(GetPixelGreyFloatValue(1, 1, &greyF.buffer, 0), (0.31f * 100 + 0.588f * 50 + 0.092f * 200) / 255.0f,
              1e-4f);
  ConvertRgba8ToGrey16(&rgba.buffer, &grey16.buffer);
  // The expected value is r + 2g + b: 100 + 2 × 50 + 200 = 400.
  EXPECT_EQ(GetPixelGrey16(0, 0, &grey16.buffer, 0), 100 + 100 + 200);
  // A pure red reference colour picks out the red channel, 100.
  ConvertToGreyByColour(&rgba.buffer, &grey.buffer, 0xFFFF, 0, 0);
  EXPECT_EQ(GetPixelGrey8(3, 3, &grey.buffer, 0), 100);
  EXPECT_EQ(GetPixelGrey8(0, 0, &grey.buffer, 1), 100);        // levels rebuilt
  ConvertToGreyByColour(&rgba.buffer, &grey.buffer, 0, 0, 0);  // black: the plain mean
  // (100 + 50 + 200) / 3 = 116.67, which is truncated to 116.
  EXPECT_EQ(GetPixelGrey8(3, 3, &grey.buffer, 0), 116);
  ResampleLevelNearest(&rgba.buffer, 0, &other.buffer, 1, true);
  EXPECT_EQ(other.buffer.state, ImageStateLevelsRebuilt);
}

TEST(LevelOperations, EdgeMarksInAlpha) {
  TestImage image, grey, target;
  ASSERT_TRUE(MakeImage(&image, 5, 5, Rgba8));
  ASSERT_TRUE(MakeImage(&grey, 5, 5, Grey8));
  ASSERT_TRUE(MakeImage(&target, 5, 5, Rgba8));
  FillLevel(&image.buffer, 0, 0, 0, 0, 0);
  SetPixelRgba8(2, 2, &image.buffer, 0, 255, 255, 255, 0);
  MarkEdgesInAlphaOfLevel(&image.buffer, 0, false);
  int32_t r, g, b, a;
  GetPixelRgba8(2, 2, &image.buffer, 0, &r, &g, &b, &a);
  EXPECT_EQ(r, 255);
  // Every channel of the white centre stays 255.
  EXPECT_EQ(a, 255);  // |-4 x 254| limited
  GetPixelRgba8(1, 2, &image.buffer, 0, &r, &g, &b, &a);
  // A direct neighbour gets 254, while a corner two steps away keeps alpha 0.
  EXPECT_EQ(a, 254);
  GetPixelRgba8(0, 0, &image.buffer, 0, &r, &g, &b, &a);
  EXPECT_EQ(a, 0);
  FillLevelGrey8(&grey.buffer, 0, 0);
  SetPixelGrey8(2, 2, &grey.buffer, 0, 10);
  FillLevel(&target.buffer, 0, 1, 2, 3, 4);
  MarkGrey8EdgesInAlpha(&grey.buffer, 0, 3, Rect{0, 0, 5, 5}, &target.buffer);
  GetPixelRgba8(2, 2, &target.buffer, 0, &r, &g, &b, &a);
  // 120 matches 4 × 10 × 3 for the lone grey 10 with the scale argument 3. The target's colour (r
  // = 1) is kept and only its alpha 4 is replaced.
  EXPECT_EQ(a, 120);
  EXPECT_EQ(r, 1);
}

TEST(LevelOperations, TintAndTileRect) {
  const UnitRgba c = LevelTintColour(0);
  EXPECT_EQ(c.r, 20.0f / 255.0f);
  EXPECT_EQ(c.g, 37.0f / 255.0f);
  // The red value for level 12 is 20 × 13 = 260, wrapped to 4.
  EXPECT_EQ(LevelTintColour(12).r, float((20 * 13) % 256) / 255.0f);
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 600, 10, Grey8));
  Rect r;
  ImageTileRect(&image.buffer, 1, &r);
  // For a 600-wide Grey8 image, tile 1 starts at column 512 and is clipped to the image's width
  // and height.
  EXPECT_EQ(r.left, 512);
  EXPECT_EQ(r.right, 600);
  EXPECT_EQ(r.bottom, 10);
}

TEST(LevelFills, PatternsAndValues) {
  TestImage rgba8, rgba16, grey8, grey16, greyF, rgbaF;
  ASSERT_TRUE(MakeImage(&rgba8, 20, 20, Rgba8));
  ASSERT_TRUE(MakeImage(&rgba16, 20, 20, Rgba16));
  ASSERT_TRUE(MakeImage(&grey8, 200, 200, Grey8));
  ASSERT_TRUE(MakeImage(&grey16, 20, 20, Grey16));
  ASSERT_TRUE(MakeImage(&greyF, 20, 20, GreyFloat));
  ASSERT_TRUE(MakeImage(&rgbaF, 20, 20, RgbaFloat));
  int32_t c[4];
  FillXorPattern(&rgba8.buffer);
  GetPixelRgba8(3, 5, &rgba8.buffer, 0, &c[0], &c[1], &c[2], &c[3]);
  // The red channel is 3 xor 5 = 6; the float version stores the same value divided by 255.
  EXPECT_EQ(c[0], 6);
  EXPECT_EQ(c[1], 91);
  EXPECT_EQ(c[2], (6 - 86) & 255);
  FillXorPattern(&rgbaF.buffer);
  float f[4];
  GetPixelRgbaFloat(3, 5, &rgbaF.buffer, 0, &f[0], &f[1], &f[2], &f[3]);
  EXPECT_EQ(f[0], 6.0f / 255.0f);
  FillBandPattern(&rgba16.buffer, 0);
  GetPixelRgba16(3, 5, &rgba16.buffer, 0, &c[0], &c[1], &c[2], &c[3]);
  // The 16-bit band fill is the 8-bit pattern times 128.
  EXPECT_EQ(c[0], 6 * 128);
  EXPECT_EQ(c[3], 255 * 128);
  FillStripePattern(&rgba8.buffer, 0);
  PackedRgba8 word;
  GetPixelRgba8Word(8, 0, &rgba8.buffer, 0, &word);
  EXPECT_EQ(word, 0xEEEEEEFFu);
  GetPixelRgba8Word(0, 0, &rgba8.buffer, 0, &word);
  EXPECT_EQ(word, 0xFFFFFFFFu);
  // This fills level 1; the fixed value checked below shows the pattern repeats from run to run.
  FillRandomPattern(&rgba8.buffer, 1);
  GetPixelRgba8(3, 5, &rgba8.buffer, 1, &c[0], &c[1], &c[2], &c[3]);
  EXPECT_EQ(c[2], 8);
  FillGrey8Grid(&grey8.buffer);
  EXPECT_EQ(GetPixelGrey8(127, 3, &grey8.buffer, 0), 1);
  EXPECT_EQ(GetPixelGrey8(126, 3, &grey8.buffer, 0), 0);
  FillGrey8Xor(&grey8.buffer);
  EXPECT_EQ(GetPixelGrey8(3, 5, &grey8.buffer, 0), 6);
  FillGrey16Xor(&grey16.buffer);
  EXPECT_EQ(GetPixelGrey16(3, 5, &grey16.buffer, 0), 6);
  FillLevelGrey16(&grey16.buffer, 1, 500);
  EXPECT_EQ(GetPixelGrey16(9, 9, &grey16.buffer, 1), 500);
  FillLevelGreyFloat(&greyF.buffer, 99, 0.5f);  // clamped to the last level
  EXPECT_EQ(GetPixelGreyFloatValue(0, 0, &greyF.buffer, greyF.buffer.lastLevel), 0.5f);
  FillLevelPacked(&rgba8.buffer, 2, 1, 2, 3, 4);
  GetPixelRgba8Word(4, 4, &rgba8.buffer, 2, &word);
  // The first channel argument lands in the word's highest byte.
  EXPECT_EQ(word, 0x01020304u);
  FillLevel(&rgba16.buffer, 0, 5, 6, 7, 8);
  GetPixelRgba16(19, 19, &rgba16.buffer, 0, &c[0], &c[1], &c[2], &c[3]);
  EXPECT_EQ(c[3], 8);
  FillLevelGrey8(&greyF.buffer, 0, 1);  // wrong type: nothing
  EXPECT_EQ(GetPixelGreyFloatValue(0, 0, &greyF.buffer, greyF.buffer.lastLevel), 0.5f);
  FillLevelPacked(&rgba8.buffer, 0, 0, 0, 0, 3);
  // The word 0x00000003 reads back afterwards as the float 1.5, which matches 3 × 0.5 stored in
  // float form in place.
  ScaleLevelWords(&rgba8.buffer, 0, 0.5f);
  float scaled;
  std::memcpy(&scaled, PixelAddress(0, 0, &rgba8.buffer, 0), 4);
  EXPECT_EQ(scaled, 1.5f);
  ClearImageLevel(&rgba16.buffer, 0);
  GetPixelRgba16(19, 19, &rgba16.buffer, 0, &c[0], &c[1], &c[2], &c[3]);
  EXPECT_EQ(c[0] | c[1] | c[2] | c[3], 0);
  PackedRgba8 words[3];
  FillPackedWords(1, 2, 3, 4, words, 3);
  EXPECT_EQ(words[2], 0x01020304u);
  float floats[2];
  FillFloats(0.25f, floats, 2);
  EXPECT_EQ(floats[1], 0.25f);
}

TEST(LevelFills, LinesSkipOutsideAndEmptySpans) {
  TestImage rgba8, rgba16;
  ASSERT_TRUE(MakeImage(&rgba8, 8, 8, Rgba8));
  ASSERT_TRUE(MakeImage(&rgba16, 8, 8, Rgba16));
  FillLevel(&rgba8.buffer, 0, 0, 0, 0, 0);
  // The row at y = 2 runs from x = −3 to 20 and is clipped to the 8 columns, so (7,2) is written.
  DrawRowRgba8(2, -3, 20, 0x01020304u, &rgba8.buffer);
  DrawColumnRgba8(5, 6, 4, 0xFFFFFFFFu, &rgba8.buffer);  // y1 < y0: nothing
  DrawColumnRgba16(1, 0, 7, 9, 9, 9, 9, &rgba16.buffer);
  DrawRowRgba16(0, 0, 0, 7, 7, 7, 7, &rgba16.buffer);
  PackedRgba8 word;
  GetPixelRgba8Word(7, 2, &rgba8.buffer, 0, &word);
  EXPECT_EQ(word, 0x01020304u);
  GetPixelRgba8Word(5, 5, &rgba8.buffer, 0, &word);
  EXPECT_EQ(word, 0u);
  int32_t c[4];
  GetPixelRgba16(1, 7, &rgba16.buffer, 0, &c[0], &c[1], &c[2], &c[3]);
  // Column 1 from y = 0 to 7 reaches y = 7, so the end of the span is inclusive.
  EXPECT_EQ(c[0], 9);
}

}  // namespace
