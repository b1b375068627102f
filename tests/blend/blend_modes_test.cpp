/*
 * Checks the production switches BlendPixel8 and BlendPixel16 against worked vectors and against
 * the independent formulas in blend_reference. The 8-bit per-channel modes are tried on every
 * input pair. The 16-bit and whole-pixel modes are tried on edge values plus seeded random
 * samples, so any failure repeats. Other tests pin the clamping rules: 16-bit results held at
 * 32768, 16-bit source samples above 32768 read as 32768, glue outside 1..62 returning the effect,
 * and all results within full scale. Every 8-bit call gets the same triangle ramp, built once,
 * whose shape matches the reference's Ramp.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "blend_reference.h"
#include "effect/blend_modes.h"

namespace {

// Rises by two from 0 to 254 at v = 127, then 511 - 2v gives 255 at v = 128, falling to 1 at v =
// 255. Glue 2 agrees with ReferenceChannel8 only while this matches the reference's Ramp, which
// has the same shape.
std::vector<int32_t> TriangleRamp() {
  std::vector<int32_t> ramp(256);
  for (int v = 0; v < 256; ++v) ramp[v] = v < 128 ? 2 * v : 511 - 2 * v;
  return ramp;
}

// Built once at static initialisation; Blend8 passes its data pointer on every 8-bit call.
const std::vector<int32_t> kRamp = TriangleRamp();

IntRgb Blend8(int glue, IntRgb e, IntRgb s) { return BlendPixel8(glue, e, s, kRamp.data()); }
IntRgb Grey(int32_t v) { return {v, v, v}; }
// A grey pixel puts the same (effect, source) pair in all three channels, so reading red alone
// checks one channel result.
int32_t Red8(int glue, int32_t e, int32_t s) { return Blend8(glue, Grey(e), Grey(s)).r; }
int32_t Red16(int glue, int32_t e, int32_t s) { return BlendPixel16(glue, Grey(e), Grey(s)).r; }

void ExpectRgb(const IntRgb& got, const IntRgb& want) {
  EXPECT_EQ(got.r, want.r);
  EXPECT_EQ(got.g, want.g);
  EXPECT_EQ(got.b, want.b);
}

struct ChannelVector {
  int glue;
  bool wide;
  int32_t e, s, want;
};

// Worked examples: 16-bit multiply 10000 x 1000 >> 15 = 305. Glue 2 at s = 50 gets weight Ramp(50)
// = 100, so (10 x 100 + 155 x 50) >> 8 = 8750 >> 8 = 34. Glue 33 at e = 255, s = 128 gives 128 x
// 383 >> 8 = 191.
TEST(BlendModes, GivenChannelVectors) {
  const ChannelVector vectors[] = {
      {9, true, 10000, 1000, 305},  // 16-bit multiply
      {2, false, 10, 50, 34},       // procedural +: w = 100
      {17, false, 127, 0, 0},       // linear light: 254 - 256 raised to 0
      {17, false, 128, 0, 1},       // 256 - 255
      {4, false, 255, 255, 0},      // difference
      {14, false, 255, 255, 0},     // exclusion
      {4, false, 0, 255, 254},     {14, false, 0, 255, 255},
      {58, false, 0, 0, 255},                                        // dextrous of black over black
      {58, true, 0, 0, 32768},     {33, false, 255, 128, 191},       // king
      {33, false, 0, 255, 0},      {20, true, 32768, 32768, 32768},  // vivid a: 65280 above 254
      {9, false, 139, 100, 54},                                      // a grey image's effect in multiply
  };
  // wide picks the 16-bit path; otherwise the 8-bit path with the shared ramp.
  for (const ChannelVector& v : vectors) {
    SCOPED_TRACE(testing::Message() << "glue " << v.glue << " e " << v.e << " s " << v.s);
    EXPECT_EQ(v.wide ? Red16(v.glue, v.e, v.s) : Red8(v.glue, v.e, v.s), v.want);
  }
}

TEST(BlendModes, MultiplyAndBrightPixels) {
  // Channel by channel: 1000 >> 8 = 3, 3000 >> 8 = 11, 6000 >> 8 = 23.
  ExpectRgb(Blend8(9, {100, 150, 200}, {10, 20, 30}), {3, 11, 23});
  // Effect key 15360 below source key 17920: the whole source is taken.
  ExpectRgb(Blend8(28, {200, 0, 0}, {0, 120, 0}), {0, 120, 0});
  // Glue 29 takes the source only when its key is below the effect's; 17920 < 15360 is false, so
  // the effect stays.
  ExpectRgb(Blend8(29, {200, 0, 0}, {0, 120, 0}), {200, 0, 0});
}

// The 16-bit or, xor and soft light reach past full scale (32768 | 32767 is
// 65535, soft light's upper branch 32896); they are held at 32768 so a
// stored sample never exceeds the host's 16-bit range.
TEST(BlendModes, SixteenBitResultsHeldAtFullScale) {
  EXPECT_EQ(Red16(37, 32768, 32767), 32768);
  EXPECT_EQ(Red16(38, 32768, 32767), 32768);
  EXPECT_EQ(Red16(27, 32768, 32768), 32768);
  // 16384 | 1 = 16385 lies within full scale, so no clamp applies.
  EXPECT_EQ(Red16(37, 16384, 1), 16385);  // in-range results are untouched
}

TEST(BlendModes, SixteenBitSourceClampedOnRead) {
  // A uint16 sample above 32768 reads as 32768 for every mode.
  for (int glue = 1; glue <= 62; ++glue) {
    SCOPED_TRACE(glue);
    // Each source channel is above 32768 (65535, 40000, 32769). A mode that read any of them raw
    // would differ from the same call made with 32768s.
    ExpectRgb(BlendPixel16(glue, {1000, 20000, 32768}, {65535, 40000, 32769}),
              BlendPixel16(glue, {1000, 20000, 32768}, {32768, 32768, 32768}));
  }
}

TEST(BlendModes, NormalAndOutOfRangeGlueKeepTheEffect) {
  // Glue 1 and the four values outside 1..62 all return the effect as is; the 9s show that the
  // source is ignored.
  for (int glue : {1, 0, -5, 63, 1000}) {
    ExpectRgb(Blend8(glue, {1, 128, 255}, {9, 9, 9}), {1, 128, 255});
    ExpectRgb(BlendPixel16(glue, {1, 16384, 32768}, {9, 9, 9}), {1, 16384, 32768});
  }
}

// Every per-channel mode over all 65,536 (effect, source) pairs against the
// reference transcription; each channel of the pixel carries another pair.
TEST(BlendModes, EightBitPerChannelExhaustive) {
  for (int glue = 1; glue <= 62; ++glue) {
    if (!IsPerChannelMode(glue)) continue;
    SCOPED_TRACE(glue);
    int failures = 0;
    // Stops a mode after five bad pairs, so one broken formula cannot flood the log.
    for (int e = 0; e < 256 && failures < 5; ++e) {
      for (int s = 0; s < 256 && failures < 5; ++s) {
        // Because 7 and 13 are odd and 255 - v is a bijection, green and blue also range over all
        // 256 values. Each channel therefore sees all 65,536 pairs, each in a different order.
        const IntRgb effect{e, 255 - e, (e * 7 + 3) & 255};
        const IntRgb source{s, (s * 13 + 5) & 255, 255 - s};
        const IntRgb got = Blend8(glue, effect, source);
        const int32_t gotChannels[3] = {got.r, got.g, got.b};
        const int32_t eChannels[3] = {effect.r, effect.g, effect.b};
        const int32_t sChannels[3] = {source.r, source.g, source.b};
        for (int c = 0; c < 3; ++c) {
          const int64_t want = ReferenceChannel8(glue, eChannels[c], sChannels[c]);
          // The 8-bit formulas never leave 0..255 by themselves.
          if (want < 0 || want > 255 || gotChannels[c] != want) {
            ADD_FAILURE() << "e " << eChannels[c] << " s " << sChannels[c] << " got " << gotChannels[c] << " want "
                          << want;
            ++failures;
          }
        }
      }
    }
  }
}

// Fixed values around zero, quarter, half and full scale, plus a stride of 1031 from 0 (32 more
// values up to 31961): 52 values, so 2704 edge pairs per mode.
std::vector<int32_t> Edges16() {
  std::vector<int32_t> v = {0,     1,     2,     127,   128,   255,   256,   8191,  8192,  16382,
                            16383, 16384, 16385, 24576, 32511, 32512, 32640, 32766, 32767, 32768};
  for (int32_t x = 0; x <= 32768; x += 1031) v.push_back(x);
  return v;
}

TEST(BlendModes, SixteenBitPerChannelAgainstReference) {
  const std::vector<int32_t> edges = Edges16();
  std::mt19937 rng(1234);
  std::uniform_int_distribution<int32_t> any(0, 32768);
  for (int glue = 1; glue <= 62; ++glue) {
    if (!IsPerChannelMode(glue)) continue;
    SCOPED_TRACE(glue);
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int32_t e : edges)
      for (int32_t s : edges) pairs.push_back({e, s});
    for (int n = 0; n < 20000; ++n) pairs.push_back({any(rng), any(rng)});
    int failures = 0;
    for (const auto& [e, s] : pairs) {
      // The reference is raw, so it is clamped here to the range the production code holds results
      // to; for example, an or result of 65535 becomes 32768.
      const int64_t want = std::clamp<int64_t>(ReferenceChannel16(glue, e, s), 0, 32768);
      const int32_t got = Red16(glue, e, s);
      // The counter advances only on a mismatch. Every pair is still checked, but only the first
      // five are reported.
      if (got != want && ++failures <= 5)
        ADD_FAILURE() << "e " << e << " s " << s << " got " << got << " want " << want;
    }
  }
}

// Each channel is drawn uniformly from 0..top inclusive.
IntRgb RandomPixel(std::mt19937& rng, int32_t top) {
  std::uniform_int_distribution<int32_t> any(0, top);
  return {any(rng), any(rng), any(rng)};
}

// Cross-channel, luma and colour-model modes on random triples (plus the
// corners of the cube) against the reference.
TEST(BlendModes, PixelModesOnRandomTriples) {
  std::mt19937 rng(99);
  for (bool eightBit : {true, false}) {
    const int32_t top = eightBit ? 255 : 32768;
    std::vector<std::pair<IntRgb, IntRgb>> cases;
    // Black, full-scale white, the three primaries and mid grey, paired every way: 36 fixed cases.
    const IntRgb corners[] = {{0, 0, 0},   {top, top, top}, {top, 0, 0},
                              {0, top, 0}, {0, 0, top},     {top / 2, top / 2, top / 2}};
    for (const IntRgb& a : corners)
      for (const IntRgb& b : corners) cases.push_back({a, b});
    // One generator feeds both depths in turn, so the 16-bit triples depend on the 8-bit draws
    // made before them.
    for (int n = 0; n < 3000; ++n) cases.push_back({RandomPixel(rng, top), RandomPixel(rng, top)});
    for (int glue = 1; glue <= 62; ++glue) {
      if (IsPerChannelMode(glue)) continue;
      SCOPED_TRACE(testing::Message() << "glue " << glue << (eightBit ? " 8-bit" : " 16-bit"));
      int failures = 0;
      for (const auto& [e, s] : cases) {
        IntRgb want = ReferencePixel(glue, e, s, eightBit);
        // Colour-model and Lab conversions can leave the range, so the raw reference is clamped
        // per channel before the comparison.
        want = {std::clamp(want.r, 0, top), std::clamp(want.g, 0, top), std::clamp(want.b, 0, top)};
        const IntRgb got = eightBit ? Blend8(glue, e, s) : BlendPixel16(glue, e, s);
        if ((got.r != want.r || got.g != want.g || got.b != want.b) && ++failures <= 3) {
          ADD_FAILURE() << "e (" << e.r << "," << e.g << "," << e.b << ") s (" << s.r << "," << s.g << "," << s.b
                        << ") got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r << "," << want.g
                        << "," << want.b << ")";
        }
      }
    }
  }
}

// Whatever the mode and inputs (16-bit samples up to 65535), every result
// channel lies within 0..full scale.
TEST(BlendModes, ResultsStayWithinFullScale) {
  std::mt19937 rng(7);
  // Runs from 0 to 63 to include one glue outside the valid range at each end.
  for (int glue = 0; glue <= 63; ++glue) {
    SCOPED_TRACE(glue);
    for (int n = 0; n < 4000; ++n) {
      const IntRgb e8 = RandomPixel(rng, 255), s8 = RandomPixel(rng, 255);
      const IntRgb r8 = Blend8(glue, e8, s8);
      for (int32_t c : {r8.r, r8.g, r8.b}) ASSERT_TRUE(c >= 0 && c <= 255) << c;
      // Only the source goes up to 65535, which exercises the 16-bit read clamp; the effect stays
      // within 0..32768.
      const IntRgb e16 = RandomPixel(rng, 32768), s16 = RandomPixel(rng, 65535);
      const IntRgb r16 = BlendPixel16(glue, e16, s16);
      for (int32_t c : {r16.r, r16.g, r16.b}) ASSERT_TRUE(c >= 0 && c <= 32768) << c;
    }
  }
}

TEST(BlendModes, FrontalOverWhiteKeepsTheEffect) {
  // The white source's bump is 0: the effect's hue, saturation and lightness.
  for (const IntRgb& e : {IntRgb{200, 40, 90}, IntRgb{10, 120, 250}}) {
    const IntRgb got = Blend8(53, e, {255, 255, 255});
    // A tolerance of one step allows for the float round trip and the truncation in the conversion
    // back to integers.
    EXPECT_NEAR(got.r, e.r, 1);
    EXPECT_NEAR(got.g, e.g, 1);
    EXPECT_NEAR(got.b, e.b, 1);
  }
}

TEST(BlendModes, WaxAndWaneLeaveSourceUnderBlackAndWhite) {
  for (int glue : {46, 47}) {
    // The reference weight is saturation times Bump(lightness). Black has lightness 0 and white
    // has lightness 1, and Bump is 0 at both, so the weight is 0 and the source stays.
    ExpectRgb(Blend8(glue, {0, 0, 0}, {10, 20, 30}), {10, 20, 30});
    ExpectRgb(Blend8(glue, {255, 255, 255}, {10, 20, 30}), {10, 20, 30});
  }
}

TEST(BlendModes, LightnessBumpAndDextrous) {
  EXPECT_FLOAT_EQ(LightnessBump(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(LightnessBump(1.0f), 0.0f);
  EXPECT_FLOAT_EQ(LightnessBump(0.5f), 1.0f);
  // Traced through the reference Dex: with a equal to b, 1 - 0.4 x 0.5 / 0.4 = 0.5; with both 0,
  // the a > 0 guard gives 1; with a < b, 0.2 x 0.5 / 0.8 = 0.125.
  EXPECT_FLOAT_EQ(BlendDextrous(0.4f, 0.4f), 0.5f);
  EXPECT_FLOAT_EQ(BlendDextrous(0.0f, 0.0f), 1.0f);
  EXPECT_FLOAT_EQ(BlendDextrous(0.2f, 0.8f), 0.125f);
}

}  // namespace
