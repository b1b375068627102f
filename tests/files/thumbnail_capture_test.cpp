// The 32-bit module's capture of the host's output into its 88 x 88 array:
// the centred square's levels propagated from its whole level 0, then the
// square resampled by ResampleImageRect at the image copy's bias, also when
// it is already 88 wide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "files/preset_thumbnail.h"
#include "image/image_operations.h"
#include "image/image_sampling.h"
#include "image/mip_levels.h"
#include "image/pixel_accessors.h"
#include "sdk/module_variant.h"
#include "sdk/rect16.h"
#include "tests/support/test_records.h"

namespace {

// Returns 0 without doing anything, so the capture does not wait on a host to advance its state.
OSErr QB_HOSTCALL AdvanceNothing() { return 0; }

// Plane 0 ramps across x, from 0 at x = 0 to 255 at x = 330. Plane 1 is y x 3 wrapped to a byte.
// Plane 2 is a sine ripple between 0 and 255 that changes from pixel to pixel, which is what
// resampling softens.
int32_t HostSample(int32_t x, int32_t y, int32_t plane) {
  if (plane == 0) return x * 255 / 330;
  if (plane == 1) return (y * 3) & 255;
  return int32_t(127.5 + 127.5 * std::sin(x * 0.37 + y * 0.23));
}

// Owns one RGBA buffer with no border; copying is deleted so FreeImageBuffer runs only once for
// each buffer.
struct Image {
  ImageBuffer buffer{};
  Image(PluginGlobals* globals, int32_t side) {
    AttachImageBuffer(&buffer, globals, &globals->workBlock->kernelTables);
    CreateImageBufferNoBorder(&buffer, side, side, Rgba8, WrapModeClamp);
  }
  ~Image() { FreeImageBuffer(&buffer); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
};

class SmallCapture : public ::testing::Test, protected TestRecords {
 protected:
  // The capture runs as the 32-bit module, and TearDown restores the 64-bit variant so later tests
  // are not affected.
  void SetUp() override {
    SetModuleVariant(ModuleVariant32);
    record.advanceState = AdvanceNothing;
  }
  void TearDown() override { SetModuleVariant(ModuleVariant64); }

  // Fills packed three-byte RGB rows, with a row width of width x 3 bytes, and points the record's
  // output rectangle at the origin.
  void SetHostOutput(int32_t width, int32_t height) {
    output.assign(size_t(width) * height * 3, 0);
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x)
        for (int32_t p = 0; p < 3; ++p) output[(size_t(y) * width + x) * 3 + p] = uint8_t(HostSample(x, y, p));
    SetRect16(&record.outRect, 0, 0, width, height);
    record.outData = output.data();
    record.outRowBytes = width * 3;
    record.planes = 3;
    record.imageMode = plugInModeRGBColor;
    record.depth = 8;
  }

  std::vector<uint8_t> output;
};

TEST_F(SmallCapture, ResamplesTheCentredSquare) {
  struct Case {
    int32_t width, height, left, top;
  };
  // The square is centred on the longer side. For 320 x 200 it is 200 wide at left (320 - 200) / 2
  // = 60, and for 50 x 70 it is 50 high at top (70 - 50) / 2 = 10.
  for (const Case& c : {Case{88, 88, 0, 0}, Case{320, 200, 60, 0}, Case{320, 320, 0, 0}, Case{50, 70, 0, 10}}) {
    SetHostOutput(c.width, c.height);
    CaptureThumbnail(&globals);
    const int32_t side = std::min(c.width, c.height);
    Image square(&globals, side), expected(&globals, kSmallThumbnailSide);
    for (int32_t y = 0; y < side; ++y)
      for (int32_t x = 0; x < side; ++x)
        SetPixelRgba8(x, y, &square.buffer, 0, HostSample(c.left + x, c.top + y, 0),
                      HostSample(c.left + x, c.top + y, 1), HostSample(c.left + x, c.top + y, 2), 255);
    // The levels are built before resampling, just as the capture does.
    RebuildAllMipLevels(&square.buffer);
    Rect from, to;
    LevelRect(&square.buffer, 0, &from);
    LevelRect(&expected.buffer, 0, &to);
    ResampleImageRect(&square.buffer, &expected.buffer, from, to, 0.5f);
    const SmallThumbnail* small = GetSmallThumbnail();
    int32_t copied = 0;
    for (int32_t y = 0; y < kSmallThumbnailSide; ++y)
      for (int32_t x = 0; x < kSmallThumbnailSide; ++x) {
        int32_t p[4];
        GetPixelRgba8(x, y, &expected.buffer, 0, &p[0], &p[1], &p[2], &p[3]);
        const uint8_t* got = &small->rgb[(y * kSmallThumbnailSide + x) * 3];
        for (int k = 0; k < 3; ++k) ASSERT_EQ(got[k], p[k]) << c.width << "x" << c.height << " at " << x << "," << y;
        // Counts pixels whose blue value still equals the host's sample, to show how far the
        // ripple was changed.
        if (got[2] == HostSample(c.left + x, c.top + y, 2)) ++copied;
      }
    // An 88-wide square is resampled too, which softens the ripple.
    if (side == kSmallThumbnailSide) {
      EXPECT_LT(copied, kSmallThumbnailSide * kSmallThumbnailSide / 2);
    }
  }
}

// Both modules build the same levels for the square; the 32-bit one does it
// as a dirty rectangle from level 0 to the last level, which leaves state 3.
TEST_F(SmallCapture, TheSquaresLevelsArePropagatedFromLevelZero) {
  // A 128 x 128 globals thumbnail is created for StoreCapturedSquare to work with, and it is freed
  // at the end of the test.
  AttachImageBuffer(&globals.thumbnail, &globals, &globals.workBlock->kernelTables);
  ASSERT_TRUE(CreateImageBufferNoBorder(&globals.thumbnail, 128, 128, Rgba8, WrapModeClamp));
  for (const ModuleVariant variant : {ModuleVariant32, ModuleVariant64}) {
    SetModuleVariant(variant);
    // The sides 88 and 150 are tried with both module variants.
    for (int32_t side : {88, 150}) {
      Image square(&globals, side), reference(&globals, side);
      for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
          for (ImageBuffer* image : {&square.buffer, &reference.buffer})
            SetPixelRgba8(x, y, image, 0, HostSample(x, y, 0), HostSample(x, y, 1), HostSample(x, y, 2), 255);
      RebuildAllMipLevels(&reference.buffer);
      StoreCapturedSquare(&globals, &square.buffer);
      // The 32-bit variant leaves the dirty-propagated state and the 64-bit one the rebuilt state,
      // yet the loop below checks that their levels match.
      EXPECT_EQ(square.buffer.state, variant == ModuleVariant32 ? ImageStateDirtyPropagated : ImageStateLevelsRebuilt)
          << side;
      // Level 0 holds the same pixels in both buffers, so only levels 1 to lastLevel are compared.
      for (int32_t level = 1; level <= square.buffer.lastLevel; ++level)
        for (int32_t y = 0; y < square.buffer.levelHeight[level]; ++y)
          for (int32_t x = 0; x < square.buffer.levelWidth[level]; ++x) {
            int32_t got[4], expected[4];
            GetPixelRgba8(x, y, &square.buffer, level, &got[0], &got[1], &got[2], &got[3]);
            GetPixelRgba8(x, y, &reference.buffer, level, &expected[0], &expected[1], &expected[2], &expected[3]);
            ASSERT_EQ(std::vector<int32_t>(got, got + 4), std::vector<int32_t>(expected, expected + 4))
                << side << " at level " << level << " " << x << "," << y;
          }
    }
  }
  FreeImageBuffer(&globals.thumbnail);
}

}  // namespace
