// The host's selector protocol driven by the fake filter: tiles in every
// image mode, with and without advanceState, the selection mask, handles
// kept across runs, progress, abort, failures and the descriptor.
#include "host/host_session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/host/fake_filter.h"

namespace {

// Fills every sample with a repeating ramp: i * 37 mod 251 ranges over 0 to 250, stored as is at
// depth 8, times 130 at depth 16 (at most 32500), and divided by 251 as a float.
HostImage PatternImage(int16_t mode, int32_t width, int32_t height) {
  HostImage image = MakeHostImage(width, height, mode);
  // samples counts values, not bytes; the byte vector holds 16- and 32-bit values at i * 2 and i *
  // 4 in native byte order.
  size_t samples = static_cast<size_t>(width) * height * image.planes;
  for (size_t i = 0; i < samples; ++i) {
    uint32_t v = static_cast<uint32_t>(i * 37 % 251);
    if (image.depth == 8) {
      image.samples[i] = static_cast<uint8_t>(v);
    } else if (image.depth == 16) {
      uint16_t s = static_cast<uint16_t>(v * 130);
      std::memcpy(&image.samples[i * 2], &s, 2);
    } else {
      float f = v / 251.0f;
      std::memcpy(&image.samples[i * 4], &f, 4);
    }
  }
  return image;
}

// The inverse the fake filter computes, sample by sample.
HostImage Inverted(const HostImage& image) {
  HostImage out = image;
  size_t samples = static_cast<size_t>(image.width) * image.height * image.planes;
  for (size_t i = 0; i < samples; ++i) {
    if (image.depth == 8) {
      out.samples[i] = static_cast<uint8_t>(255 - image.samples[i]);
    } else if (image.depth == 16) {
      uint16_t s;
      std::memcpy(&s, &image.samples[i * 2], 2);
      // 16-bit samples are inverted against 32768, so the pattern's 0 to 32500 stays in range (for
      // example, 130 becomes 32638).
      s = static_cast<uint16_t>(32768 - s);
      std::memcpy(&out.samples[i * 2], &s, 2);
    } else {
      float f;
      std::memcpy(&f, &image.samples[i * 4], 4);
      f = 1.0f - f;
      std::memcpy(&out.samples[i * 4], &f, 4);
    }
  }
  return out;
}

class HostSessionTest : public ::testing::Test {
 protected:
  // The fake filter's log is a global that FakeFilterEntry writes, so each test starts from an
  // empty one.
  void SetUp() override { gFakeFilterLog = FakeFilterLog{}; }
};

TEST_F(HostSessionTest, FiltersEveryModeWithAndWithoutAdvanceState) {
  const int16_t modes[] = {plugInModeRGBColor, plugInModeGrayScale, plugInModeRGB48,
                           plugInModeGray16,   plugInModeRGB96,     plugInModeGray32};
  // Every mode runs twice, once normally and once with the fake filter told to continue without
  // advanceState.
  for (bool classic : {false, true}) {
    for (int16_t mode : modes) {
      SCOPED_TRACE("mode " + std::to_string(mode) + (classic ? " without advanceState" : ""));
      // The log is reset for each case too, so one case's log cannot leak into the next.
      gFakeFilterLog = FakeFilterLog{};
      gFakeFilterLog.continueWithoutAdvanceState = classic;
      HostSession session;
      HostImage image = PatternImage(mode, 7, 5);
      OpenHostDocument(session, image, FakeFilterEntry);
      FilterRunOutcome outcome = RunFilter(session, false);
      ASSERT_EQ(outcome.result, noErr);
      ASSERT_TRUE(outcome.hostError.empty()) << outcome.hostError;
      EXPECT_EQ(session.result.samples, Inverted(image).samples);
      EXPECT_EQ(session.record.depth, image.depth);
      EXPECT_EQ(session.record.imageMode, mode);
      // No buffer may outlive the run, in any mode.
      EXPECT_EQ(CountLiveBuffers(session), 0u);
    }
  }
}

TEST_F(HostSessionTest, FiltersOnlyTheFilterRectangle) {
  HostSession session;
  HostImage image = PatternImage(plugInModeGrayScale, 6, 6);
  OpenHostDocument(session, image, FakeFilterEntry);
  // As the inside test below reads it, Rect is top, left, bottom, right, with the bottom and right
  // excluded: rows 1 to 3 and columns 2 to 4.
  session.filterRect = Rect{1, 2, 4, 5};
  ASSERT_EQ(RunFilter(session, false).result, noErr);
  for (int32_t y = 0; y < 6; ++y) {
    for (int32_t x = 0; x < 6; ++x) {
      bool inside = y >= 1 && y < 4 && x >= 2 && x < 5;
      uint8_t before = image.samples[PixelIndex(image, y, x)];
      EXPECT_EQ(session.result.samples[PixelIndex(image, y, x)], inside ? 255 - before : before) << y << "," << x;
    }
  }
}

TEST_F(HostSessionTest, CommitsOutputUnderTheSelectionMask) {
  HostSession session;
  HostImage image = MakeHostImage(4, 1, plugInModeGrayScale);
  image.samples = {200, 200, 200, 0};
  OpenHostDocument(session, image, FakeFilterEntry);
  // One mask byte per pixel: 0 keeps the pixel, 255 takes the filter's output fully, and values
  // between blend the two.
  session.selection = {0, 128, 255, 64};
  ASSERT_EQ(RunFilter(session, false).result, noErr);
  EXPECT_EQ(session.record.filterCase, filterCaseFlatImageWithSelection);
  EXPECT_TRUE(session.record.haveMask);
  // (out * m + orig * (255 - m) + 127) / 255 with out = 255 - orig
  std::vector<uint8_t> expected = {200, (55 * 128 + 200 * 127 + 127) / 255, 55, (255 * 64 + 127) / 255};
  EXPECT_EQ(session.result.samples, expected);
}

// A layer's transparency: an editable one is the image's last plane, handed
// out and written back like the colour planes; a protected one is not handed.
TEST_F(HostSessionTest, HandsALayerTheFilterCaseOfItsTransparency) {
  struct Case {
    LayerTransparency transparency;
    bool selection;
    int16_t filterCase, planes, layerPlanes, transparencyMask;
  };
  // Editable transparency counts as a second plane and sets both transparency masks to 1;
  // protected keeps one plane and masks of 0; both report one layer plane.
  const Case cases[] = {
      {LayerTransparency::Editable, false, filterCaseEditableTransparencyNoSelection, 2, 1, 1},
      {LayerTransparency::Editable, true, filterCaseEditableTransparencyWithSelection, 2, 1, 1},
      {LayerTransparency::Protected, false, filterCaseProtectedTransparencyNoSelection, 1, 1, 0},
      {LayerTransparency::Protected, true, filterCaseProtectedTransparencyWithSelection, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filterCase);
    HostImage image = PatternImage(plugInModeGrayScale, 3, 2);
    if (c.transparency == LayerTransparency::Editable) {
      image.planes = 2;  // grey and transparency
      // Six pixels as grey and transparency pairs; both planes are expected to come back inverted.
      image.samples = {10, 200, 20, 210, 30, 220, 40, 230, 50, 240, 60, 250};
    }
    HostSession session;
    OpenHostDocument(session, image, FakeFilterEntry);
    session.transparency = c.transparency;
    // Every pixel fully selected changes the filter case, but the result must still be the plain
    // inverse.
    if (c.selection) session.selection.assign(6, 255);
    ASSERT_EQ(RunFilter(session, false).result, noErr);
    EXPECT_EQ(session.record.filterCase, c.filterCase);
    EXPECT_EQ(session.record.planes, c.planes);
    EXPECT_EQ(session.record.inLayerPlanes, c.layerPlanes);
    EXPECT_EQ(session.record.outLayerPlanes, c.layerPlanes);
    EXPECT_EQ(session.record.inTransparencyMask, c.transparencyMask);
    EXPECT_EQ(session.record.outTransparencyMask, c.transparencyMask);
    EXPECT_EQ(session.result.samples, Inverted(image).samples);
  }
}

TEST_F(HostSessionTest, KeepsHandlesAcrossRunsAndRefiltersTheResult) {
  HostSession session;
  HostImage image = PatternImage(plugInModeRGBColor, 5, 4);
  OpenHostDocument(session, image, FakeFilterEntry);
  ASSERT_EQ(RunFilter(session, false).result, noErr);
  // data is the filter's own value, which the host keeps between runs; it must be set after the
  // first run and unchanged after the second.
  intptr_t data = session.data;
  EXPECT_NE(data, 0);
  ASSERT_EQ(RunFilter(session, false).result, noErr);
  EXPECT_EQ(session.data, data);
  EXPECT_EQ(gFakeFilterLog.startRuns, 1);  // the second Start found its parameters
  // Inverting the inverse gives back the original, which shows the second run filtered the first
  // run's result.
  EXPECT_EQ(session.result.samples, image.samples);
  EXPECT_EQ(CountLiveHandles(session), 2u);  // data and parameters, no descriptor left over
  EXPECT_EQ(session.badDisposes, 0);
}

TEST_F(HostSessionTest, RecordsProgressOncePerRow) {
  HostSession session;
  OpenHostDocument(session, PatternImage(plugInModeGrayScale, 3, 9), FakeFilterEntry);
  ASSERT_EQ(RunFilter(session, false).result, noErr);
  // A 3 x 9 grey image gives one progress call per row, and the fifth call reports 4 of 9.
  ASSERT_EQ(session.progressCalls.size(), 9u);
  EXPECT_EQ(session.progressCalls[4].done, 4);
  EXPECT_EQ(session.progressCalls[4].total, 9);
  // Abort is polled as often as progress is reported, once per row.
  EXPECT_EQ(session.abortCalls, 9);
}

TEST_F(HostSessionTest, ACompletedRunFillsTheBarAFailedOneLeavesIt) {
  // A full bar is 40 '#' characters at 100%, drawn over the current line after a carriage return.
  const std::string full = "\r[" + std::string(40, '#') + "] 100%\n";
  const struct {
    int32_t shown;
    bool completed;
    std::string printed;
  } cases[] = {{49, true, full}, {49, false, "\n"}, {100, true, "\n"}, {-1, true, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    HostSession session;
    session.barShown = c.shown;
    testing::internal::CaptureStderr();
    EndProgressBar(session, c.completed);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
  }
}

TEST_F(HostSessionTest, InjectedFailuresStopTheRunAndKeepTheDocument) {
  struct Case {
    const char* name;
    HostFailures failures;
    OSErr result;
    int16_t selector;
  };
  HostFailures abortAfterThree;
  abortAfterThree.abortAfter = 3;
  HostFailures advanceFails;
  advanceFails.advanceStateErrorAfter = 2;
  advanceFails.advanceStateError = ioErr;
  HostFailures advanceFailsAtStart;
  advanceFailsAtStart.advanceStateErrorAfter = 0;
  HostFailures noHandles;
  noHandles.noHandleProcs = true;
  HostFailures handleNewFails;
  handleNewFails.failHandleNew = true;
  HostFailures handleLockFails;
  handleLockFails.failHandleLock = true;
  // abortAfter 3 cancels during Continue; an advanceState error passes its own code back, but one
  // at Start surfaces as memFullErr; missing or failing handle procs stop the run at Prepare.
  const Case cases[] = {
      {"abort", abortAfterThree, userCanceledErr, filterSelectorContinue},
      {"advanceState error", advanceFails, ioErr, filterSelectorContinue},
      {"advanceState error at Start", advanceFailsAtStart, memFullErr, filterSelectorStart},
      {"no handle procs", noHandles, errPlugInHostInsufficient, filterSelectorPrepare},
      {"handle new fails", handleNewFails, memFullErr, filterSelectorPrepare},
      {"handle lock fails", handleLockFails, memFullErr, filterSelectorPrepare},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostSession session;
    HostImage image = PatternImage(plugInModeGrayScale, 4, 8);
    OpenHostDocument(session, image, FakeFilterEntry);
    session.failures = c.failures;
    FilterRunOutcome outcome = RunFilter(session, false);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.selector, c.selector);
    // Whatever the failure, the result must keep the original samples.
    EXPECT_EQ(session.result.samples, image.samples);
  }
}

// Its Start asks for a 1 x 1 tile and nothing ever clears the rectangles, so the host would keep
// calling Continue.
void QB_HOSTCALL EndlessFilter(int16_t selector, void* block, intptr_t*, int16_t*) {
  auto* r = static_cast<FilterRecord*>(block);
  if (selector == filterSelectorStart) r->inRect = r->outRect = Rect{0, 0, 1, 1};
}

TEST_F(HostSessionTest, GivesUpOnAFilterThatNeverEnds) {
  HostSession session;
  OpenHostDocument(session, PatternImage(plugInModeGrayScale, 2, 2), EndlessFilter);
  // With the limit at 5, the host stops and names that count in its error.
  session.continueLimit = 5;
  FilterRunOutcome outcome = RunFilter(session, false);
  EXPECT_NE(outcome.hostError.find("5 Continue calls"), std::string::npos) << outcome.hostError;
}

void QB_HOSTCALL BadPlanesFilter(int16_t selector, void* block, intptr_t*, int16_t*) {
  auto* r = static_cast<FilterRecord*>(block);
  if (selector != filterSelectorStart) return;
  r->inRect = Rect{0, 0, 1, 1};
  r->inLoPlane = 0;
  r->inHiPlane = 3;  // an RGB image has planes 0 to 2
}

TEST_F(HostSessionTest, RefusesTilesOfPlanesTheImageLacks) {
  HostSession session;
  OpenHostDocument(session, PatternImage(plugInModeRGBColor, 2, 2), BadPlanesFilter);
  FilterRunOutcome outcome = RunFilter(session, false);
  // A plane range past the image is refused with filterBadParameters and a host message.
  EXPECT_EQ(outcome.result, filterBadParameters);
  EXPECT_FALSE(outcome.hostError.empty());
}

TEST_F(HostSessionTest, ReplaysADescriptorAndRecordsTheNewOne) {
  HostSession session;
  OpenHostDocument(session, PatternImage(plugInModeGrayScale, 2, 2), FakeFilterEntry);
  DescriptorEntry overlap;
  // A long of 17 under kFakeOverlapKey is expected to reach the fake filter as its replayed
  // overlap.
  overlap.key = kFakeOverlapKey;
  overlap.type = FourCharCode("long");
  overlap.integer = 17;
  session.playDescriptor = {overlap};
  session.hasPlayDescriptor = true;
  ASSERT_EQ(RunFilter(session, false).result, noErr);
  EXPECT_EQ(gFakeFilterLog.replayedOverlap, 17);
  // Closing the reader reports noErr here, where the key the filter read was present.
  EXPECT_EQ(gFakeFilterLog.readerClose, noErr);
  ASSERT_TRUE(session.hasRecordedDescriptor);
  ASSERT_EQ(session.recordedDescriptor.size(), 1u);
  // The filter writes its own descriptor, which the host keeps as recordedDescriptor with one
  // entry.
  EXPECT_EQ(session.recordedDescriptor[0].integer, kFakeRecordedOverlap);

  // The next run without a descriptor of its own repeats the recorded one.
  session.hasPlayDescriptor = false;
  ASSERT_EQ(RunFilter(session, false).result, noErr);
  EXPECT_EQ(gFakeFilterLog.replayedOverlap, kFakeRecordedOverlap);
  // Replaying and recording across two runs still leaves only two live handles.
  EXPECT_EQ(CountLiveHandles(session), 2u);
}

TEST_F(HostSessionTest, ReaderCloseReportsAKeyMissingFromTheDescriptor) {
  HostSession session;
  OpenHostDocument(session, PatternImage(plugInModeGrayScale, 2, 2), FakeFilterEntry);
  DescriptorEntry other;
  // A key other than the one the fake filter reads, so its read finds nothing.
  other.key = FourCharCode("0003");
  other.type = FourCharCode("long");
  session.playDescriptor = {other};
  session.hasPlayDescriptor = true;
  ASSERT_EQ(RunFilter(session, false).result, noErr);
  EXPECT_EQ(gFakeFilterLog.replayedOverlap, -1);
  // The missing key surfaces at reader close as errMissingParameter, while the run itself still
  // returns noErr.
  EXPECT_EQ(gFakeFilterLog.readerClose, errMissingParameter);
}

TEST_F(HostSessionTest, WithoutDescriptorProcsNothingIsRecorded) {
  HostSession session;
  OpenHostDocument(session, PatternImage(plugInModeGrayScale, 2, 2), FakeFilterEntry);
  session.failures.noDescriptorProcs = true;
  ASSERT_EQ(RunFilter(session, false).result, noErr);
  // With descriptor procs turned off, the record carries no descriptorParameters and no descriptor
  // is recorded.
  PIDescriptorParameters* descriptor = session.record.descriptorParameters;
  EXPECT_EQ(descriptor, nullptr);
  EXPECT_FALSE(session.hasRecordedDescriptor);
}

TEST_F(HostSessionTest, SetsUpTheFilterRecordAsAHost) {
  HostSession session;
  OpenHostDocument(session, PatternImage(plugInModeRGB48, 9, 4), FakeFilterEntry);
  session.hostSig = FourCharCode("PSP9");
  // PrepareFilterRecord fills the record without running the filter, so its fields can be checked
  // directly.
  PrepareFilterRecord(session);
  const FilterRecord& r = session.record;
  EXPECT_EQ(r.hostSig, FourCharCode("PSP9"));
  EXPECT_EQ(r.imageSize.h, 9);
  EXPECT_EQ(r.imageSize.v, 4);
  // RGB48 gives 3 planes at depth 16.
  EXPECT_EQ(r.planes, 3);
  EXPECT_EQ(r.depth, 16);
  EXPECT_EQ(r.filterCase, filterCaseFlatImageNoSelection);
  EXPECT_TRUE(r.hostProc == nullptr);
  ASSERT_TRUE(r.platformData != nullptr);
  EXPECT_EQ(r.platformData->hwnd, 0);
  EXPECT_EQ(r.bufferProcs->bufferProcsVersion, 2);
  EXPECT_EQ(r.bufferProcs->numBufferProcs, 5);
  EXPECT_EQ(r.handleProcs->handleProcsVersion, 1);
  EXPECT_EQ(r.handleProcs->numHandleProcs, 8);
  EXPECT_EQ(r.descriptorParameters->readDescriptorProcs->numReadDescriptorProcs, 18);
  EXPECT_EQ(r.descriptorParameters->writeDescriptorProcs->numWriteDescriptorProcs, 16);
  EXPECT_TRUE(r.advanceState != nullptr && r.displayPixels != nullptr);
}

TEST_F(HostSessionTest, BufferSuiteHonoursInjectedFailures) {
  HostSession session;
  OpenHostDocument(session, PatternImage(plugInModeGrayScale, 2, 2), FakeFilterEntry);
  PrepareFilterRecord(session);
  // The buffer procs take no session argument; the test makes this session active for their calls
  // and clears it afterwards.
  SetActiveHostSession(&session);
  BufferProcs* b = session.record.bufferProcs;
  BufferID id = nullptr;
  ASSERT_EQ(b->allocateProc(1000, &id), noErr);
  EXPECT_NE(b->lockProc(id, 1), nullptr);
  b->unlockProc(id);
  b->freeProc(id);
  b->freeProc(id);  // a second free is noted, not a crash
  EXPECT_EQ(session.badDisposes, 1);
  // A negative size is a parameter error, not a memory error.
  EXPECT_EQ(b->allocateProc(-1, &id), paramErr);
  session.failures.failBufferAllocate = true;
  EXPECT_EQ(b->allocateProc(10, &id), memFullErr);
  // A failed allocation must also leave the returned ID null.
  EXPECT_EQ(id, nullptr);
  session.failures.failBufferAllocate = false;
  session.failures.failBufferLock = true;
  ASSERT_EQ(b->allocateProc(10, &id), noErr);
  EXPECT_EQ(b->lockProc(id, 1), nullptr);
  b->freeProc(id);
  // Every buffer allocated here has been freed, including the one that could not be locked.
  EXPECT_EQ(CountLiveBuffers(session), 0u);
  SetActiveHostSession(nullptr);
  session.failures = HostFailures{};
  session.failures.noBufferProcs = true;
  session.failures.noAdvanceState = true;
  session.failures.noDisplayPixels = true;
  // The no* flags make PrepareFilterRecord leave those three entries null.
  PrepareFilterRecord(session);
  const FilterRecord& r = session.record;
  EXPECT_TRUE(r.bufferProcs == nullptr && r.advanceState == nullptr && r.displayPixels == nullptr);
}

TEST_F(HostSessionTest, RecordsDisplayPixelsCalls) {
  HostSession session;
  OpenHostDocument(session, PatternImage(plugInModeRGBColor, 2, 2), FakeFilterEntry);
  PrepareFilterRecord(session);
  SetActiveHostSession(&session);
  uint8_t pixels[2 * 3 * 3];
  for (int i = 0; i < 18; ++i) pixels[i] = static_cast<uint8_t>(i);
  PSPixelMap map{};
  map.version = 1;
  // bounds is top, left, bottom, right, so it covers rows 10 to 11 and columns 20 to 22; rowBytes
  // 9 is three columns of three interleaved RGB bytes.
  map.bounds = VRect{10, 20, 12, 23};
  map.imageMode = plugInModeRGBColor;
  map.rowBytes = 9;
  map.colBytes = 3;
  map.planeBytes = 1;
  map.baseAddr = pixels;
  // Row 11, columns 21 and 22: row offset 9 plus column offset 3 gives bytes 12 to 17.
  VRect source{11, 21, 12, 23};
  EXPECT_EQ(session.record.displayPixels(&map, &source, 5, 6, nullptr), noErr);
  // Top 9 lies above the map's first row, 10, so the call is refused.
  VRect outside{9, 20, 12, 23};
  EXPECT_EQ(session.record.displayPixels(&map, &outside, 0, 0, nullptr), paramErr);
  SetActiveHostSession(nullptr);
  ASSERT_EQ(session.displayCalls.size(), 2u);
  const DisplayPixelsCall& call = session.displayCalls[0];
  EXPECT_EQ(call.dstRow, 5);
  EXPECT_EQ(call.dstCol, 6);
  EXPECT_EQ(call.srcRect.top, 11);
  EXPECT_EQ(call.map.rowBytes, 9);
  EXPECT_EQ(call.map.imageMode, plugInModeRGBColor);
  EXPECT_EQ(call.pixels, (std::vector<uint8_t>{12, 13, 14, 15, 16, 17}));
  // The refused call is still recorded, with no pixels copied.
  EXPECT_TRUE(session.displayCalls[1].pixels.empty());
}

}  // namespace
