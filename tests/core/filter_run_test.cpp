/*
 * Tests the per-row steps of a filter run on hand-built records: the buffer sizes planned for a
 * work area, the input, output and mask rectangles set for one row, how often the host's progress
 * and abort procedures are called, and several small helpers. Progress and abort go through the
 * recording callbacks below, which keep their calls in globals that each test clears before use.
 */
#include "render/row_step.h"
#include "render/run_buffers.h"

#include <gtest/gtest.h>

#include <vector>

#include "effect/effect_maths.h"
#include "effect/random_colours.h"
#include "effect/random_numbers.h"
#include "records/row_buffer.h"
#include "records/run_area.h"
#include "records/zoom_scale.h"
#include "sdk/host_calls.h"
#include "sdk/rect16.h"
#include "core_fixture.h"

namespace {
// Values passed to the progress procedure, in call order; abortCalls counts calls to the abort
// procedure and abortAnswer is what it returns.
std::vector<int32_t> progressCalls;
int abortCalls = 0;
bool abortAnswer = false;

void QB_HOSTCALL RecordProgress(int32_t done, int32_t) { progressCalls.push_back(done); }
Boolean QB_HOSTCALL AnswerAbort() {
  ++abortCalls;
  return abortAnswer;
}
}  // namespace

TEST(FilterRun, BufferSpaceFigures) {
  struct Case {
    int width, height, rowBuffer, bufferSpace;
  } cases[] = {{3000, 2000, 11184, 12296}, {100, 100, 2484, 3596}, {10, 5000, 10008, 11120}};
  for (const Case& c : cases) {
    CoreFixture f;
    f.SetFilterRect(0, 0, c.height, c.width);
    SetWorkArea(&f.globals, &f.record.filterRect, 1);
    ComputeBufferSizes(&f.globals);
    PlanBufferSpace(&f.globals);
    EXPECT_EQ(f.globals.rowBufferSize, c.rowBuffer) << c.width << "x" << c.height;
    EXPECT_EQ(f.record.bufferSpace, c.bufferSpace) << c.width << "x" << c.height;
  }
}

TEST(FilterRun, StripRectsOfARow) {
  CoreFixture f;
  f.SetFilterRect(10, 20, 60, 120);
  f.globals.rowCounter = 7;
  // Row 7 of a filter rectangle whose top is 10 maps to input rows 17..18, bottom exclusive,
  // across the full width 20..120.
  SetStripRects(&f.globals);
  EXPECT_EQ(f.record.inRect.top, 17);
  EXPECT_EQ(f.record.inRect.bottom, 18);
  EXPECT_EQ(f.record.outRect.left, 20);
  EXPECT_EQ(f.record.outRect.right, 120);
  // With three planes the highest input plane is 2; the input rate 0x10000 is a scale of 1 in
  // 16.16 fixed point.
  EXPECT_EQ(f.record.inHiPlane, 2);
  EXPECT_EQ(f.record.inputRate, 0x10000);
  EXPECT_EQ(f.record.inputPadding, -1);
  // inFirstRow and inLastRow are inclusive and relative to the filter top.
  EXPECT_EQ(f.globals.inFirstRow, 7);
  EXPECT_EQ(f.globals.inLastRow, 7);
  // No host mask: the mask rectangle is empty at the filter origin.
  EXPECT_EQ(f.record.maskRect.top, 10);
  EXPECT_EQ(f.record.maskRect.bottom, 10);
}

TEST(FilterRun, MaskRectCoversTwoRowsAboveAndOneBelowClipped) {
  struct Case {
    int row, top, bottom;
  } cases[] = {{7, 15, 19}, {0, 10, 12}, {1, 10, 13}, {49, 57, 60}};
  for (const Case& c : cases) {
    CoreFixture f;
    f.SetFilterRect(10, 20, 60, 120);
    f.record.haveMask = 1;
    f.globals.maskWanted = 1;
    f.globals.rowCounter = c.row;
    SetStripRects(&f.globals);
    EXPECT_EQ(f.record.maskRect.top, c.top) << "row " << c.row;
    EXPECT_EQ(f.record.maskRect.bottom, c.bottom) << "row " << c.row;
    EXPECT_EQ(f.globals.maskFirstRow, c.top - 10);
    // maskLastRow is inclusive, hence the minus one.
    EXPECT_EQ(f.globals.maskLastRow, c.bottom - 10 - 1);
  }
}

TEST(FilterRun, OffscreenTargetMovesMaskBySavedOrigin) {
  CoreFixture f;
  f.SetFilterRect(0, 0, 50, 100);
  f.globals.savedFilterRect = Rect{30, 40, 80, 140};
  f.record.haveMask = 1;
  f.globals.maskWanted = 1;
  f.globals.rowCounter = 10;
  // With render target 2 the mask is placed from the saved filter rectangle's origin, so row 10
  // gives mask top 8 + 30 and left 0 + 40.
  f.block.slots[Slot::renderTarget] = 2;
  SetStripRects(&f.globals);
  EXPECT_EQ(f.record.maskRect.top, 8 + 30);
  EXPECT_EQ(f.record.maskRect.left, 0 + 40);
}

TEST(FilterRun, ProgressTellsRowZeroEvery32ndCallAndJumps) {
  CoreFixture f;
  f.record.progressProc = RecordProgress;
  progressCalls.clear();
  // Seventy calls for rows 0..69 report only 0, 32 and 64.
  for (int row = 0; row < 70; ++row) ReportProgress(&f.globals, row, 70, 0);
  EXPECT_EQ(progressCalls, (std::vector<int32_t>{0, 32, 64}));

  progressCalls.clear();
  ReportProgress(&f.globals, 100, 200, 0);  // a jump of five or more
  EXPECT_EQ(progressCalls, (std::vector<int32_t>{100}));
}

TEST(FilterRun, ProgressWithoutProcIsQuietAndPreviewReportsNothing) {
  CoreFixture f;
  for (int row = 0; row < 40; ++row) ReportProgress(&f.globals, row, 40, 0);  // no proc: no call, no crash
  f.record.progressProc = RecordProgress;
  // Render target 1 is the preview, where nothing is reported, not even row 0.
  f.block.slots[Slot::renderTarget] = 1;
  progressCalls.clear();
  ReportProgress(&f.globals, 0, 40, 0);
  EXPECT_TRUE(progressCalls.empty());
}

TEST(FilterRun, AbortAskedEvery32ndTestNeverInPreview) {
  CoreFixture f;
  f.record.abortProc = AnswerAbort;
  abortCalls = 0;
  abortAnswer = true;
  int trueAnswers = 0;
  // TestAbort gives the host's answer only on the calls where it asks, so 64 tests ask twice and
  // both give true.
  for (int i = 0; i < 64; ++i) trueAnswers += TestAbort(&f.globals);
  EXPECT_EQ(abortCalls, 2);
  EXPECT_EQ(trueAnswers, 2);

  f.block.slots[Slot::renderTarget] = 1;
  // In the preview no test asks the host, so the count stays at 2.
  for (int i = 0; i < 64; ++i) EXPECT_FALSE(TestAbort(&f.globals));
  EXPECT_EQ(abortCalls, 2);

  f.block.slots[Slot::renderTarget] = 0;
  f.record.abortProc = nullptr;  // no abort procedure: nothing asks us to stop
  for (int i = 0; i < 64; ++i) EXPECT_FALSE(TestAbort(&f.globals));
}

TEST(FilterRun, EmptyWorkAreaRendersNoRow) {
  CoreFixture f;
  // Top equals bottom at 5: a work area with no rows.
  f.SetFilterRect(5, 5, 5, 50);
  SetWorkArea(&f.globals, &f.record.filterRect, 1);
  f.globals.rowsPending = 1;
  RenderNextRow(&f.globals);
  // RenderNextRow clears the pending flag without rendering a row, so progress stays 0.
  EXPECT_EQ(f.globals.rowsPending, 0);
  EXPECT_EQ(f.globals.progressDone, 0);
}

TEST(CoreUtils, ZoomScaleTable) {
  struct Case {
    int zoom, scale;
  } cases[] = {{0, 200}, {33, 50}, {50, 25}, {100, 3}};
  // Zoom 0 gives scale 200 and zoom 100 gives 3, falling in between.
  for (const Case& c : cases) EXPECT_EQ(ZoomScaleFromZoom(c.zoom), c.scale) << c.zoom;
}

TEST(CoreUtils, SelectionMaskValue) {
  CoreFixture f;
  // Work area columns 0..9 and rows 0..4, bounds inclusive.
  f.globals.lastColumn = 9;
  f.globals.firstRow = 0;
  f.globals.lastRow = 4;
  // No host mask: full weight inside the work area, none outside.
  EXPECT_EQ(GetSelectionMaskValue(0, 0, &f.globals), 255);
  EXPECT_EQ(GetSelectionMaskValue(9, 4, &f.globals), 255);
  EXPECT_EQ(GetSelectionMaskValue(10, 0, &f.globals), 0);
  EXPECT_EQ(GetSelectionMaskValue(-1, 0, &f.globals), 0);
  EXPECT_EQ(GetSelectionMaskValue(0, 5, &f.globals), 0);

  uint8_t mask[2][10] = {};
  mask[1][3] = 77;
  f.record.haveMask = 1;
  f.record.maskData = mask;
  f.record.maskRowBytes = 10;
  f.globals.maskFirstRow = 2;
  f.globals.maskLastRow = 3;
  // Row 3 minus maskFirstRow 2 is mask row 1, so column 3 reads mask[1][3].
  EXPECT_EQ(GetSelectionMaskValue(3, 3, &f.globals), 77);
  EXPECT_EQ(GetSelectionMaskValue(3, 1, &f.globals), 0);  // outside the mask rows
}

// Weight 0 gives the plain random colour, channels of 0x8000 and more
// included; weight 256 gives its grey.
TEST(CoreUtils, RandomDesaturatedColourKeepsUnsignedChannels) {
  bool sawHighChannel = false;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    int16_t plain[3], desaturated[3], grey[3];
    // Each colour is drawn after the same reseed, so all three come from the same random numbers.
    SeedRandom(seed);
    RandomColour16(plain);
    SeedRandom(seed);
    RandomDesaturatedColour16(desaturated, 0);
    SeedRandom(seed);
    RandomDesaturatedColour16(grey, 256);
    int32_t channel[3];
    for (int i = 0; i < 3; ++i) {
      channel[i] = uint16_t(plain[i]);
      sawHighChannel = sawHighChannel || channel[i] >= 0x8000;
      EXPECT_EQ(uint16_t(desaturated[i]), uint16_t(plain[i])) << "seed " << seed << " channel " << i;
    }
    // Grey weights 77, 150 and 28 sum to 255 over 256, on channels read as unsigned 16-bit values.
    const int32_t expectedGrey = (77 * channel[0] + 150 * channel[1] + 28 * channel[2]) / 256;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(uint16_t(grey[i]), expectedGrey) << "seed " << seed;
  }
  // At least one of the 20 seeds gives a channel of 0x8000 or more, so the unsigned reading is
  // exercised.
  EXPECT_TRUE(sawHighChannel);
}

TEST(CoreUtils, SmallFacilities) {
  EXPECT_EQ(ColourBucket(-10), 0);
  EXPECT_EQ(ColourBucket(13), 1);
  EXPECT_EQ(ColourBucket(100), 3);
  EXPECT_EQ(SquareScale(10), 11);
  Rect r{0, 0, 10, 20};
  // Packs a point with h in the high 16 bits and v in the low 16.
  auto pack = [](int h, int v) { return static_cast<int32_t>((static_cast<uint32_t>(h) << 16) | (v & 0xFFFF)); };
  // The rectangle's centre is h 10, v 5: a point to its right gives 90, one to its left 270, the
  // centre itself 0.
  EXPECT_EQ(DirectionFromCentre(&r, pack(15, 5)), 90);
  EXPECT_EQ(DirectionFromCentre(&r, pack(5, 5)), 270);
  EXPECT_EQ(DirectionFromCentre(&r, pack(10, 5)), 0);
  int32_t start, step;
  // For 3 and 8 the walk starts at the last of eight rows and steps backward.
  AlternatingRowWalk(3, 8, &start, &step);
  EXPECT_EQ(start, 7);
  EXPECT_EQ(step, -1);
}
