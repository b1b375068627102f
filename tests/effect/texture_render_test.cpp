/*
 * Tests for row rendering. SetUpRender resets the row counters and builds the scalars and tables
 * from the parameter block. After that, RenderRow paints one row into the host output, and a seed
 * or setting change only takes effect after a new SetUpRender. RowHost wraps an 8-bit RGB host
 * with the effect defaults and returns each rendered row as bytes. The tests compare rows with
 * direct ComputeTextureColour calls, and check repeatability, preview scale and pans, missing
 * input, job dispatch and agreement across depths.
 */
#include <gtest/gtest.h>

#include <vector>

#include "effect/cell_texture.h"
#include "effect/texture_render.h"
#include "params/effect_defaults.h"
#include "render/texture_rows.h"
#include "tests/support/fake_render_host.h"

namespace {

// An 8-bit RGB host of the given size with the effect defaults, rendering
// into its output rows.
struct RowHost : FakeRenderHost {
  RowHost(int32_t w, int32_t h, int32_t target) {
    Set(3, 8, 3, w, h, target);
    WriteEffectDefaults(&block);
  }
  // Renders row `row` and returns its output bytes.
  std::vector<uint8_t> Row(int32_t row) {
    RenderRow(row);
    // A preview keeps every row, so the row index applies there; in a filter run the rendered row
    // is read from output row 0.
    const uint8_t* start = OutPixel<uint8_t>(0, block.slots[Slot::renderTarget] == 1 ? row : 0);
    return std::vector<uint8_t>(start, start + width * 3);
  }
};

TEST(TextureRender, SetUpResetsTheRowStateAndDerivesTheScalars) {
  RowHost host(12, 5, 0);
  // Leftover counter values must be cleared by SetUpRender.
  host.globals.rowCounter = 9;
  host.globals.progressDone = 4;
  host.SetUpRender();
  EXPECT_EQ(host.result, 0);
  EXPECT_EQ(host.globals.rowCounter, 0);
  EXPECT_EQ(host.globals.progressDone, 0);
  EXPECT_EQ(host.globals.progressTotal, 6);
  EXPECT_EQ(host.globals.rowsPending, 1);
  EXPECT_EQ(host.globals.maskWanted, 1);
  EXPECT_EQ(host.globals.textureScalars.cellRadius, 1.75f);
  EXPECT_EQ(host.globals.textureScalars.warpAmount, 0.25f);
  // The lattice keys start with the first source table entry, 1317.
  EXPECT_EQ(host.work->textureTables.latticeKeys[0], 1317);
}

TEST(TextureRender, RowPixelsAreTheTextureColourInNormalMode) {
  RowHost host(24, 3, 0);
  host.block.slots[Slot::complexity] = 80;
  host.SetUpRender();
  const std::vector<uint8_t> row = host.Row(2);
  const TextureLayering layering = ComputeTextureLayering(ReadTextureSettings(host.block));
  // Fresh caches are marked empty, so the direct computation starts from the same state as a new
  // row.
  CellSortCache caches[3];
  for (CellSortCache& c : caches) MarkCellSortCacheEmpty(&c);
  const float m = static_cast<float>(25 * 0.001 * 1);  // zoom 50 gives scale 25
  for (int i = 0; i < 24; ++i) {
    // Pixel i of row 2 samples (i * 0.025, 2 * 0.025), and each channel is truncated from c * 255.
    const UnitRgba c = ComputeTextureColour(host.globals.textureScalars, host.work->textureTables, layering,
                                            static_cast<float>(i) * m, 2.0f * m, caches);
    EXPECT_EQ(row[i * 3 + 0], static_cast<int>(c.r * 255.0f)) << i;
    EXPECT_EQ(row[i * 3 + 1], static_cast<int>(c.g * 255.0f)) << i;
    EXPECT_EQ(row[i * 3 + 2], static_cast<int>(c.b * 255.0f)) << i;
  }
}

TEST(TextureRender, EqualSettingsAndSeedGiveAnEqualTexture) {
  RowHost a(40, 2, 0), b(40, 2, 0);
  for (RowHost* h : {&a, &b}) {
    h->block.slots[Slot::randomSeed] = 777;
    h->block.slots[Slot::complexity] = 100;
    h->block.slots[Slot::shape] = 4;
    h->block.slots[Slot::stripeKind] = 4;
    h->block.slots[Slot::merge] = 3;
  }
  a.SetUpRender();
  b.SetUpRender();
  // b renders another row in between: nothing of one row leaks into the next.
  b.Row(0);
  EXPECT_EQ(a.Row(1), b.Row(1));
  b.block.slots[Slot::randomSeed] = 778;
  // The new seed only reaches the tables through another SetUpRender, so row 1 must now differ.
  b.SetUpRender();
  EXPECT_NE(a.Row(1), b.Row(1));
}

TEST(TextureRender, PreviewShowsTheFullSizeScaleAndSmallPansMoveNothing) {
  RowHost full(32, 4, 1), reduced(16, 4, 1);
  full.SetUpRender();
  reduced.block.slots[Slot::previewReduction] = 2;
  reduced.SetUpRender();
  // Preview pixel (i, r) at reduction 2 shows full-size pixel (2i, 2r).
  const std::vector<uint8_t> big = full.Row(2);
  const std::vector<uint8_t> small = reduced.Row(1);
  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(small[i * 3 + c], big[2 * i * 3 + c]) << i;
  }
  reduced.block.slots[Slot::panX] = 1;  // smaller than the reduction
  // A pan of 1 is smaller than the reduction of 2, so the row must stay the same.
  EXPECT_EQ(reduced.Row(1), small);
  reduced.block.slots[Slot::panX] = 2;  // one preview pixel
  const std::vector<uint8_t> panned = reduced.Row(1);
  // A pan of 2 shifts the row by one preview pixel: panned[i] equals small[i + 1]; only red is
  // compared.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(panned[i * 3], small[(i + 1) * 3]) << i;
}

TEST(TextureRender, HueOfAWholeTurnChangesNothing) {
  RowHost a(20, 1, 0), b(20, 1, 0);
  a.block.slots[Slot::hue] = 0;
  b.block.slots[Slot::hue] = 100;
  a.SetUpRender();
  b.SetUpRender();
  const std::vector<uint8_t> ra = a.Row(0), rb = b.Row(0);
  // Hue 0 and hue 100 agree within 1 on every byte.
  for (size_t i = 0; i < ra.size(); ++i) EXPECT_NEAR(ra[i], rb[i], 1) << i;
}

TEST(TextureRender, AbsentHostPixelsFailTheRowWithOutOfMemory) {
  RowHost host(8, 1, 0);
  host.SetUpRender();
  host.record.inData = nullptr;
  host.Row(0);
  // Missing input pixels set result to -108 and leave the output all zero.
  EXPECT_EQ(host.result, -108);
  for (uint8_t v : host.out) EXPECT_EQ(v, 0);
}

TEST(TextureRender, OnlyTextureRowJobsRun) {
  RowHost host(8, 1, 0);
  host.SetUpRender();
  BandJob job{};
  job.code = -1000;
  job.owner = &host.globals;
  job.first = 0;
  job.last = 7;
  // Job code -1000 and a null job both paint nothing; only code 1 renders.
  RunTextureRowJob(&job);
  RunTextureRowJob(nullptr);
  for (uint8_t v : host.out) EXPECT_EQ(v, 0);
  job.code = 1;
  RunTextureRowJob(&job);
  int painted = 0;
  for (uint8_t v : host.out) painted += v != 0;
  EXPECT_GT(painted, 0);
}

TEST(TextureRender, AForeignZeroReductionDoesNotDivideByZero) {
  RowHost host(8, 2, 1);
  host.block.slots[Slot::previewReduction] = 0;
  host.block.slots[Slot::panX] = 5;
  host.SetUpRender();
  host.Row(1);
  // Reduction 0 with pan 5 must still finish the row with result 0.
  EXPECT_EQ(host.result, 0);
}

TEST(TextureRender, EveryPathAndTargetPaintsTheSameTexture) {
  // 16-bit and float outputs of one row agree with the 8-bit one within the
  // scales' rounding.
  RowHost eight(16, 1, 0);
  eight.SetUpRender();
  const std::vector<uint8_t> reference = eight.Row(0);

  FakeRenderHost deep;
  deep.Set(11, 16, 3, 16, 1, 0);
  WriteEffectDefaults(&deep.block);
  deep.SetUpRender();
  deep.RenderRow(0);
  FakeRenderHost floating;
  floating.Set(16, 32, 3, 16, 1, 0);
  WriteEffectDefaults(&floating.block);
  floating.SetUpRender();
  floating.RenderRow(0);
  for (int i = 0; i < 16 * 3; ++i) {
    // The 16-bit output divides by 32768, while the float output is already in units; each must be
    // within 1/200 of the 8-bit byte divided by 255.
    EXPECT_NEAR(reference[i] / 255.0, deep.OutPixel<uint16_t>(0, 0)[i] / 32768.0, 1.0 / 200) << i;
    EXPECT_NEAR(reference[i] / 255.0, floating.OutPixel<float>(0, 0)[i], 1.0 / 200) << i;
  }
}

}  // namespace
