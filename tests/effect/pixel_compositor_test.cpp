#include <gtest/gtest.h>

#include "effect/pixel_compositor.h"
#include "image/pixel_accessors.h"
#include "tests/effect/effect_fake_host.h"
#include "core/texture_rows.h"

namespace {

UnitRgba Effect8(int32_t r, int32_t g, int32_t b) { return {Unit8(r), Unit8(g), Unit8(b), 1.0f}; }
UnitRgba Effect16(int32_t r, int32_t g, int32_t b) { return {Unit16(r), Unit16(g), Unit16(b), 1.0f}; }

void Put(EffectFakeHost& host, int32_t x, int32_t y, UnitRgba colour) { PutEffectPixel(x, y, &colour, &host.globals); }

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

TEST(Checkerboard, EightPixelSquares) {
  EXPECT_EQ(CheckerboardValue8(3, 4), 255);
  EXPECT_EQ(CheckerboardValue8(8, 0), 204);
  EXPECT_EQ(CheckerboardValue8(8, 8), 255);
  EXPECT_EQ(CheckerboardValue16(8, 0), 204 * 128);
  EXPECT_EQ(CheckerboardValueFloat(0, 15), 0.8f);
}

TEST(PreviewComposite8, MaskWeightsTheResultOverTheCheckerboard) {
  EffectFakeHost host;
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

TEST(PreviewComposite16, FullSelectionShows255Over256) {
  EffectFakeHost host;
  host.Set(11, 16, 3, 16, 4, 1);
  host.SetMask(2, 2, 255);
  host.SetMask(8, 0, 100);
  Put(host, 2, 2, Effect16(10000, 0, 32768));
  EXPECT_EQ(host.OutPixel<uint16_t>(2, 2)[0], 9960);
  EXPECT_EQ(host.OutPixel<uint16_t>(2, 2)[2], (255 * 32768) >> 8);
  Put(host, 8, 0, Effect16(10000, 0, 0));
  EXPECT_EQ(host.OutPixel<uint16_t>(8, 0)[0], (100 * 10000 + 26112 * 155) >> 8);
}

TEST(PreviewComposite, EditableTransparencyWritesTheAlphaChannel) {
  EffectFakeHost eight;
  eight.Set(3, 8, 4, 4, 4, 1);
  eight.record->filterCase = 4;
  eight.record->outLayerPlanes = 3;
  Put(eight, 1, 1, Effect8(10, 20, 30));
  EXPECT_EQ(eight.OutPixel<uint8_t>(1, 1)[3], 255);
  EXPECT_EQ(eight.OutPixel<uint8_t>(1, 1)[0], 10);  // no mask: 256 * 255 >> 8 = 255 weight

  EffectFakeHost sixteen;
  sixteen.Set(11, 16, 4, 4, 4, 1);
  sixteen.record->filterCase = 5;
  sixteen.record->outLayerPlanes = 3;
  Put(sixteen, 1, 1, Effect16(1000, 0, 0));
  EXPECT_EQ(sixteen.OutPixel<uint16_t>(1, 1)[3], 32768);

  EffectFakeHost floating;
  floating.Set(16, 32, 4, 4, 4, 1);
  floating.record->filterCase = 4;
  floating.record->outLayerPlanes = 3;
  floating.SetMask(1, 1, 51);
  Put(floating, 1, 1, UnitRgba{0.5f, 0.25f, 1.0f, 1.0f});
  const float m = static_cast<float>(51 * 0.003921568627451);
  EXPECT_EQ(floating.OutPixel<float>(1, 1)[3], m);
  EXPECT_EQ(floating.OutPixel<float>(1, 1)[0], m * 0.5f + (1.0f - m) * 1.0f);
}

TEST(FilterRunComposite, WritesTheResultAndMakesPixelsOpaque) {
  EffectFakeHost eight;
  eight.Set(3, 8, 4, 6, 1, 0);
  eight.record->filterCase = 4;
  eight.record->outLayerPlanes = 3;
  Put(eight, 5, 0, Effect8(1, 128, 255));
  const uint8_t* p = eight.OutPixel<uint8_t>(5, 0);
  EXPECT_EQ(p[0], 1);
  EXPECT_EQ(p[1], 128);
  EXPECT_EQ(p[2], 255);
  EXPECT_EQ(p[3], 255);

  EffectFakeHost sixteen;
  sixteen.Set(11, 16, 4, 6, 1, 0);
  sixteen.record->filterCase = 5;
  sixteen.record->outLayerPlanes = 3;
  Put(sixteen, 0, 0, UnitRgba{1.0f, 0.0f, Unit16(12345), 1.0f});
  const uint16_t* q = sixteen.OutPixel<uint16_t>(0, 0);
  EXPECT_EQ(q[0], 32768);
  EXPECT_EQ(q[2], 12345);
  EXPECT_EQ(q[3], 32768);
}

TEST(FilterRunComposite, GreyImagesTakeTheEffectsGreyBeforeTheBlend) {
  EffectFakeHost host;
  host.Set(1, 8, 1, 4, 1, 0);
  host.InPixel<uint8_t>(2, 0)[0] = 100;
  Put(host, 2, 0, Effect8(100, 150, 200));
  EXPECT_EQ(host.OutPixel<uint8_t>(2, 0)[0], 139);
  host.block->slots[Slot::glue] = 9;  // multiply
  Put(host, 2, 0, Effect8(100, 150, 200));
  EXPECT_EQ(host.OutPixel<uint8_t>(2, 0)[0], (139 * 100) >> 8);
  EXPECT_EQ(host.OutPixel<uint8_t>(3, 0)[0], 0);  // neighbour untouched
}

TEST(FilterRunComposite, FloatImagesIgnoreTheBlendMode) {
  for (int glue : {1, 4, 9, 62}) {
    EffectFakeHost host;
    host.Set(16, 32, 3, 4, 1, 0);
    host.block->slots[Slot::glue] = glue;
    host.InPixel<float>(1, 0)[0] = 0.9f;
    Put(host, 1, 0, UnitRgba{0.25f, 0.5f, 0.75f, 1.0f});
    const float* p = host.OutPixel<float>(1, 0);
    EXPECT_EQ(p[0], 0.25f) << glue;
    EXPECT_EQ(p[1], 0.5f);
    EXPECT_EQ(p[2], 0.75f);
  }
  EffectFakeHost grey;
  grey.Set(17, 32, 1, 4, 1, 0);
  Put(grey, 0, 0, UnitRgba{0.25f, 0.5f, 0.75f, 1.0f});
  EXPECT_EQ(grey.OutPixel<float>(0, 0)[0],
            static_cast<float>((77.0f * 0.25f + 150.0f * 0.5f + 28.0f * 0.75f) * 0.003921568627451));
}

TEST(FilterRunComposite, OtherImageModesAreLeftUntouched) {
  EffectFakeHost host;
  host.Set(2, 8, 1, 4, 1, 0);
  host.out.assign(host.out.size(), 77);
  Put(host, 1, 0, Effect8(1, 2, 3));
  for (uint8_t v : host.out) EXPECT_EQ(v, 77);
}

TEST(PreviewComposite, CoordinatesAreClampedToTheWorkArea) {
  EffectFakeHost host;
  host.Set(3, 8, 3, 10, 4, 1);
  Put(host, 50, -5, Effect8(1, 2, 3));
  EXPECT_EQ(host.OutPixel<uint8_t>(9, 0)[0], (256 * 1 + 0) >> 8);
  Put(host, -3, 99, Effect8(9, 2, 3));
  EXPECT_EQ(host.OutPixel<uint8_t>(0, 3)[0], 9);
}

TEST(OffscreenComposite, PathsNarrowIntoByteBuffers) {
  {
    EffectFakeHost host;
    host.Set(3, 8, 3, 4, 4, 2);
    host.UseOffscreen(Rgba8, 4, 4);
    Put(host, 1, 2, Effect8(10, 20, 30));
    int32_t r, g, b, a;
    GetPixelRgba8(1, 2, &host.work->offscreenImage, 0, &r, &g, &b, &a);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(b, 30);
    EXPECT_EQ(a, 255);
  }
  {
    EffectFakeHost host;
    host.Set(11, 16, 3, 4, 4, 2);
    host.UseOffscreen(Rgba8, 4, 4);
    Put(host, 0, 0, Effect16(305, 32768, 0));
    int32_t r, g, b, a;
    GetPixelRgba8(0, 0, &host.work->offscreenImage, 0, &r, &g, &b, &a);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(a, 255);
  }
  {
    EffectFakeHost host;
    host.Set(11, 16, 3, 4, 4, 2);
    host.UseOffscreen(Rgba16, 4, 4);
    Put(host, 3, 3, Effect16(305, 32768, 7));
    int32_t r, g, b, a;
    GetPixelRgba16(3, 3, &host.work->offscreenImage, 0, &r, &g, &b, &a);
    EXPECT_EQ(r, 305);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(a, 32768);
  }
  {
    EffectFakeHost host;
    host.Set(16, 32, 3, 4, 4, 2);
    host.UseOffscreen(Rgba8, 4, 4);
    Put(host, 2, 2, UnitRgba{0.25f, 1.0f, 0.0f, 1.0f});
    int32_t r, g, b, a;
    GetPixelRgba8(2, 2, &host.work->offscreenImage, 0, &r, &g, &b, &a);
    EXPECT_EQ(r, 127);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(a, 255);
  }
  {
    EffectFakeHost host;
    host.Set(16, 32, 3, 4, 4, 2);
    host.UseOffscreen(RgbaFloat, 4, 4);
    Put(host, 2, 1, UnitRgba{0.25f, 1.0f, 0.0f, 1.0f});
    float r, g, b, a;
    GetPixelRgbaFloat(2, 1, &host.work->offscreenImage, 0, &r, &g, &b, &a);
    EXPECT_EQ(r, 0.25f);
    EXPECT_EQ(a, 1.0f);
  }
}

TEST(OffscreenComposite, BlendsOverTheBufferPixel) {
  EffectFakeHost host;
  host.Set(3, 8, 3, 4, 4, 2);
  host.UseOffscreen(Rgba8, 4, 4);
  SetPixelRgba8(1, 1, &host.work->offscreenImage, 0, 200, 100, 50, 255);
  host.block->slots[Slot::glue] = 9;  // multiply
  Put(host, 1, 1, Effect8(255, 128, 0));
  int32_t r, g, b, a;
  GetPixelRgba8(1, 1, &host.work->offscreenImage, 0, &r, &g, &b, &a);
  EXPECT_EQ(b, 0);
  EXPECT_LE(r, 200);
}

TEST(Composite, MissingTargetsWriteNothing) {
  EffectFakeHost host;
  host.Set(3, 8, 3, 4, 1, 2);  // offscreen without an image
  Put(host, 0, 0, Effect8(1, 2, 3));
  host.block->slots[Slot::renderTarget] = 0;
  host.record->outData = nullptr;
  Put(host, 0, 0, Effect8(1, 2, 3));
  host.block->slots[Slot::renderTarget] = 7;
  host.record->outData = host.out.data();
  Put(host, 0, 0, Effect8(1, 2, 3));
  for (uint8_t v : host.out) EXPECT_EQ(v, 0);
}

}  // namespace
