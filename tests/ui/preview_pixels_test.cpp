/*
 * Tests the preview's pixel helpers against a CoreFixture record. The cases cover deep-to-display
 * sample conversion and a display callback that records each pixel map it receives. They also
 * cover pan clamping and rescaling across reductions, the unfiltered preview pass with and without
 * a mask, and the sampling plan for scaled drawing.
 */
#include "ui/preview_pixels.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "image/image_buffer.h"
#include "tests/core/core_fixture.h"

namespace {
// Collects each map passed to the display callback. It outlives single tests, so it is cleared
// before use.
std::vector<PSPixelMap> gShown;
OSErr QB_HOSTCALL RecordDisplay(const PSPixelMap* map, const VRect*, int32_t, int32_t, void*) {
  gShown.push_back(*map);
  return 0;
}
}  // namespace

TEST(PreviewPixels, DeepValuesAsDisplayBytes) {
  const struct {
    uint16_t value;
    uint8_t shown;
  } sixteen[] = {{32768, 255}, {128, 1}, {127, 0}, {65535, 255}, {16384, 128}};
  // 32768 already shows as 255 and anything above it clamps. 16384 gives 128, 128 gives 1 and 127
  // gives 0. For floats, 0.5 gives 127, so the scaled value is truncated, and values outside 0..1
  // clamp.
  for (const auto& c : sixteen) EXPECT_EQ(DisplayByteFrom16(c.value), c.shown) << c.value;
  const struct {
    float value;
    uint8_t shown;
  } floats[] = {{1.0f, 255}, {0.5f, 127}, {-1.0f, 0}, {7.0f, 255}, {0.0f, 0}};
  for (const auto& c : floats) EXPECT_EQ(DisplayByteFromFloat(c.value), c.shown) << c.value;
}

TEST(PreviewPixels, SixteenBitTileIsConvertedBeforeDisplay) {
  CoreFixture f;
  f.record.displayPixels = RecordDisplay;
  f.record.imageMode = plugInModeRGB48;
  f.record.depth = 16;
  // Judging by the expected output, the strides count 16-bit samples: six to a row, three to a
  // pixel, one per plane.
  const uint16_t pixels[2][3] = {{32768, 128, 0}, {16384, 256, 32768}};
  PSPixelMap map{};
  map.version = 1;
  map.bounds = VRect{0, 0, 2, 1};
  map.imageMode = plugInModeRGB48;
  map.rowBytes = 6;
  map.colBytes = 3;
  map.planeBytes = 1;
  map.baseAddr = const_cast<uint16_t*>(&pixels[0][0]);
  gShown.clear();
  DisplayPreviewPixels(&f.globals, &map, &map.bounds, 0, 0, nullptr);
  ASSERT_EQ(gShown.size(), 1u);
  // The shown map's buffer is gone after the call: check its description.
  EXPECT_EQ(gShown[0].imageMode, plugInModeRGBColor);
  EXPECT_EQ(gShown[0].rowBytes, 3);

  uint8_t out[6];
  PSPixelMap copy = map;
  ASSERT_TRUE(ConvertDeepPixelMap(&copy, out, sizeof out, 2));
  const uint8_t expected[6] = {255, 1, 0, 128, 2, 255};
  EXPECT_EQ(std::memcmp(out, expected, 6), 0);
  copy = map;
  EXPECT_FALSE(ConvertDeepPixelMap(&copy, out, 5, 2));  // too small a buffer converts nothing

  map.baseAddr = nullptr;  // no pixels: nothing converted, nothing shown
  gShown.clear();
  DisplayPreviewPixels(&f.globals, &map, &map.bounds, 0, 0, nullptr);
  EXPECT_TRUE(gShown.empty());
}

TEST(PreviewPixels, PanIsClampedToWhatDoesNotFit) {
  CoreFixture f;
  f.SetFilterRect(0, 0, 2000, 3000);
  f.globals.fittedFrame = Rect{0, 0, 300, 400};
  f.block.slots[Slot::panX] = -5;
  f.block.slots[Slot::panY] = 1000000;
  // The pan is in image pixels and runs from 0 to the image side minus the frame side times k.
  // Rows give 2000 - 300 * 2 = 1400. At k 8, 3000 - 400 * 8 is negative, so the pan is 0.
  ClampPreviewPan(&f.globals, 2);
  EXPECT_EQ(f.block.slots[Slot::panX], 0);
  EXPECT_EQ(f.block.slots[Slot::panY], 1400);
  f.block.slots[Slot::panX] = 99999;
  ClampPreviewPan(&f.globals, 8);  // the whole image fits: no pan
  EXPECT_EQ(f.block.slots[Slot::panX], 0);
}

TEST(PreviewPixels, RescaleKeepsTheCentre) {
  CoreFixture f;
  f.SetFilterRect(0, 0, 2000, 3000);
  f.globals.fittedFrame = Rect{0, 0, 100, 150};
  // At reduction 4 the tile covers image columns 800..1400 and rows 400..800.
  f.record.inRect = Rect{100, 200, 200, 350};
  // The tile's columns 200..350 at reduction 4 cover 800..1400, centred on 1100. The new view is
  // 150 wide at k 2, which is 300 image pixels, so panX becomes 950. Rows follow the same way:
  // centre 600, panY 500.
  RescalePreviewPan(&f.globals, 4, 2);
  const int32_t panX = f.block.slots[Slot::panX], panY = f.block.slots[Slot::panY];
  EXPECT_NEAR(panX + 150 * 2 / 2, 1100, 1);
  EXPECT_NEAR(panY + 100 * 2 / 2, 600, 1);
}

// At the image buffer's width limit, 32767, in the dialog's 542-wide frame
// (fit reduction 61): the pan stays within what does not fit, and a zoom
// keeps the view's centre unless that passes the far end.
TEST(PreviewPixels, PanAndItsRescaleAtTheWidestImage) {
  CoreFixture f;
  f.SetFilterRect(0, 0, 64, 32767);
  f.globals.fittedFrame = Rect{0, 0, 64, 542};
  const struct {
    int32_t k, pan, clamped;
  } clamps[] = {
      {1, INT32_MAX, 32225}, {1, INT32_MIN, 0}, {2, INT32_MAX, 31682}, {30, INT32_MAX, 16500}, {61, INT32_MAX, 0}};
  // The clamp is (width / k - frame width) * k with integer division, floored at 0. At k 2 that is
  // (16383 - 542) * 2 = 31682. At k 61, 32767 / 61 = 537 is less than 542, so the pan is 0.
  for (const auto& c : clamps) {
    f.block.slots[Slot::panX] = f.block.slots[Slot::panY] = c.pan;
    ClampPreviewPan(&f.globals, c.k);
    EXPECT_EQ(f.block.slots[Slot::panX], c.clamped) << c.k << " " << c.pan;
    EXPECT_EQ(f.block.slots[Slot::panY], 0) << c.k << " " << c.pan;
  }
  const struct {
    int32_t from, to;
    Rect tile;  // the tile shown at `from`
    int32_t pan;
  } rescales[] = {
      {61, 1, {0, 0, 1, 537}, 16378 - 271},        // from the fit to full size: the image's centre
      {1, 61, {0, 32225, 64, 32767}, 0},           // back to the fit: no pan
      {1, 2, {0, 32225, 64, 32767}, 31682},        // the centre would pass the far end: held there
      {2, 1, {0, 15841, 32, 16383}, 32224 - 271},  // the centre kept
  };
  // Each row continues from the pan left by the row before. In the third row, tile 32225..32767 is
  // centred on 32496. At k 2 the half view is 542, so the pan would be 31954, which exceeds the
  // 31682 limit and is held there.
  for (const auto& c : rescales) {
    f.record.inRect = c.tile;
    RescalePreviewPan(&f.globals, c.from, c.to);
    EXPECT_EQ(f.block.slots[Slot::panX], c.pan) << c.from << " to " << c.to;
    EXPECT_EQ(f.block.slots[Slot::panY], 0) << c.from << " to " << c.to;
  }
}

TEST(PreviewPixels, UnfilteredPassCopiesAFullySelectedImage) {
  CoreFixture f;
  f.SetFilterRect(0, 0, 4, 20);
  f.record.inRect = f.record.outRect = Rect{0, 0, 4, 20};
  f.record.planes = 3;
  f.record.imageMode = plugInModeRGBColor;
  f.record.inHiPlane = f.record.outHiPlane = 2;
  // Twenty RGB pixels take 60 bytes a row, so the four rows fill the 240-byte buffers.
  f.record.inRowBytes = f.record.outRowBytes = 60;
  std::vector<uint8_t> in(240), out(240, 0);
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<uint8_t>(i * 7);
  f.record.inData = in.data();
  f.record.outData = out.data();
  f.globals.workWidth = 20;
  f.globals.workHeight = 4;
  f.globals.lastColumn = 19;
  f.globals.lastRow = 3;
  f.block.slots[Slot::renderTarget] = 1;
  RenderOriginalPreview(&f.globals);
  EXPECT_EQ(in, out);

  // With every mask byte 0, no pixel is selected, so each pixel shows the checkerboard: light 255
  // or dark 204, alternating every 8 pixels.
  std::vector<uint8_t> mask(80, 0);  // unselected: the checkerboard
  f.record.haveMask = 1;
  f.record.maskData = mask.data();
  f.record.maskRowBytes = 20;
  RenderOriginalPreview(&f.globals);
  EXPECT_EQ(out[0], 255);      // (0, 0) light
  EXPECT_EQ(out[3 * 8], 204);  // (8, 0) dark
  EXPECT_TRUE(IsDarkCheckerSquare(0, 8));
  EXPECT_FALSE(IsDarkCheckerSquare(8, 8));

  f.block.slots[Slot::renderTarget] = 0;  // outside the dialog: untouched
  std::fill(out.begin(), out.end(), 9);
  RenderOriginalPreview(&f.globals);
  EXPECT_EQ(out[0], 9);
}

TEST(PreviewPixels, ScaledDrawingReadsTheLevelOfTheStep) {
  ImageBuffer image{};
  image.lastLevel = 4;
  const struct {
    int32_t step, level, fixedStep;
  } cases[] = {{1, 0, 256}, {2, 1, 256}, {3, 1, 384}, {4, 2, 256}, {100, 4, 1600}};
  for (const auto& c : cases) {
    // The level is the largest power of two not above the step, capped at lastLevel. The fixed
    // step is the step times 256 over that power. Step 3 reads level 1 at 3 * 256 / 2 = 384, and
    // step 100 stops at level 4 with 100 * 256 / 16 = 1600.
    const ScaledSampling plan = PlanScaledSampling(&image, 10, 6, c.step);
    EXPECT_EQ(plan.level, c.level) << c.step;
    EXPECT_EQ(plan.step, c.fixedStep) << c.step;
  }
  image.lastLevel = 0;
  EXPECT_EQ(PlanScaledSampling(&image, 0, 0, 8).level, 0);
  EXPECT_EQ(PlanScaledSampling(&image, 3, 0, 1).x0, 768);
}
