// Preview tiles, the whole-image render and their agreement with the final run.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/selector_dispatch.h"
#include "records/plugin_records.h"
#include "render/preview_tiles.h"
#include "render/row_step.h"
#include "render/whole_image_render.h"
#include "core_fixture.h"
#include "host/host_session.h"
#include "image/image_buffer.h"
#include "image/pixel_accessors.h"
#include "sdk/rect16.h"
#include "tests/support/started_run.h"
#include "ui/preview_pixels.h"

namespace {
// Host procedures that do nothing and return 0, set on the record before the reduction is
// computed.
OSErr QB_HOSTCALL NoAdvance() { return 0; }
OSErr QB_HOSTCALL NoDisplay(const PSPixelMap*, const VRect*, int32_t, int32_t, void*) { return 0; }
}  // namespace

TEST(PreviewTiles, FitAndReductionFigures) {
  CoreFixture f;
  f.record.advanceState = NoAdvance;
  f.record.displayPixels = NoDisplay;
  f.record.samplingSupport = 1;
  Rect image{0, 0, 1000, 2000};
  Rect frame{0, 0, 300, 400};
  int32_t k = 0;
  // Image 2000 wide by 1000 tall in a frame 400 wide by 300 tall: the width needs 2000 / 400 = 5
  // and the height less, so 5 is used and the frame shrinks to the reduced image, 400 by 200.
  ComputePreviewReduction(&image, &frame, &k, &f.globals);
  EXPECT_EQ(k, 5);
  EXPECT_EQ(frame.right - frame.left, 400);
  EXPECT_EQ(frame.bottom - frame.top, 200);

  f.record.samplingSupport = 0;  // without sampling the tile is full size
  frame = Rect{0, 0, 300, 400};
  ComputePreviewReduction(&image, &frame, &k, &f.globals);
  EXPECT_EQ(k, 1);
  // The fit reduction is still kept in fitReduction though the tile uses 1.
  EXPECT_EQ(f.globals.fitReduction, 5);

  Rect small{0, 0, 50, 60};
  frame = Rect{0, 0, 300, 400};
  // An image 60 wide by 50 tall already fits, so there is no reduction and the frame narrows to
  // 60.
  ComputePreviewReduction(&small, &frame, &k, &f.globals);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(frame.right, 60);

  Rect empty{0, 0, 0, 0};  // an empty frame gives a reduction, not a division by zero
  ComputePreviewReduction(&image, &empty, &k, &f.globals);
  EXPECT_GE(k, 1);

  Rect control{10, 10, 310, 410};
  Rect fitted;
  // The 60 by 50 image is placed two pixels in from the control's corner: columns 12..72, down to
  // 62.
  FitPreviewFrame(&f.globals, &small, &control, &fitted);
  EXPECT_EQ(fitted.left, 12);
  EXPECT_EQ(fitted.right, 72);
  EXPECT_EQ(fitted.bottom, 62);
}

TEST(PreviewTiles, TileRequestAtReductionFive) {
  // Image 200 wide by 100 tall with a 40 by 20 fitted frame, tiled in the preview at reduction 5.
  StartedRun run(PatternImage(200, 100, 3), Rect{0, 0, 100, 200});
  run.globals->fittedFrame = Rect{0, 0, 20, 40};
  run.Block()->slots[Slot::renderTarget] = 1;
  RequestPreviewTile(run.globals, 5);
  EXPECT_EQ(run.result, noErr);
  // The input rate is the reduction in 16.16 fixed point, 5 * 0x10000, and the input tile takes
  // the fitted frame's size.
  EXPECT_EQ(run.session.record.inputRate, 0x50000);
  EXPECT_EQ(run.session.record.inRect.right - run.session.record.inRect.left, 40);
  EXPECT_EQ(run.session.record.inRect.bottom - run.session.record.inRect.top, 20);
  EXPECT_EQ(run.globals->workWidth, 40);
  // The reduction used is kept in its parameter slot.
  EXPECT_EQ(run.Block()->slots[Slot::previewReduction], 5);
}

namespace {
// Opens the preview as the dialog does: the dialog's frame fitted to the
// image, and the fit reduction.
int32_t FitDialogFrame(PluginGlobals* globals) {
  FilterRecord* record = globals->filterRecord;
  Rect frame;
  // The frame is read with no dialog, fitted to the filter rectangle into fittedFrame, and only
  // then used to compute the reduction, which starts at 1.
  GetPreviewFrameRect(nullptr, &frame);
  FitPreviewFrame(globals, &record->filterRect, &frame, &globals->fittedFrame);
  int32_t fit = 1;
  ComputePreviewReduction(&record->filterRect, &frame, &fit, globals);
  return fit;
}

// The pan at one end of its range: none, or all that does not fit the frame.
void PanToEnd(PluginGlobals* globals, int32_t reduction, bool farEnd) {
  ParameterBlock* block = globals->parameterBlock;
  // INT32_MAX asks for more pan than any image has; ClampPreviewPan cuts both slots back into
  // range for this reduction.
  block->slots[Slot::panX] = block->slots[Slot::panY] = farEnd ? INT32_MAX : 0;
  ClampPreviewPan(globals, reduction);
}
}  // namespace

// Images past 16383 pixels, up to the image buffer's 32767, wide and tall: at
// the fit reduction, between and at full size, with the pan at both ends, the
// host is asked for a tile inside the image, as large as the frame allows and
// reaching the image's edge at the far end; the output tile starts at the
// filter origin, the mask is the tile, or on "PSP8" the tile's size at the
// pan, and the render writes the tile.
TEST(PreviewTiles, WideAndTallImagesAtEveryZoomWithThePanAtBothEnds) {
  struct Size {
    int32_t width, height;
  };
  // A strip shorter than its fit reduction (30000 x 40 at 56) keeps one row.
  const Size sizes[] = {{20000, 64}, {30000, 64}, {32767, 64}, {30000, 40}, {128, 30000}, {128, 32767}, {40, 30000}};
  for (const auto& size : sizes) {
    const Rect image{0, 0, static_cast<int16_t>(size.height), static_cast<int16_t>(size.width)};
    StartedRun run(PatternImage(size.width, size.height, plugInModeRGBColor), image);
    ASSERT_NE(run.globals, nullptr);
    PluginGlobals* globals = run.globals;
    FilterRecord& record = run.session.record;
    run.Block()->slots[Slot::renderTarget] = 1;
    const int32_t fit = FitDialogFrame(globals);
    const Rect fitted = globals->fittedFrame;
    // Three reductions: the fit, half of it rounded up, and full size; for a fit of 1 all three
    // are 1.
    for (int32_t k : {fit, (fit + 1) / 2, 1}) {
      Rect reduced = image;
      // ScaleRect16 with 1 and k divides the image by k; the max then keeps at least one pixel
      // each way.
      ScaleRect16(&reduced, 1, k);
      SetRect16Size(&reduced, std::max(Rect16Width(&reduced), 1), std::max(Rect16Height(&reduced), 1));
      for (bool farEnd : {false, true}) {
        for (uint32_t host : {FourCharCode("8BIM"), FourCharCode("PSP8")}) {
          SCOPED_TRACE(::testing::Message()
                       << size.width << "x" << size.height << " k " << k << (farEnd ? " far" : " near")
                       << (host == FourCharCode("PSP8") ? " PSP8" : ""));
          // Both host signatures are tried; only "PSP8" moves the mask away from the tile.
          record.hostSig = host;
          PanToEnd(globals, k, farEnd);
          RequestPreviewTile(globals, k);
          ASSERT_EQ(run.result, noErr);
          const Rect in = record.inRect;
          ASSERT_LT(in.left, in.right);
          ASSERT_LT(in.top, in.bottom);
          EXPECT_GE(in.left, reduced.left);
          EXPECT_GE(in.top, reduced.top);
          EXPECT_LE(in.right, reduced.right);
          EXPECT_LE(in.bottom, reduced.bottom);
          // The tile is as large as the fitted frame or the reduced image, whichever is smaller,
          // each way.
          EXPECT_EQ(Rect16Width(&in), std::min(Rect16Width(&fitted), Rect16Width(&reduced)));
          EXPECT_EQ(Rect16Height(&in), std::min(Rect16Height(&fitted), Rect16Height(&reduced)));
          // At the far end the tile touches the reduced image's right and bottom edges; at the
          // near end it starts at its corner.
          if (farEnd) {
            EXPECT_EQ(in.right, reduced.right);
            EXPECT_EQ(in.bottom, reduced.bottom);
          } else {
            EXPECT_EQ(in.left, reduced.left);
            EXPECT_EQ(in.top, reduced.top);
          }
          // The output tile is at the filter origin with the input tile's size.
          EXPECT_EQ(record.outRect.left, image.left);
          EXPECT_EQ(record.outRect.top, image.top);
          EXPECT_EQ(Rect16Width(&record.outRect), Rect16Width(&in));
          EXPECT_EQ(Rect16Height(&record.outRect), Rect16Height(&in));
          Rect mask = in;
          // On "PSP8" with a reduction the mask sits at the pan divided by k with the tile's size;
          // otherwise it equals the input tile.
          if (host == FourCharCode("PSP8") && k > 1) {
            const ParameterBlock* block = run.Block();
            SetRect16(&mask, block->slots[Slot::panX] / k, block->slots[Slot::panY] / k,
                      block->slots[Slot::panX] / k + Rect16Width(&in),
                      block->slots[Slot::panY] / k + Rect16Height(&in));
          }
          EXPECT_TRUE(EqualRect16(&record.maskRect, &mask));
          EXPECT_EQ(globals->workWidth, Rect16Width(&in));
          EXPECT_EQ(globals->workHeight, Rect16Height(&in));
        }
        // Every row of the tile is rendered over a marked output tile.
        ASSERT_NE(record.outData, nullptr);
        auto* out = static_cast<uint8_t*>(record.outData);
        // Three bytes per pixel of RGB output; rows are outRowBytes apart, so any row padding is
        // left as it was.
        const int32_t rowBytes = Rect16Width(&record.outRect) * 3;
        for (int32_t y = 0; y < Rect16Height(&record.outRect); ++y)
          std::memset(out + y * record.outRowBytes, 0xA5, rowBytes);
        RunPreviewRender(globals);
        EXPECT_EQ(run.result, noErr);
        for (int32_t y = 0; y < Rect16Height(&record.outRect); ++y) {
          const uint8_t* row = out + y * record.outRowBytes;
          // Each row must have at least one byte that is no longer 0xA5.
          ASSERT_TRUE(std::any_of(row, row + rowBytes, [](uint8_t v) { return v != 0xA5; })) << "row " << y;
        }
      }
    }
  }
}

// At full size the tile panned to the far end of a wide image shows the final
// run's pixels of the image's last columns.
TEST(PreviewTiles, AWideImagePannedToItsEndShowsTheFinalRunThere) {
  for (int32_t width : {30000, 32767}) {
    SCOPED_TRACE(width);
    const HostImage image = PatternImage(width, 3, plugInModeRGBColor);
    HostSession final;
    // The reference is a final run of the whole image through a host session in process.
    OpenHostDocument(final, image, PluginEntryInProcess);
    ASSERT_EQ(RunFilter(final, false).result, noErr);

    StartedRun run(image, Rect{0, 0, 3, static_cast<int16_t>(width)});
    ASSERT_NE(run.globals, nullptr);
    run.Block()->slots[Slot::renderTarget] = 1;
    FitDialogFrame(run.globals);
    // At full size the pan goes to the far end, so the tile ends at the last column.
    PanToEnd(run.globals, 1, true);
    RequestPreviewTile(run.globals, 1);
    RunPreviewRender(run.globals);
    ASSERT_EQ(run.result, noErr);
    const FilterRecord& record = run.session.record;
    ASSERT_NE(record.outData, nullptr);
    const int32_t tileWidth = Rect16Width(&record.outRect);
    const int32_t panX = run.Block()->slots[Slot::panX];
    // The tile's last column is the image's last column.
    ASSERT_EQ(panX + tileWidth, width);
    const auto* out = static_cast<const uint8_t*>(record.outData);
    for (int32_t y = 0; y < 3; ++y) {
      // Tile columns 0, the middle and the last must match the final result at panX plus the
      // column.
      for (int32_t x : {0, tileWidth / 2, tileWidth - 1}) {
        for (int32_t c = 0; c < 3; ++c) {
          ASSERT_EQ(out[y * record.outRowBytes + x * 3 + c],
                    final.result.samples[PixelIndex(final.result, y, panX + x) + c])
              << "tile column " << x << " row " << y;
        }
      }
    }
  }
}

// A tile that a pan puts past the image's edge is clipped to the filter
// rectangle before the reduction; on "PSP8" its mask keeps the clipped size at
// the pan. A selection away from the image's origin shows both origins.
TEST(PreviewTiles, APanPastTheEdgeClipsTheTileAndPsp8MovesTheMaskToThePan) {
  // Selection rows 10..30 and columns 3000..29000 of a 30000 by 40 image.
  const Rect selection{10, 3000, 30, 29000};
  StartedRun run(PatternImage(30000, 40, plugInModeRGBColor), selection);
  ASSERT_NE(run.globals, nullptr);
  FilterRecord& record = run.session.record;
  run.Block()->slots[Slot::renderTarget] = 1;
  run.globals->fittedFrame = Rect{0, 0, 20, 500};
  // Pan 25800, 15 starts the tile at column 28800, row 25, the selection origin plus the pan; at
  // reduction 4 the 500 by 20 frame spans 2000 by 80 host pixels, clipped to 29000 and 30, then
  // divided by 4 to 7200..7250 and 6..7; the "PSP8" mask goes to 25800 / 4 = 6450 and 15 / 4 = 3
  // with that clipped 50 by 1 size; with no pan the span 3000..5000, rows 10..30 gives 750..1250
  // and 2..7.
  const struct {
    int32_t k, panX, panY;
    bool psp8;
    Rect in, mask;  // top, left, bottom, right
  } cases[] = {
      {1, 25800, 15, false, {25, 28800, 30, 29000}, {25, 28800, 30, 29000}},  // 200 columns and 5 rows left
      {1, 25800, 15, true, {25, 28800, 30, 29000}, {25, 28800, 30, 29000}},   // no reduction: the tile
      {4, 25800, 15, false, {6, 7200, 7, 7250}, {6, 7200, 7, 7250}},
      {4, 25800, 15, true, {6, 7200, 7, 7250}, {3, 6450, 4, 6500}},  // the clipped size at pan / 4
      {4, 0, 0, true, {2, 750, 7, 1250}, {0, 0, 5, 500}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "k " << c.k << " pan " << c.panX << (c.psp8 ? " PSP8" : ""));
    record.hostSig = FourCharCode(c.psp8 ? "PSP8" : "8BIM");
    run.Block()->slots[Slot::panX] = c.panX;
    run.Block()->slots[Slot::panY] = c.panY;
    RequestPreviewTile(run.globals, c.k);
    ASSERT_EQ(run.result, noErr);
    EXPECT_TRUE(EqualRect16(&record.inRect, &c.in))
        << record.inRect.top << " " << record.inRect.left << " " << record.inRect.bottom << " " << record.inRect.right;
    EXPECT_TRUE(EqualRect16(&record.maskRect, &c.mask)) << record.maskRect.top << " " << record.maskRect.left << " "
                                                        << record.maskRect.bottom << " " << record.maskRect.right;
    // The output tile starts at the selection's origin with the input tile's size.
    const Rect out{selection.top, selection.left, static_cast<int16_t>(selection.top + Rect16Height(&c.in)),
                   static_cast<int16_t>(selection.left + Rect16Width(&c.in))};
    EXPECT_TRUE(EqualRect16(&record.outRect, &out));
    // Both first rows are relative to the selection top, so they fall below zero where the mask or
    // tile sits above it, as at reduction 4.
    EXPECT_EQ(run.globals->maskFirstRow, c.mask.top - selection.top);
    EXPECT_EQ(run.globals->inFirstRow, c.in.top - selection.top);
  }
}

TEST(PreviewTiles, SlowHostsDrawEveryHundredthRow) {
  std::vector<int> due;
  for (int row = 0; row < 150; ++row) {
    // For "8ELE" the only due row below 150 is 99.
    if (IsPreviewRowDue(FourCharCode("8ELE"), row)) due.push_back(row);
  }
  EXPECT_EQ(due, std::vector<int>{99});
  // On "PSP8" row 0 is already due.
  EXPECT_TRUE(IsPreviewRowDue(FourCharCode("PSP8"), 0));
}

TEST(WholeImage, TriangleRamp) {
  CoreFixture f;
  // The ramp rises to 254 at 127 and 255 at 128, then falls back to 1 at 255.
  BuildLookupTables(&f.globals);
  EXPECT_EQ(f.work->triangleRamp[0], 0);
  EXPECT_EQ(f.work->triangleRamp[127], 254);
  EXPECT_EQ(f.work->triangleRamp[128], 255);
  EXPECT_EQ(f.work->triangleRamp[255], 1);
}

TEST(WholeImage, CopyStartsAtTheFilterOrigin) {
  HostImage image = PatternImage(120, 140, 3);
  // Filter rectangle rows 100..140 and columns 50..120, 70 wide by 40 tall, the size of the buffer
  // made below.
  StartedRun run(image, Rect{100, 50, 140, 120});
  WorkBlock* work = run.globals->workBlock;
  // The buffer is attached to the globals and kernel tables before it is created, and freed at the
  // end.
  AttachImageBuffer(&work->offscreenImage, run.globals, &work->kernelTables);
  ASSERT_TRUE(CreateImageBuffer(&work->offscreenImage, 70, 40, Rgba8, WrapModeClamp, false));
  CopyHostImageToBuffer(&work->offscreenImage, run.globals);
  ASSERT_EQ(run.result, noErr);
  for (int x : {0, 1, 69}) {
    int32_t r, g, b, a;
    // Buffer pixel x of row 0 is host pixel 50 + x of row 100, with alpha full at 255.
    GetPixelRgba8(x, 0, &work->offscreenImage, 0, &r, &g, &b, &a);
    const size_t i = PixelIndex(image, 100, 50 + x);
    EXPECT_EQ(r, image.samples[i]) << x;
    EXPECT_EQ(g, image.samples[i + 1]) << x;
    EXPECT_EQ(b, image.samples[i + 2]) << x;
    EXPECT_EQ(a, 255);
  }
  FreeImageBuffer(&work->offscreenImage);
}

TEST(WholeImage, PreviewFinalRunAndExportAgree) {
  const HostImage image = PatternImage(64, 48, 3);
  const Rect whole{0, 0, 48, 64};

  HostSession final;
  OpenHostDocument(final, image, PluginEntryInProcess);
  ASSERT_EQ(RunFilter(final, false).result, noErr);

  StartedRun run(image, whole);
  ParameterBlock* block = run.Block();
  block->slots[Slot::renderTarget] = 1;
  run.globals->fittedFrame = whole;
  // The preview tile covers the whole image at reduction 1, so its pixels compare one to one with
  // the final result.
  RequestPreviewTile(run.globals, 1);
  ASSERT_EQ(run.result, noErr);
  RunPreviewRender(run.globals);
  ASSERT_EQ(run.result, noErr);
  const FilterRecord& record = run.session.record;
  const auto* out = static_cast<const uint8_t*>(record.outData);
  // A grid of every 7th row and 5th column.
  for (int y = 0; y < 48; y += 7) {
    for (int x = 0; x < 64; x += 5) {
      for (int c = 0; c < 3; ++c) {
        ASSERT_EQ(out[y * record.outRowBytes + x * 3 + c], final.result.samples[PixelIndex(final.result, y, x) + c])
            << "preview at " << x << "," << y;
      }
    }
  }

  WorkBlock* work = run.globals->workBlock;
  AttachImageBuffer(&work->offscreenImage, run.globals, &work->kernelTables);
  ASSERT_TRUE(CreateImageBuffer(&work->offscreenImage, 64, 48, Rgba8, WrapModeClamp, false));
  uint8_t cancel = 0;
  // The whole-image render into the offscreen buffer must give the final run's pixels too.
  RenderWholeImage(run.globals, &work->offscreenImage, 0, &cancel);
  ASSERT_EQ(run.result, noErr);
  for (int y = 0; y < 48; y += 7) {
    for (int x = 0; x < 64; x += 5) {
      int32_t px[4];
      GetPixelRgba8(x, y, &work->offscreenImage, 0, &px[0], &px[1], &px[2], &px[3]);
      for (int c = 0; c < 3; ++c) {
        ASSERT_EQ(px[c], final.result.samples[PixelIndex(final.result, y, x) + c]) << "export at " << x << "," << y;
      }
    }
  }
  // The preview state is back as it was.
  EXPECT_EQ(block->slots[Slot::renderTarget], 1);
  // 0x10000 is the full-size input rate the tile was asked at.
  EXPECT_EQ(record.inputRate, 0x10000);
  FreeImageBuffer(&work->offscreenImage);
}

// On the 16-bit path the preview shows 255/256 of the result by design, so
// only the final run and the export must agree exactly.
TEST(WholeImage, SixteenBitFinalRunAndExportAgree) {
  HostImage image = MakeHostImage(40, 30, 11);
  auto* samples = reinterpret_cast<uint16_t*>(image.samples.data());
  // Mode 11 image whose samples, (i * 997) % 32769, stay within 0..32768.
  for (size_t i = 0; i < image.samples.size() / 2; ++i) samples[i] = static_cast<uint16_t>((i * 997) % 32769);

  HostSession final;
  OpenHostDocument(final, image, PluginEntryInProcess);
  ASSERT_EQ(RunFilter(final, false).result, noErr);
  const auto* finalSamples = reinterpret_cast<const uint16_t*>(final.result.samples.data());

  StartedRun run(image, Rect{0, 0, 30, 40});
  ASSERT_NE(run.globals, nullptr);
  run.Block()->slots[Slot::renderTarget] = 1;
  run.globals->fittedFrame = Rect{0, 0, 30, 40};
  RequestPreviewTile(run.globals, 1);
  WorkBlock* work = run.globals->workBlock;
  AttachImageBuffer(&work->offscreenImage, run.globals, &work->kernelTables);
  // The buffer takes the host's pixel type and is read back with GetPixelRgba16.
  ASSERT_TRUE(CreateImageBuffer(&work->offscreenImage, 40, 30, GetHostPixelType(run.globals), WrapModeClamp, false));
  uint8_t cancel = 0;
  RenderWholeImage(run.globals, &work->offscreenImage, 0, &cancel);
  ASSERT_EQ(run.result, noErr);
  for (int y = 0; y < 30; y += 3) {
    for (int x = 0; x < 40; x += 3) {
      int32_t px[4];
      GetPixelRgba16(x, y, &work->offscreenImage, 0, &px[0], &px[1], &px[2], &px[3]);
      for (int c = 0; c < 3; ++c) {
        // The final result's samples are row-major, three per pixel, 40 pixels a row.
        ASSERT_EQ(px[c], finalSamples[(static_cast<size_t>(y) * 40 + x) * 3 + c]) << "export at " << x << "," << y;
      }
    }
  }
  FreeImageBuffer(&work->offscreenImage);
}

TEST(WholeImage, AFailedCopyIsReportedEvenWhenThePreviewComesBack) {
  StartedRun run(PatternImage(16, 20, 3), Rect{0, 0, 20, 16});
  ParameterBlock* block = run.Block();
  block->slots[Slot::renderTarget] = 1;
  run.globals->fittedFrame = Rect{0, 0, 20, 16};
  RequestPreviewTile(run.globals, 1);
  run.session.failures.advanceStateErrorAfter = run.session.advanceStateCalls + 4;  // row 4 of the copy
  run.session.failures.advanceStateFailures = 1;                                    // and only that call
  // The -36 must reach result even though the render goes on to restore the preview.
  run.session.failures.advanceStateError = -36;
  WorkBlock* work = run.globals->workBlock;
  AttachImageBuffer(&work->offscreenImage, run.globals, &work->kernelTables);
  ASSERT_TRUE(CreateImageBuffer(&work->offscreenImage, 16, 20, Rgba8, WrapModeClamp, false));
  uint8_t cancel = 0;
  RenderWholeImage(run.globals, &work->offscreenImage, 0, &cancel);
  EXPECT_EQ(run.result, -36);
  // The preview's render target is restored after the failure.
  EXPECT_EQ(block->slots[Slot::renderTarget], 1);
  FreeImageBuffer(&work->offscreenImage);
}

TEST(WholeImage, AbortEndsTheRenderWithCancelAndRestores) {
  StartedRun run(PatternImage(16, 80, 3), Rect{0, 0, 80, 16});
  // Abort answers yes from the first check.
  run.session.failures.abortAfter = 0;
  ParameterBlock* block = run.Block();
  block->slots[Slot::renderTarget] = 1;
  run.globals->fittedFrame = Rect{0, 0, 80, 16};
  RequestPreviewTile(run.globals, 1);
  const Rect tileBefore = run.session.record.inRect;
  WorkBlock* work = run.globals->workBlock;
  AttachImageBuffer(&work->offscreenImage, run.globals, &work->kernelTables);
  ASSERT_TRUE(CreateImageBuffer(&work->offscreenImage, 16, 80, Rgba8, WrapModeClamp, false));
  uint8_t cancel = 0;
  RenderWholeImage(run.globals, &work->offscreenImage, 0, &cancel);
  EXPECT_EQ(run.result, userCanceledErr);
  EXPECT_EQ(block->slots[Slot::renderTarget], 1);
  // The tile asked for before the render is back, as its bottom edge shows.
  EXPECT_EQ(run.session.record.inRect.bottom, tileBefore.bottom);
  FreeImageBuffer(&work->offscreenImage);
}

// The copy of the host's pixels for every image kind and filter case: grey
// into red, green and blue, alpha from an editable layer's transparency plane
// and full otherwise (a protected layer's transparency is the host's).
TEST(WholeImage, CopyOfEveryImageKindAndFilterCase) {
  struct Case {
    LayerTransparency transparency;
    bool selection;
    int16_t filterCase;
  };
  const Case cases[] = {
      {LayerTransparency::None, false, 1},     {LayerTransparency::None, true, 2},
      {LayerTransparency::Editable, false, 4}, {LayerTransparency::Editable, true, 5},
      {LayerTransparency::Protected, false, 6}, {LayerTransparency::Protected, true, 7},
  };
  const int32_t width = 23, height = 9;
  const Rect rect{2, 3, 9, 23};  // the copy starts at the filter origin
  // The 23 by 9 image is copied from rows 2..9 and columns 3..23, so 20 by 7.
  const int32_t copyWidth = rect.right - rect.left, copyHeight = rect.bottom - rect.top;
  // Modes 3, 1, 11, 10, 16 and 17, each with every transparency and selection case, and the filter
  // case each pair gives checked below.
  for (int16_t mode : {int16_t(3), int16_t(1), int16_t(11), int16_t(10), int16_t(16), int16_t(17)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("mode " + std::to_string(mode) + ", filter case " + std::to_string(c.filterCase));
      const HostImage flat = PatternImage(width, height, mode);
      const bool editable = c.transparency == LayerTransparency::Editable;
      // Only an editable layer gets a transparency plane, after the colour planes.
      const HostImage image = editable ? WithTransparencyPlane(flat) : flat;
      std::vector<uint8_t> selection;
      // A selection is a mask of 255 over the whole image.
      if (c.selection) selection.assign(size_t(width) * height, 255);
      StartedRun run(image, rect, c.transparency, selection);
      ASSERT_NE(run.globals, nullptr);
      EXPECT_EQ(run.session.record.filterCase, c.filterCase);
      EXPECT_EQ(HasEditableTransparency(run.globals), editable);
      WorkBlock* work = run.globals->workBlock;
      AttachImageBuffer(&work->offscreenImage, run.globals, &work->kernelTables);
      ASSERT_TRUE(CreateImageBuffer(&work->offscreenImage, copyWidth, copyHeight, GetHostPixelType(run.globals),
                                    WrapModeClamp, false));
      CopyHostImageToBuffer(&work->offscreenImage, run.globals);
      ASSERT_EQ(run.result, noErr);

      const int32_t bytes = SampleBytes(image);
      const bool colour = flat.planes == 3;
      // A sample as the buffer holds it: the value, or a float's bits.
      auto sample = [&](int32_t x, int32_t y, int32_t plane) {
        const uint8_t* at = &image.samples[(PixelIndex(image, y, x) + plane) * bytes];
        int32_t v = 0;
        // Copies the sample's bytes into v, so a float sample keeps its bit pattern.
        std::memcpy(&v, at, bytes);
        return v;
      };
      const float one = 1.0f;
      // Full alpha: 255 for 8-bit, 32768 for 16-bit, and the bits of 1.0f for 32-bit float.
      int32_t full = bytes == 1 ? 255 : bytes == 2 ? 32768 : 0;
      if (bytes == 4) std::memcpy(&full, &one, 4);
      for (int32_t y = 0; y < copyHeight; ++y) {
        for (int32_t x = 0; x < copyWidth; ++x) {
          const int32_t hx = x + rect.left, hy = y + rect.top;
          // A grey image repeats plane 0 in red, green and blue; alpha comes from the plane after
          // the colour planes only when the layer is editable.
          const int32_t expected[4] = {sample(hx, hy, 0), sample(hx, hy, colour ? 1 : 0),
                                       sample(hx, hy, colour ? 2 : 0), editable ? sample(hx, hy, flat.planes) : full};
          int32_t got[4];
          GetPixelChannels(x, y, &work->offscreenImage, 0, &got[0], &got[1], &got[2], &got[3]);
          for (int ch = 0; ch < 4; ++ch) ASSERT_EQ(got[ch], expected[ch]) << x << "," << y << " channel " << ch;
        }
      }
      FreeImageBuffer(&work->offscreenImage);
    }
  }
}
