// The two modules' resampling rules, chosen by the module variant: the level
// that a width ratio picks, the edge modes, the trilinear read and the bytes
// that ResampleImageRect writes for each source pixel type.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "image/image_operations.h"
#include "image/image_sampling.h"
#include "image/image_sampling_kit.h"
#include "image/mip_levels.h"
#include "image_test_support.h"
#include "sdk/module_variant.h"

namespace {

class ResampleVariant : public ::testing::Test {
 protected:
  // SetModuleVariant takes no buffer, so the chosen variant outlives the test. TearDown puts the
  // 64-bit variant back so that later tests start from it.
  void TearDown() override { SetModuleVariant(ModuleVariant64); }
};

// FNV-1a over the packed words of level 0.
uint32_t HashLevel0(const ImageBuffer* b) {
  // Bytes are hashed row by row, low byte of each word first, so a change to any byte of level 0
  // changes the result.
  uint32_t h = 2166136261u;
  for (int32_t y = 0; y < b->levelHeight[0]; ++y)
    for (int32_t x = 0; x < b->levelWidth[0]; ++x) {
      PackedRgba8 word;
      GetPixelRgba8Word(x, y, b, 0, &word);
      for (int i = 0; i < 4; ++i) h = (h ^ ((word >> (8 * i)) & 255u)) * 16777619u;
    }
  return h;
}

// A rendered-looking 320 x 320 picture: smooth ramps and a finer ripple.
void FillCapture(ImageBuffer* b) {
  // Red ramps from 0 to 255 across and green from 0 to 255 down. Blue is a ripple in 0..255 from
  // the sine, and alpha is 255. Rgba16 scales by 128 (at most 32640) with alpha 32768, and
  // RgbaFloat divides by 255.
  for (int32_t y = 0; y < 320; ++y)
    for (int32_t x = 0; x < 320; ++x) {
      const int32_t ripple = int32_t(127.5 + 127.5 * std::sin(x * 0.21 + y * 0.13));
      const int32_t c[4] = {x * 255 / 319, y * 255 / 319, ripple, 255};
      if (b->pixelType == Rgba8) SetPixelRgba8(x, y, b, 0, c[0], c[1], c[2], c[3]);
      if (b->pixelType == Rgba16) SetPixelRgba16(x, y, b, 0, c[0] * 128, c[1] * 128, c[2] * 128, 32768);
      if (b->pixelType == RgbaFloat) SetPixelRgbaFloat(x, y, b, 0, c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f);
    }
  // The resample reads levels above 0, so they must be rebuilt after level 0 is filled.
  RebuildAllMipLevels(b);
}

// Maps the whole of source level 0 onto the whole of destination level 0.
void ResampleWhole(const ImageBuffer* source, ImageBuffer* destination, float bias) {
  Rect from, to;
  LevelRect(source, 0, &from);
  LevelRect(destination, 0, &to);
  ResampleImageRect(source, destination, from, to, bias);
}

TEST_F(ResampleVariant, ReadLevelOfEachModule) {
  struct Case {
    int32_t sourceWidth, destinationWidth;
    float bias;
    int32_t lastLevel;
    float level;  // in both modules
  };
  // The expected level is log2(source / destination) minus the bias, kept between 0 and lastLevel.
  // For example, 1024 / 128 gives 3 - 0.5 = 2.5, and 30000 / 1 is far past 3 and gives 3. 100 /
  // 128 is below 0 and gives 0, and a zero width in either slot also gives 0.
  const Case cases[] = {
      {100, 128, 0.5f, 7, 0.0f},    // an enlargement reads level 0
      {88, 88, 0.0f, 7, 0.0f},      // a ratio of 1 too
      {256, 128, 0.0f, 8, 1.0f},    // powers of two are exact
      {512, 128, 0.0f, 9, 2.0f},    //
      {1024, 128, 0.5f, 10, 2.5f},  //
      {30000, 1, 0.5f, 3, 3.0f},    // at most the last level
      {100, 0, 0.5f, 7, 0.0f},      // no destination width
      {0, 128, 0.5f, 7, 0.0f},      // no source width
  };
  for (const Case& c : cases)
    for (ModuleVariant variant : {ModuleVariant64, ModuleVariant32}) {
      SetModuleVariant(variant);
      EXPECT_EQ(ResampleReadLevel(c.sourceWidth, c.destinationWidth, c.bias, c.lastLevel), c.level)
          << c.sourceWidth << " -> " << c.destinationWidth << " variant " << variant;
    }
  // The 32-bit module's capture of a 320-wide square into its 88 x 88 array.
  SetModuleVariant(ModuleVariant64);
  // 320 / 88 is about 3.636, whose exact log2 of 1.8625, less the bias 0.5, gives 1.3625.
  EXPECT_NEAR(ResampleReadLevel(320, 88, 0.5f, 8), 1.3625f, 1e-4f);
  SetModuleVariant(ModuleVariant32);
  // The 32-bit module lands at 1.3777, and the next assertion pins that value to the FastLog2
  // expression exactly.
  EXPECT_NEAR(ResampleReadLevel(320, 88, 0.5f, 8), 1.3777f, 1e-4f);
  EXPECT_EQ(ResampleReadLevel(320, 88, 0.5f, 8), FastLog2(320.0f / 88.0f) - 0.5f);
}

TEST_F(ResampleVariant, EdgeModesOfThe32BitModule) {
  TestImage clamp, wrapXY, wrapX, noLevels;
  ASSERT_TRUE(MakeImage(&clamp, 4, 4, Rgba8, WrapModeClamp));
  ASSERT_TRUE(MakeImage(&wrapXY, 4, 4, Rgba8, WrapModeXY));
  ASSERT_TRUE(MakeImage(&wrapX, 4, 4, Rgba8, WrapModeX));
  ASSERT_TRUE(MakeImage(&noLevels, 4, 4, Rgba8, WrapModeNoLevels));
  struct Case {
    const char* name;
    int32_t mode;
    const ImageBuffer* buffer;
    float u, v;
    int32_t transparent;
    float outU, outV;
  };
  // These rows run under the 32-bit module. Mode 1 leaves an outside v = 1 alone but reports it,
  // and mode 3 clamps into 0..1. Mode 4 wraps both axes on a WrapModeXY buffer, wraps u and clamps
  // v on WrapModeX, and changes nothing on clamp or no-levels buffers. Modes 6 and 7 leave the
  // coordinates as they are.
  const Case cases[] = {
      {"transparent", 1, &clamp.buffer, 0.5f, 1.0f, 1, 0.5f, 1.0f},
      {"clamp", 3, &clamp.buffer, -0.5f, 1.5f, 0, 0.0f, 1.0f},
      {"wrap in XY", 4, &wrapXY.buffer, -0.25f, 1.25f, 0, 0.75f, 0.25f},
      {"wrap in X", 4, &wrapX.buffer, -0.25f, 1.25f, 0, 0.75f, 1.0f},
      {"wrap in clamp", 4, &clamp.buffer, -0.25f, 1.25f, 0, -0.25f, 1.25f},
      {"wrap without levels", 4, &noLevels.buffer, -0.25f, 1.25f, 0, -0.25f, 1.25f},
      {"brick mirror", 5, &clamp.buffer, 0.1f, 1.25f, 0, 0.4f, 0.75f},
      {"no mode 6", 6, &clamp.buffer, 2.5f, -0.25f, 0, 2.5f, -0.25f},
      {"no mode 7", 7, &clamp.buffer, 0.1f, 1.25f, 0, 0.1f, 1.25f},
      {"inside", 4, &wrapXY.buffer, 1.0f, 0.5f, 0, 1.0f, 0.5f},
  };
  SetModuleVariant(ModuleVariant32);
  for (const Case& c : cases) {
    float u = c.u, v = c.v, level = 0.0f;
    EXPECT_EQ(ApplyEdgeMode(&u, &v, &level, c.mode, c.buffer), c.transparent) << c.name;
    EXPECT_FLOAT_EQ(u, c.outU) << c.name;
    EXPECT_FLOAT_EQ(v, c.outV) << c.name;
    // None of these modes may touch the level.
    EXPECT_EQ(level, 0.0f) << c.name;
  }
  float u = 1.5f, v = 0.5f, level = 1.0f;  // clamp and blur: half way outside, half way to the last level
  EXPECT_EQ(ApplyEdgeMode(&u, &v, &level, 2, &clamp.buffer), 0);
  EXPECT_FLOAT_EQ(u, 1.0f);
  // A 4 x 4 image's last level is 2, and u = 1.5 lies half a unit outside, so the level moves half
  // way from 1 to 2.
  EXPECT_FLOAT_EQ(level, 1.0f + (2.0f - 1.0f) * 0.5f);
  // The 64-bit module's modes 5 and 7 stay its own.
  SetModuleVariant(ModuleVariant64);
  u = 0.1f, v = 1.25f;
  ApplyEdgeMode(&u, &v, &level, 5, &clamp.buffer);
  // Under the 64-bit module, mode 5 gives v = 0.25 where the 32-bit module gave 0.75.
  EXPECT_FLOAT_EQ(v, 0.25f);
  u = 0.1f, v = 1.25f;
  ApplyEdgeMode(&u, &v, &level, 7, &clamp.buffer);
  // Mode 7 moves u to 0.4 here, where the 32-bit module left it at 0.1.
  EXPECT_FLOAT_EQ(u, 0.4f);
}

TEST_F(ResampleVariant, TheTrilinearReadOfThe32BitModuleHasNoGrey8) {
  TestImage grey, wide;
  ASSERT_TRUE(MakeImage(&grey, 16, 16, Grey8));
  ASSERT_TRUE(MakeImage(&wide, 16, 16, Rgba16));
  FillLevelGrey8(&grey.buffer, 0, 77);
  FillChannels(&wide.buffer, 0, 30000, 129, 0, 32768);
  RebuildAllMipLevels(&grey.buffer);
  RebuildAllMipLevels(&wide.buffer);
  float c[4];
  // In the 64-bit module a Grey8 level reads back its grey in the first channel, with alpha 255.
  SampleTrilinear(&grey.buffer, 0, 0.5f, 0.4f, 0.6f, &c[0], &c[1], &c[2], &c[3]);
  EXPECT_EQ(c[0], 77.0f);
  EXPECT_EQ(c[3], 255.0f);
  SetModuleVariant(ModuleVariant32);
  SampleTrilinear(&grey.buffer, 0, 0.5f, 0.4f, 0.6f, &c[0], &c[1], &c[2], &c[3]);
  // The 32-bit module gives zeros for Grey8.
  EXPECT_EQ(c[0], 0.0f);
  EXPECT_EQ(c[3], 0.0f);
  SampleTrilinear(&wide.buffer, 1, 0.5f, 0.4f, 0.6f, &c[0], &c[1], &c[2], &c[3]);  // unscaled
  // The 16-bit channels come back at their stored scale, not mapped to bytes or units.
  EXPECT_EQ(c[0], 30000.0f);
  EXPECT_EQ(c[1], 129.0f);
  EXPECT_EQ(c[3], 32768.0f);
}

// A flat source reads back its value (its level 1 holds it limited to 32768
// for Rgba16, to 0 and up for RgbaFloat), so each row pins one value's byte.
TEST_F(ResampleVariant, BytesOfEachSourceType) {
  struct Case {
    int32_t type;
    float value;
    int32_t byte64, byte32;
  };
  // The 64-bit bytes in this table equal value * 255 / 32768 truncated for Rgba16 (16384 gives
  // 127) and value * 255 truncated for RgbaFloat (0.3 gives 76). The 32-bit Rgba16 bytes are
  // (value + 1) >> 7 capped at 255, so 16384 gives 128 and 126 gives 0.
  const Case cases[] = {
      {Rgba16, 32768, 255, 255},
      {Rgba16, 32767, 254, 255},  // (v + 1) >> 7 is 256: at most 255
      {Rgba16, 40000, 255, 255},  // above the host's scale: clamped first
      {Rgba16, 32639, 253, 255},
      {Rgba16, 32638, 253, 254},
      {Rgba16, 16384, 127, 128},
      {Rgba16, 128, 0, 1},
      {Rgba16, 127, 0, 1},
      {Rgba16, 126, 0, 0},
      {Rgba16, 0, 0, 0},
      {RgbaFloat, 0.5f, 127, 127},
      {RgbaFloat, 0.3f, 76, 76},
      {RgbaFloat, 0.999f, 254, 254},
      {RgbaFloat, 1.01f, 255, 255},
      {RgbaFloat, 7.5f, 255, 255},
      {RgbaFloat, -0.25f, 0, 0},
      {RgbaFloat, NAN, 0, 0},
      {Rgba8, 0, 0, 0},
      {Rgba8, 1, 1, 1},
      {Rgba8, 128, 128, 128},
      {Rgba8, 255, 255, 255},
  };
  for (const Case& c : cases) {
    TestImage source, destination;
    ASSERT_TRUE(MakeImage(&source, 12, 12, c.type));  // reads level 0 and a little of level 1
    ASSERT_TRUE(MakeImage(&destination, 8, 8, Rgba8));
    int32_t bits;
    // For RgbaFloat the channel argument carries the float's bit pattern, copied with memcpy; the
    // other types take the value as an integer.
    std::memcpy(&bits, &c.value, 4);
    const int32_t channel = c.type == RgbaFloat ? bits : int32_t(c.value);
    // The source alpha is 0, yet every destination alpha must be 255.
    FillChannels(&source.buffer, 0, channel, channel, channel, 0);
    RebuildAllMipLevels(&source.buffer);
    for (ModuleVariant variant : {ModuleVariant64, ModuleVariant32}) {
      SetModuleVariant(variant);
      // The same destination is overwritten by each variant's run and checked pixel by pixel after
      // it.
      ResampleWhole(&source.buffer, &destination.buffer, 0.5f);
      const int32_t expected = variant == ModuleVariant32 ? c.byte32 : c.byte64;
      for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) {
          int32_t p[4];
          GetPixelRgba8(x, y, &destination.buffer, 0, &p[0], &p[1], &p[2], &p[3]);
          // ASSERT stops at the first wrong pixel instead of reporting all 64.
          ASSERT_EQ(p[0], expected) << "type " << c.type << " value " << c.value << " variant " << variant;
          ASSERT_EQ(p[2], expected);
          ASSERT_EQ(p[3], 255);
        }
    }
  }
}

// A 320 -> 88 capture as the 32-bit module makes it: the level from FastLog2,
// every byte the truncated unscaled read, clamped.
TEST_F(ResampleVariant, CaptureOfThe32BitModule) {
  for (int32_t type : {Rgba8, Rgba16, RgbaFloat}) {
    TestImage source, by64, by32;
    ASSERT_TRUE(MakeImage(&source, 320, 320, type));
    ASSERT_TRUE(MakeImage(&by64, 88, 88, Rgba8));
    ASSERT_TRUE(MakeImage(&by32, 88, 88, Rgba8));
    FillCapture(&source.buffer);
    ResampleWhole(&source.buffer, &by64.buffer, 0.5f);
    SetModuleVariant(ModuleVariant32);
    ResampleWhole(&source.buffer, &by32.buffer, 0.5f);
    SetModuleVariant(ModuleVariant64);
    // This is the level the 32-bit module uses for 320 -> 88 with bias 0.5, as
    // ReadLevelOfEachModule pins.
    const float level = FastLog2(320.0f / 88.0f) - 0.5f;
    int32_t differ = 0;
    for (int32_t i = 0; i < 88; ++i)
      for (int32_t j = 0; j < 88; ++j) {
        float u, v, c[4];
        // The u, v of the centre of destination pixel (j, i) in an 88 x 88 grid.
        PixelCentreToUnit(j, i, &u, &v, 88.0f, 88.0f);
        // The unscaled read at level - 1 gives the raw channel values that each expected byte is
        // made from.
        SampleTrilinear(&source.buffer, 1, level - 1.0f, u, v, &c[0], &c[1], &c[2], &c[3]);
        int32_t p[4], q[4];
        GetPixelRgba8(j, i, &by32.buffer, 0, &p[0], &p[1], &p[2], &p[3]);
        GetPixelRgba8(j, i, &by64.buffer, 0, &q[0], &q[1], &q[2], &q[3]);
        for (int k = 0; k < 3; ++k) {
          int32_t expected;
          if (type == Rgba16) {
            // Clamps to 0..32768, then applies (v + 1) >> 7 capped at 255, the same rule as the
            // Rgba16 rows of BytesOfEachSourceType.
            const float clamped = c[k] < 0.0f ? 0.0f : (c[k] > 32768.0f ? 32768.0f : c[k]);
            expected = std::min((int32_t(clamped) + 1) >> 7, 255);
          } else if (type == RgbaFloat) {
            expected = ConvertUnitToByte(c[k]);
          } else {
            // 8-bit reads truncate toward zero, then clamp into 0..255.
            expected = std::clamp(int32_t(c[k]), 0, 255);
          }
          ASSERT_EQ(p[k], expected) << "type " << type << " at " << j << "," << i << " channel " << k;
        }
        // Counts pixels where the 64-bit and 32-bit results differ in any colour channel. The
        // bound 88 * 88 / 10 is 774 of 7744 pixels, so the per-pixel check cannot pass with the
        // two rules agreeing.
        if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ++differ;
      }
    EXPECT_GT(differ, 88 * 88 / 10) << "type " << type;  // the two rules part often
  }
}

// The 64-bit module's resample, pinned before the 32-bit rules joined it.
TEST_F(ResampleVariant, The64BitModulesBytesStayAsTheyWere) {
  struct Case {
    int32_t type, side;
    float bias;
    uint32_t hash;
  };
  // Each hash pins the 64-bit bytes for one source type and side. Side 320 resamples at a ratio of
  // 1, and the 128 row uses a smaller bias.
  const Case cases[] = {
      {Rgba8, 88, 0.5f, 1064180335u}, {Rgba16, 88, 0.5f, 1834558018u}, {RgbaFloat, 88, 0.5f, 3163918377u},
      {Rgba8, 128, 0.2f, 710995398u}, {Rgba8, 320, 0.5f, 2663831204u},
  };
  for (const Case& c : cases) {
    TestImage source, destination;
    ASSERT_TRUE(MakeImage(&source, 320, 320, c.type));
    ASSERT_TRUE(MakeImage(&destination, c.side, c.side, Rgba8));
    FillCapture(&source.buffer);
    ResampleWhole(&source.buffer, &destination.buffer, c.bias);
    EXPECT_EQ(HashLevel0(&destination.buffer), c.hash) << "type " << c.type << " side " << c.side;
  }
}

}  // namespace
