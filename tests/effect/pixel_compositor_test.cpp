/*
 * Tests for the pixel compositor. PutEffectPixel takes one opaque effect colour in unit floats and
 * writes it to the host's target. For a filter run it blends with the input pixel. For a preview
 * it weighs the colour by the selection mask over a checkerboard. For offscreen it narrows into
 * the buffer's pixel type. FakeRenderHost::Set takes mode, depth, planes, width, height and
 * target, and the target is read back from the renderTarget slot. The helpers below read results
 * at any depth as doubles, so table-driven cases can compare the host's own numbers.
 */
#include <gtest/gtest.h>

#include "effect/pixel_compositor.h"
#include "image/pixel_accessors.h"
#include "render/texture_rows.h"
#include "tests/support/fake_render_host.h"

namespace {

// Builds an opaque colour from 8-bit values, so expected outputs can be written in the same 8-bit
// numbers; Effect16 does this on the 16-bit scale, where full is 32768.
UnitRgba Effect8(int32_t r, int32_t g, int32_t b) { return {Unit8(r), Unit8(g), Unit8(b), 1.0f}; }
UnitRgba Effect16(int32_t r, int32_t g, int32_t b) { return {Unit16(r), Unit16(g), Unit16(b), 1.0f}; }

// Every test drives the compositor only through this call, passing the colour by address together
// with the host's globals.
void Put(FakeRenderHost& host, int32_t x, int32_t y, UnitRgba colour) { PutEffectPixel(x, y, &colour, &host.globals); }

// One sample of the host's output, whatever its depth.
double OutSample(FakeRenderHost& host, int32_t x, int32_t y, int plane) {
  // The sample width picks the read type: 4 bytes float, 2 bytes uint16, and anything else is read
  // as bytes.
  switch (host.channelBytes) {
    case 4:
      return host.OutPixel<float>(x, y)[plane];
    case 2:
      return host.OutPixel<uint16_t>(x, y)[plane];
    default:
      return host.OutPixel<uint8_t>(x, y)[plane];
  }
}

// A pixel of the offscreen image, whatever its pixel type.
void OffscreenPixel(FakeRenderHost& host, int32_t x, int32_t y, double rgba[4]) {
  const ImageBuffer* image = &host.work->offscreenImage;
  // Float buffers need their own getter; the 16-bit and 8-bit getters both return int32 channels,
  // and any type other than float or Rgba16 is read as 8-bit.
  if (image->pixelType == RgbaFloat) {
    float f[4];
    GetPixelRgbaFloat(x, y, image, 0, &f[0], &f[1], &f[2], &f[3]);
    for (int i = 0; i < 4; ++i) rgba[i] = f[i];
    return;
  }
  int32_t v[4];
  if (image->pixelType == Rgba16) {
    GetPixelRgba16(x, y, image, 0, &v[0], &v[1], &v[2], &v[3]);
  } else {
    GetPixelRgba8(x, y, image, 0, &v[0], &v[1], &v[2], &v[3]);
  }
  for (int i = 0; i < 4; ++i) rgba[i] = v[i];
}

// In this table depth 32 picks the float path even for mode 3, mode 17 picks it even at depth 8,
// mode 11 needs depth 16, and modes 2 and 4 get no path.
TEST(PixelPath, ChosenByModeAndDepth) {
  struct Case {
    int mode, depth;
    PixelPath path;
  } cases[] = {{1, 8, PixelPath::Eight},     {3, 8, PixelPath::Eight},     {3, 1, PixelPath::Eight},
               {10, 16, PixelPath::Sixteen}, {11, 16, PixelPath::Sixteen}, {11, 8, PixelPath::None},
               {16, 32, PixelPath::Float},   {17, 8, PixelPath::Float},    {3, 32, PixelPath::Float},
               {2, 8, PixelPath::None},      {4, 8, PixelPath::None}};
  for (const Case& c : cases) EXPECT_EQ(ChoosePixelPath(c.mode, c.depth), c.path) << c.mode << " " << c.depth;
}

// Squares are 8 pixels wide. (3,4) lies in square (0,0) and is light (255), (8,0) is dark (204),
// and (8,8) is light again. The 16-bit dark value is 204 * 128, and the float one is 0.8 at
// (0,15).
TEST(Checkerboard, EightPixelSquares) {
  EXPECT_EQ(CheckerboardValue8(3, 4), 255);
  EXPECT_EQ(CheckerboardValue8(8, 0), 204);
  EXPECT_EQ(CheckerboardValue8(8, 8), 255);
  EXPECT_EQ(CheckerboardValue16(8, 0), 204 * 128);
  EXPECT_EQ(CheckerboardValueFloat(0, 15), 0.8f);
}

// 8-bit preview weights add up to 256. Mask 200 weighs the effect 201 and the light square 55,
// mask 100 weighs it 100 and the dark square 156. Mask 255 shows the effect exactly, and mask 0
// shows only the square.
TEST(PreviewComposite8, MaskWeightsTheResultOverTheCheckerboard) {
  FakeRenderHost host;
  host.Set(3, 8, 3, 16, 8, 1);
  host.SetMask(3, 4, 200);
  host.SetMask(8, 0, 100);
  host.SetMask(9, 1, 255);
  Put(host, 3, 4, Effect8(100, 150, 200));
  const uint8_t* p = host.OutPixel<uint8_t>(3, 4);
  EXPECT_EQ(p[0], 133);  // (201 * 100 + 255 * 55) >> 8
  EXPECT_EQ(p[1], (201 * 150 + 255 * 55) >> 8);
  EXPECT_EQ(p[2], (201 * 200 + 255 * 55) >> 8);
  Put(host, 8, 0, Effect8(100, 0, 0));
  EXPECT_EQ(host.OutPixel<uint8_t>(8, 0)[0], 163);  // (100 * 100 + 204 * 156) >> 8
  Put(host, 9, 1, Effect8(17, 99, 250));
  EXPECT_EQ(host.OutPixel<uint8_t>(9, 1)[0], 17);
  EXPECT_EQ(host.OutPixel<uint8_t>(9, 1)[2], 250);
  Put(host, 10, 1, Effect8(17, 99, 250));  // mask 0, dark square
  EXPECT_EQ(host.OutPixel<uint8_t>(10, 1)[0], 204);
}

// 16-bit weights add up to 255 over 256 and put nothing under a full selection. Mask 255 gives 255
// * 10000 >> 8 = 9960, and mask 100 puts weight 155 on the dark value 26112.
TEST(PreviewComposite16, FullSelectionShows255Over256) {
  FakeRenderHost host;
  host.Set(11, 16, 3, 16, 4, 1);
  host.SetMask(2, 2, 255);
  host.SetMask(8, 0, 100);
  Put(host, 2, 2, Effect16(10000, 0, 32768));
  EXPECT_EQ(host.OutPixel<uint16_t>(2, 2)[0], 9960);
  EXPECT_EQ(host.OutPixel<uint16_t>(2, 2)[2], (255 * 32768) >> 8);
  Put(host, 8, 0, Effect16(10000, 0, 0));
  EXPECT_EQ(host.OutPixel<uint16_t>(8, 0)[0], (100 * 10000 + 26112 * 155) >> 8);
}

// Rows of images with an editable transparency: the colour planes and the
// alpha plane after one effect pixel at (x, y).
struct LayerCase {
  const char* what;
  int16_t mode;
  int32_t depth;
  int32_t target;  // 0 the filter run, 1 the preview
  int16_t filterCase;
  int32_t width, height;
  int maskValue;  // -1: no mask
  int32_t x, y;
  UnitRgba effect;
  double expected[4];  // red, green, blue, alpha
};

// Builds a four-plane host with three layer planes and sets the mask only under the effect pixel.
// Then it compares all four planes, so the alpha written by the compositor is checked too.
void ExpectLayerPixel(const LayerCase& c) {
  SCOPED_TRACE(c.what);
  FakeRenderHost host;
  host.Set(c.mode, c.depth, 4, c.width, c.height, c.target);
  host.record.filterCase = c.filterCase;
  host.record.outLayerPlanes = 3;
  if (c.maskValue >= 0) host.SetMask(c.x, c.y, uint8_t(c.maskValue));
  Put(host, c.x, c.y, c.effect);
  for (int plane = 0; plane < 4; ++plane) EXPECT_EQ(OutSample(host, c.x, c.y, plane), c.expected[plane]) << plane;
}

TEST(PreviewComposite, EditableTransparencyWritesTheAlphaChannel) {
  // 51 / 255 = 0.2. The float path uses the mask as a plain fraction, writes it to alpha, and
  // blends toward the light square, whose float value is 1.
  const float m = static_cast<float>(51 * 0.003921568627451);            // the float mask weight
  const auto over = [m](float v) { return m * v + (1.0f - m) * 1.0f; };  // over the light square
  const UnitRgba colour{0.5f, 0.25f, 1.0f, 1.0f};
  const LayerCase cases[] = {
      // No mask: the 8-bit path weighs the effect 255/256 over the light square, the 16-bit path 255/256 over black.
      {"8-bit", 3, 8, 1, 4, 4, 4, -1, 1, 1, Effect8(10, 20, 30), {10, 20, 30, 255}},
      {"16-bit", 11, 16, 1, 5, 4, 4, -1, 1, 1, Effect16(1000, 0, 0), {(255 * 1000) >> 8, 0, 0, 32768}},
      {"float", 16, 32, 1, 4, 4, 4, 51, 1, 1, colour, {over(colour.r), over(colour.g), over(colour.b), m}},
  };
  for (const LayerCase& c : cases) ExpectLayerPixel(c);
}

// With no mask, a filter run writes the effect exactly and sets alpha to full: 255 on 8-bit and
// 32768 on 16-bit, where a unit value of 1 also becomes 32768.
TEST(FilterRunComposite, WritesTheResultAndMakesPixelsOpaque) {
  const LayerCase cases[] = {
      {"8-bit", 3, 8, 0, 4, 6, 1, -1, 5, 0, Effect8(1, 128, 255), {1, 128, 255, 255}},
      {"16-bit", 11, 16, 0, 5, 6, 1, -1, 0, 0, UnitRgba{1.0f, 0.0f, Unit16(12345), 1.0f}, {32768, 0, 12345, 32768}},
  };
  for (const LayerCase& c : cases) ExpectLayerPixel(c);
}

TEST(FilterRunComposite, GreyImagesTakeTheEffectsGreyBeforeTheBlend) {
  FakeRenderHost host;
  host.Set(1, 8, 1, 4, 1, 0);
  host.InPixel<uint8_t>(2, 0)[0] = 100;
  Put(host, 2, 0, Effect8(100, 150, 200));
  // Grey is (77 * 100 + 150 * 150 + 28 * 200) >> 8 = 35800 >> 8 = 139, and it ignores the input
  // 100 when the blend slot is zero.
  EXPECT_EQ(host.OutPixel<uint8_t>(2, 0)[0], 139);
  host.block.slots[Slot::glue] = 9;  // multiply
  Put(host, 2, 0, Effect8(100, 150, 200));
  // The multiply blend uses the input pixel 100 and not the 139 written before, because input and
  // output rows are separate buffers.
  EXPECT_EQ(host.OutPixel<uint8_t>(2, 0)[0], (139 * 100) >> 8);
  EXPECT_EQ(host.OutPixel<uint8_t>(3, 0)[0], 0);  // neighbour untouched
}

TEST(FilterRunComposite, FloatImagesIgnoreTheBlendMode) {
  // Input 0.9 and glue values 1, 4, 9 and 62 all leave the float output equal to the effect.
  for (int glue : {1, 4, 9, 62}) {
    FakeRenderHost host;
    host.Set(16, 32, 3, 4, 1, 0);
    host.block.slots[Slot::glue] = glue;
    host.InPixel<float>(1, 0)[0] = 0.9f;
    Put(host, 1, 0, UnitRgba{0.25f, 0.5f, 0.75f, 1.0f});
    const float* p = host.OutPixel<float>(1, 0);
    EXPECT_EQ(p[0], 0.25f) << glue;
    EXPECT_EQ(p[1], 0.5f);
    EXPECT_EQ(p[2], 0.75f);
  }
  FakeRenderHost grey;
  grey.Set(17, 32, 1, 4, 1, 0);
  Put(grey, 0, 0, UnitRgba{0.25f, 0.5f, 0.75f, 1.0f});
  // The float grey uses the same 77, 150 and 28 weights divided by 255, without the 8-bit shift.
  EXPECT_EQ(grey.OutPixel<float>(0, 0)[0],
            static_cast<float>((77.0f * 0.25f + 150.0f * 0.5f + 28.0f * 0.75f) * 0.003921568627451));
}

TEST(FilterRunComposite, OtherImageModesAreLeftUntouched) {
  FakeRenderHost host;
  host.Set(2, 8, 1, 4, 1, 0);
  // Mode 2 has no pixel path, so the 77 fill must survive in every byte.
  host.out.assign(host.out.size(), 77);
  Put(host, 1, 0, Effect8(1, 2, 3));
  for (uint8_t v : host.out) EXPECT_EQ(v, 77);
}

TEST(PreviewComposite, CoordinatesAreClampedToTheWorkArea) {
  FakeRenderHost host;
  host.Set(3, 8, 3, 10, 4, 1);
  // Outside coordinates move to the nearest edge of the 10 by 4 area: (50,-5) lands on (9,0) and
  // (-3,99) on (0,3).
  Put(host, 50, -5, Effect8(1, 2, 3));
  EXPECT_EQ(host.OutPixel<uint8_t>(9, 0)[0], (256 * 1 + 0) >> 8);
  Put(host, -3, 99, Effect8(9, 2, 3));
  EXPECT_EQ(host.OutPixel<uint8_t>(0, 3)[0], 9);
}

TEST(OffscreenComposite, PathsNarrowIntoTheBuffersPixelType) {
  struct Case {
    const char* what;
    int16_t mode;
    int32_t depth;
    int32_t pixelType;
    int32_t x, y;
    UnitRgba effect;
    double expected[4];
  };
  const Case cases[] = {
      {"8-bit into bytes", 3, 8, Rgba8, 1, 2, Effect8(10, 20, 30), {10, 20, 30, 255}},
      {"16-bit into bytes", 11, 16, Rgba8, 0, 0, Effect16(305, 32768, 0), {2, 255, 0, 255}},
      {"16-bit into 16-bit", 11, 16, Rgba16, 3, 3, Effect16(305, 32768, 7), {305, 32768, 7, 32768}},
      {"float into bytes", 16, 32, Rgba8, 2, 2, UnitRgba{0.25f, 1.0f, 0.0f, 1.0f}, {127, 255, 0, 255}},
      {"float into floats", 16, 32, RgbaFloat, 2, 1, UnitRgba{0.25f, 1.0f, 0.0f, 1.0f}, {0.25, 1.0, 0.0, 1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeRenderHost host;
    host.Set(c.mode, c.depth, 3, 4, 4, 2);
    host.UseOffscreen(c.pixelType, 4, 4);
    Put(host, c.x, c.y, c.effect);
    double rgba[4];
    OffscreenPixel(host, c.x, c.y, rgba);
    for (int channel = 0; channel < 4; ++channel) EXPECT_EQ(rgba[channel], c.expected[channel]) << channel;
  }
}

TEST(OffscreenComposite, BlendsOverTheBufferPixel) {
  FakeRenderHost host;
  host.Set(3, 8, 3, 4, 4, 2);
  host.UseOffscreen(Rgba8, 4, 4);
  SetPixelRgba8(1, 1, &host.work->offscreenImage, 0, 200, 100, 50, 255);
  host.block.slots[Slot::glue] = 9;  // multiply
  Put(host, 1, 1, Effect8(255, 128, 0));
  int32_t r, g, b, a;
  GetPixelRgba8(1, 1, &host.work->offscreenImage, 0, &r, &g, &b, &a);
  // Exact multiply rounding is not pinned here: blue 0 must stay 0, and red must not rise above
  // the buffer's 200.
  EXPECT_EQ(b, 0);
  EXPECT_LE(r, 200);
}

TEST(Composite, MissingTargetsWriteNothing) {
  FakeRenderHost host;
  // Three targets that must write nothing: offscreen with no image, target 0 with null output
  // data, and target 7 even with output restored.
  host.Set(3, 8, 3, 4, 1, 2);  // offscreen without an image
  Put(host, 0, 0, Effect8(1, 2, 3));
  host.block.slots[Slot::renderTarget] = 0;
  host.record.outData = nullptr;
  Put(host, 0, 0, Effect8(1, 2, 3));
  host.block.slots[Slot::renderTarget] = 7;
  host.record.outData = host.out.data();
  Put(host, 0, 0, Effect8(1, 2, 3));
  for (uint8_t v : host.out) EXPECT_EQ(v, 0);
}

}  // namespace
