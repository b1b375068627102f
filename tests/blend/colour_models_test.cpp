/*
 * Checks the colour-model primitives that the blend modes build on, using fixed vectors and round
 * trips. Hue runs on 0..1, with pure red given as 1 rather than 0; the tests cover that
 * convention, the brightness variant and hue shifting. Other tests spot-check entries of the
 * forward and inverse colour cubes, then the Lab conversions and interpolation that read them,
 * including holding out-of-grid inputs to the grid. A last group touches hue curves and wheels,
 * highlight limiting and the ramp and table lookups.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "effect/colour_models.h"

namespace {

struct HslVector {
  float r, g, b;
  float h, s, l;
};

TEST(ColourModels, RgbToHslVectors) {
  const HslVector vectors[] = {
      {1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f},  // pure red: six sixths
      {1.0f, 0.5f, 0.0f, 1.0f / 12, 1.0f, 0.5f}, {0.0f, 0.0f, 1.0f, 2.0f / 3, 1.0f, 0.5f},
      {0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.5f},      // grey
      {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},      // black
      {1.0f, 1.0f, 0.0f, 1.0f / 6, 1.0f, 0.5f},  // red wins the tie with green
  };
  for (const HslVector& v : vectors) {
    SCOPED_TRACE(testing::Message() << v.r << "," << v.g << "," << v.b);
    float h, s, l;
    ConvertRgbToHsl(v.r, v.g, v.b, &h, &s, &l);
    EXPECT_NEAR(h, v.h, 1e-6);
    EXPECT_NEAR(s, v.s, 1e-6);
    EXPECT_NEAR(l, v.l, 1e-6);
    float r, g, b;
    ConvertHslToRgb(h, s, l, &r, &g, &b);
    EXPECT_NEAR(r, v.r, 1e-6);
    EXPECT_NEAR(g, v.g, 1e-6);
    EXPECT_NEAR(b, v.b, 1e-6);
  }
  float r, g, b;
  // Asked for hue exactly 1, the inverse must give exact red with no float residue.
  ConvertHslToRgb(1.0f, 1.0f, 0.5f, &r, &g, &b);
  EXPECT_EQ(r, 1.0f);
  EXPECT_EQ(g, 0.0f);
  EXPECT_EQ(b, 0.0f);
}

// A spread too small for d^3 to be a normal float used to give NaN hues.
TEST(ColourModels, TinySpreadGivesAFiniteHue) {
  float h, s, l;
  // A red channel of 1e-20 alone must still give the red hue, 1.
  ConvertRgbToHsl(1e-20f, 0.0f, 0.0f, &h, &s, &l);
  EXPECT_FLOAT_EQ(h, 1.0f);
  ConvertRgbToHsl(0.3f, 0.3f + 1e-7f, 0.3f, &h, &s, &l);
  EXPECT_TRUE(std::isfinite(h));
  // Hues outside 0..1 or NaN still give a colour within the lightness.
  for (float bad : {NAN, -0.5f, 7.0f}) {
    float r, g, b;
    ConvertHslToRgb(bad, 1.0f, 0.5f, &r, &g, &b);
    EXPECT_TRUE(r >= 0 && r <= 1 && g >= 0 && g <= 1 && b >= 0 && b <= 1);
  }
}

TEST(ColourModels, HueBrightness) {
  const struct {
    float h, want;
  } hues[] = {{1.0f, 0.28f}, {1.0f / 6, 0.8f}, {1.0f / 3, 0.52f}, {0.5f, 0.72f}, {2.0f / 3, 0.2f}, {5.0f / 6, 0.48f}};
  // Saturation 1 isolates the hue's own brightness; saturation 0 gives 0.5 at any hue.
  for (const auto& v : hues) EXPECT_NEAR(ComputeHueBrightness(v.h, 1.0f), v.want, 1e-6) << v.h;
  EXPECT_NEAR(ComputeHueBrightness(0.3f, 0.0f), 0.5f, 1e-6);

  const struct { float r, g, b, want; } colours[] = {{1, 1, 0, 0.8f}, {1, 1, 1, 1.0f}, {0, 0, 0, 0.0f}};
  for (const auto& c : colours) {
    float h, s, v;
    // Yellow's 0.8 matches ComputeHueBrightness at hue 1/6 above.
    ConvertRgbToHslAtBrightness(c.r, c.g, c.b, &h, &s, &v);
    EXPECT_NEAR(v, c.want, 1e-6);
  }
}

TEST(ColourModels, BrightnessRoundTrip) {
  const float colours[][3] = {{0.9f, 0.2f, 0.1f}, {0.1f, 0.6f, 0.3f}, {0.2f, 0.3f, 0.95f}, {0.8f, 0.8f, 0.7f}};
  for (const auto& c : colours) {
    float h, s, v, r, g, b;
    ConvertRgbToHslAtBrightness(c[0], c[1], c[2], &h, &s, &v);
    ConvertHslToRgbAtBrightness(h, s, v, &r, &g, &b);
    // The tolerance is 1e-5, looser than the forward vectors, to allow for float error across two
    // conversions.
    EXPECT_NEAR(r, c[0], 1e-5);
    EXPECT_NEAR(g, c[1], 1e-5);
    EXPECT_NEAR(b, c[2], 1e-5);
  }
}

TEST(ColourModels, ShiftHue) {
  float r = 1.0f, g = 0.0f, b = 0.0f;
  ShiftHue(1.0f / 3, &r, &g, &b);  // red turns a third: green
  EXPECT_NEAR(r, 0.0f, 1e-6);
  EXPECT_NEAR(g, 1.0f, 1e-6);
  EXPECT_NEAR(b, 0.0f, 1e-6);
  r = 0.2f, g = 0.6f, b = 0.4f;
  ShiftHue(1.0f, &r, &g, &b);  // a whole turn changes nothing
  EXPECT_NEAR(r, 0.2f, 1e-6);
  EXPECT_NEAR(g, 0.6f, 1e-6);
  EXPECT_NEAR(b, 0.4f, 1e-6);
  r = 1.5f, g = -1.0f, b = 0.0f;  // clamped first
  // Inputs outside 0..1 are clamped before the shift, so a zero turn still changes them.
  ShiftHue(0.0f, &r, &g, &b);
  EXPECT_FLOAT_EQ(r, 1.0f);
  EXPECT_FLOAT_EQ(g, 0.0f);
}

// 16 x 16 x 16 entries of three bytes, with i varying fastest, then j, then k.
const uint8_t* CubeEntry(const uint8_t* cube, int i, int j, int k) { return cube + 3 * (i + 16 * j + 256 * k); }

struct CubeEntryVector {
  int i, j, k;
  int v0, v1, v2;
};

// The expected bytes are fixed entries read from the tables; any change to either cube shows up
// here.
TEST(ColourModels, ColourCubesHoldTheTellingEntries) {
  const CubeEntryVector forward[] = {{0, 0, 0, 0, 128, 128},   {15, 15, 15, 255, 128, 128}, {15, 0, 0, 144, 208, 208},
                                     {0, 15, 0, 214, 51, 207}, {0, 0, 15, 104, 158, 33},    {15, 15, 0, 243, 119, 222}};
  const CubeEntryVector inverse[] = {{0, 0, 0, 0, 0, 181},     {8, 8, 8, 125, 104, 95}, {15, 15, 15, 255, 7, 7},
                                     {15, 0, 0, 0, 255, 255},  {0, 0, 15, 0, 0, 0},     {0, 8, 8, 15, 0, 1},
                                     {15, 8, 8, 255, 249, 237}};
  for (const auto& [table, vectors, count] : {std::tuple{ForwardColorCube, forward, std::size(forward)},
                                              std::tuple{InverseColorCube, inverse, std::size(inverse)}}) {
    for (size_t n = 0; n < count; ++n) {
      const CubeEntryVector& v = vectors[n];
      const uint8_t* e = CubeEntry(table, v.i, v.j, v.k);
      EXPECT_EQ(e[0], v.v0) << v.i << "," << v.j << "," << v.k;
      EXPECT_EQ(e[1], v.v1) << v.i << "," << v.j << "," << v.k;
      EXPECT_EQ(e[2], v.v2) << v.i << "," << v.j << "," << v.k;
    }
  }
  const int greys[16] = {0, 17, 48, 72, 93, 112, 130, 147, 163, 177, 191, 204, 218, 230, 243, 255};
  for (int i = 0; i < 16; ++i) {
    const uint8_t* e = CubeEntry(ForwardColorCube, i, i, i);
    // Along the grey diagonal the second and third bytes stay at 128.
    EXPECT_EQ(e[0], greys[i]);
    EXPECT_EQ(e[1], 128);
    EXPECT_EQ(e[2], 128);
  }
}

TEST(ColourModels, LabVectors) {
  struct LabVector {
    int32_t r, g, b;
    bool eightBit;
    int32_t l, a, bb;
  };
  const LabVector vectors[] = {
      {255, 0, 0, true, 144, 208, 208},
      {128, 128, 128, true, 155, 128, 128},
      {32768, 0, 0, false, 18499, 26721, 26721},
      {255, 255, 255, true, 255, 128, 128},
  };
  for (const LabVector& v : vectors) {
    int32_t l, a, b;
    ConvertRgbToLab(v.r, v.g, v.b, &l, &a, &b, v.eightBit);
    EXPECT_EQ(l, v.l);
    EXPECT_EQ(a, v.a);
    EXPECT_EQ(b, v.bb);
  }
}

TEST(ColourModels, InterpolationAtGridPoints) {
  // All fractions 0: trunc(step) x entry / 17.
  for (int i : {0, 5, 15}) {
    const uint8_t* e = CubeEntry(ForwardColorCube, i, 15 - i, 7);
    // A step of 17 places 17 x i exactly on grid point i (17 x 15 = 255), so the interpolation
    // must return the entry itself.
    const int32_t in8[3] = {17 * i, 17 * (15 - i), 119};
    int32_t out[3];
    InterpolateColorCube(in8, out, ForwardColorCube, kColorCubeStep8);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(out[k], e[k]);
  }
  const int32_t corner[3] = {32768, 32768, 32768};
  int32_t out[3];
  InterpolateColorCube(corner, out, ForwardColorCube, kColorCubeStep16);
  // 2184 x 255 / 17 = 32760.
  EXPECT_EQ(out[0], 2184 * 255 / 17);
  // Values beyond the grid are held to it instead of reading past the table.
  const int32_t wild[3] = {-400, 70000, 300};
  // -400 is held to grid 0, and 70000 and 300 are held to grid 15, so the result is entry (0, 15,
  // 15).
  InterpolateColorCube(wild, out, InverseColorCube, kColorCubeStep8);
  const uint8_t* e = CubeEntry(InverseColorCube, 0, 15, 15);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(out[k], e[k]);
}

// The cubes hold 16 steps per channel, so a round trip comes back near the
// start: within a few steps in the middle, wider in the dark and near the
// gamut's corners.
TEST(ColourModels, LabRoundTripStaysNear) {
  const struct {
    int32_t c[3];
    int tolerance;
  } colours[] = {{{200, 100, 50}, 3}, {{128, 128, 128}, 1}, {{30, 180, 90}, 10}, {{250, 240, 10}, 10}};
  for (const auto& [c, tolerance] : colours) {
    int32_t l, a, b, r, g, bl;
    // The tolerances are one step for mid grey and up to ten near dark and saturated corners.
    ConvertRgbToLab(c[0], c[1], c[2], &l, &a, &b, true);
    ConvertLabToRgb(l, a, b, &r, &g, &bl, true);
    EXPECT_NEAR(r, c[0], tolerance);
    EXPECT_NEAR(g, c[1], tolerance);
    EXPECT_NEAR(bl, c[2], tolerance);
  }
}

TEST(ColourModels, FurtherRoutines) {
  float h, s, v;
  ConvertRgbToHsv(1.0f, 0.5f, 0.0f, &h, &s, &v);
  EXPECT_NEAR(h, 1.0f / 12, 1e-6);
  EXPECT_FLOAT_EQ(s, 1.0f);
  EXPECT_FLOAT_EQ(v, 1.0f);
  ConvertRgbToHsv(0.0f, 0.0f, 0.0f, &h, &s, &v);
  EXPECT_EQ(v, 0.0f);
  EXPECT_FLOAT_EQ(ComputeHslSaturation(0.75f, 0.25f, 0.25f), 0.5f);
  // FloorF rounds toward minus infinity: -1.5 gives -2.
  EXPECT_FLOAT_EQ(FloorF(-1.5f), -2.0f);

  // Hue curve: the table and the polynomial agree at 0 and 0.5.
  EXPECT_EQ(RemapHueCurve(0.0f, true), 0.0f);
  EXPECT_FLOAT_EQ(RemapHueCurve(0.5f, true), 0.5f);
  EXPECT_FLOAT_EQ(RemapHueCurve(0.5f, false), 0.5f);
  EXPECT_FLOAT_EQ(HueCurveTable[255], 0.99615f);
  EXPECT_FLOAT_EQ(RemapHueCurve(-1e-9f, true), HueCurveTable[0]);
  // The table must rise strictly over all 256 entries.
  for (int n = 1; n < 256; ++n) EXPECT_GT(HueCurveTable[n], HueCurveTable[n - 1]);

  const float wheel[][2] = {{0.0f, 0.0f}, {1.0f / 12, 0.1104f}, {0.5f, 0.5336f}, {5.0f / 6, 0.8096f}, {1.25f, 0.3404f}};
  for (const auto& w : wheel) {
    EXPECT_NEAR(RemapHueWheel(w[0], false), w[1], 1e-6);
    // The inverse remaps each output back to its input with whole turns removed: 1.25 returns as
    // 0.25.
    EXPECT_NEAR(RemapHueWheel(w[1], true), w[0] - std::floor(w[0]), 1e-6);
  }
  float r, g, b;
  ConvertRgbToWheelHsb(0.9f, 0.3f, 0.2f, &h, &s, &v);
  ConvertWheelHsbToRgb(h, s, v, &r, &g, &b);
  EXPECT_NEAR(r, 0.9f, 1e-5);
  EXPECT_NEAR(g, 0.3f, 1e-5);
  EXPECT_NEAR(b, 0.2f, 1e-5);

  r = 2.0f, g = 1.0f, b = -0.5f;  // m = 2, w = min(2 x 0.3, 1) = 0.6
  LimitHighlights(&r, &g, &b);
  EXPECT_FLOAT_EQ(r, 1.0f);
  EXPECT_FLOAT_EQ(g, 0.8f);
  EXPECT_FLOAT_EQ(b, 0.6f);
  int32_t ir = 100, ig = 200, ib = 50;
  LimitHighlights8(&ir, &ig, &ib);  // within range: unchanged
  EXPECT_EQ(ir, 100);
  EXPECT_EQ(ig, 200);
  EXPECT_EQ(ib, 50);

  // ramp[n] = n / 4, so each group of four entries holds one byte value from 0 to 255.
  uint8_t ramp[1024];
  for (int n = 0; n < 1024; ++n) ramp[n] = static_cast<uint8_t>(n / 4);
  EXPECT_EQ(LookupRamp16(ramp, 32768, 0, true), 255 * 128);
  EXPECT_EQ(LookupRamp16(ramp, -5, 0, true), 0);
  EXPECT_EQ(LookupRamp16(ramp, 64, 1, true), 0 * 64 + 1 * 64);
  uint32_t table[256];
  for (int n = 0; n < 256; ++n) table[n] = static_cast<uint32_t>(n);
  EXPECT_EQ(LookupTable16(table, 128 + 64), 1 * 64 + 2 * 64);
  EXPECT_EQ(LookupTable16(table, -1), 0);
  const uint8_t hueBytes[4] = {10, 20, 30, 40};
  EXPECT_EQ(LookupHueTable(hueBytes, 2, true), 30);
  // The hue table lookups are checked at an index read directly and at an index between entries 1
  // and 2.
  EXPECT_EQ(LookupHueTable(hueBytes, 192, false), 20 * 64 + 30 * 64);

  // Red's b is expected to equal the forward cube's 208 scaled by 2184 / 17 and divided by 32768.
  EXPECT_NEAR(ComputeLabB(1.0f, 0.0f, 0.0f), 2184.0f * 208 / 17 / 32768, 1e-4);
  ConvertLabToUnitRgb(1.0f, 0.0f, 0.0f, &r, &g, &b);
  EXPECT_NEAR(g, 2184.0f * 255 / 17 / 32768, 1e-4);
}

}  // namespace
