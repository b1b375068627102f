// The selector protocol driven through the substitute host.
#include "core/selector_dispatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "effect/effect_maths.h"
#include "files/preset_thumbnail.h"
#include "host/host_session.h"
#include "host/host_settings.h"
#include "image/pixel_accessors.h"
#include "params/effect_defaults.h"
#include "records/plugin_records.h"
#include "render/run_buffers.h"
#include "sdk/host_kit.h"
#include "sdk/module_variant.h"
#include "tests/support/native_files.h"
#include "tests/support/started_run.h"
#include "ui/undo_state.h"

namespace {
// Entry point that the host session calls and that Call invokes directly; it forwards every
// argument unchanged to DispatchSelector, so each test goes through the real dispatch path with
// the host calling convention.
void QB_HOSTCALL TestEntry(int16_t selector, void* parameterBlock, intptr_t* data, int16_t* result) {
  DispatchSelector(selector, parameterBlock, data, result);
}

// Each test gets a fresh session holding a 24 by 10 image with three planes. TearDown puts the
// 64-bit variant back because some tests switch to the 32-bit one, and without the reset that
// choice would carry into the next test.
struct DispatchFixture : ::testing::Test {
  HostSession session;
  void SetUp() override {
    SetModuleVariant(ModuleVariant64);
    Open(24, 10);
  }
  void Open(int32_t width, int32_t height) {
    HostImage image = MakeHostImage(width, height, 3);
    // The products wrap at 256, so the image is not flat: sample 37 holds 259 - 256 = 3.
    for (size_t i = 0; i < image.samples.size(); ++i) image.samples[i] = static_cast<uint8_t>(i * 7);
    OpenHostDocument(session, image, TestEntry);
  }
  void TearDown() override { SetModuleVariant(ModuleVariant64); }

  // Calls one selector the way the host does, outside RunFilter.
  int16_t Call(int16_t selector, int16_t resultBefore = 0) {
    // The record is refreshed before every call so each selector sees the session's current
    // rectangles and modes.
    PrepareFilterRecord(session);
    SetActiveHostSession(&session);
    // Seeding the result lets a test see whether a selector leaves it untouched, as About must
    // with 77.
    int16_t result = resultBefore;
    TestEntry(selector, &session.record, &session.data, &result);
    // The active session is cleared afterwards so no host call outside this selector reaches this
    // session.
    SetActiveHostSession(nullptr);
    return result;
  }
  PluginGlobals* Globals() {
    // session.data holds the globals handle as an integer, which is looked up in the session's
    // handle table to reach its memory. This only has meaning once a selector has created the
    // globals.
    return reinterpret_cast<PluginGlobals*>(FindSessionHandle(session, reinterpret_cast<Handle>(session.data))->data);
  }
  ParameterBlock* Parameters() {
    return reinterpret_cast<ParameterBlock*>(FindSessionHandle(session, session.record.parameters)->data);
  }
  // The lock count of the globals handle, used to check that dispatch unlocks it on each way out.
  int32_t DataHandleLocks() { return FindSessionHandle(session, reinterpret_cast<Handle>(session.data))->locks; }
};
}  // namespace

TEST_F(DispatchFixture, AboutCreatesNothingAndLeavesTheResult) {
  EXPECT_EQ(Call(SelectorAbout, 77), 77);
  EXPECT_EQ(session.data, 0);
  const Handle parameters = session.record.parameters;  // packed field: copy before comparing
  EXPECT_EQ(parameters, nullptr);
}

TEST_F(DispatchFixture, UnknownSelectorIsRefusedWithRecordsMadeAndHandleUnlocked) {
  // Selector 6 has no handler, yet the globals and parameter block are made before it is refused.
  EXPECT_EQ(Call(6), filterBadParameters);
  ASSERT_NE(session.data, 0);
  const Handle parameters = session.record.parameters;
  ASSERT_NE(parameters, nullptr);
  EXPECT_EQ(DataHandleLocks(), 0);
}

TEST_F(DispatchFixture, GlobalsThatCannotBeMadeGiveOutOfMemory) {
  // The first handle the dispatch asks for is the globals, so this failure gives memFullErr and
  // leaves data at zero.
  session.failures.failHandleNew = true;
  EXPECT_EQ(Call(SelectorPrepare), memFullErr);
  EXPECT_EQ(session.data, 0);
}

TEST_F(DispatchFixture, ParametersThatCannotBeMadeGiveOutOfMemoryAndUnlock) {
  ASSERT_EQ(Call(SelectorPrepare), noErr);
  // Throwing away the parameter block while the globals survive makes the next Prepare create only
  // the block, so the failure hits after the globals handle is already locked.
  DisposeSessionHandle(session, session.record.parameters);
  session.record.parameters = nullptr;
  session.failures.failHandleNew = true;
  EXPECT_EQ(Call(SelectorPrepare), memFullErr);
  EXPECT_EQ(DataHandleLocks(), 0);
}

// A newly created parameter block carries the effect defaults, the preset name and the default
// export size.
TEST_F(DispatchFixture, FreshBlockHasTheDefaults) {
  ASSERT_EQ(Call(SelectorPrepare), noErr);
  const ParameterBlock* block = Parameters();
  EXPECT_EQ(block->slots[Slot::glue], 1);
  EXPECT_EQ(block->slots[Slot::shape], 1);
  EXPECT_EQ(block->slots[Slot::stripeKind], 1);
  EXPECT_EQ(block->slots[Slot::merge], 1);
  EXPECT_EQ(block->slots[Slot::stripes], 70);
  EXPECT_EQ(block->slots[Slot::zoom], 50);
  EXPECT_EQ(block->slots[Slot::previewReduction], 1);
  EXPECT_EQ(block->slots[Slot::reserved75], 1);
  EXPECT_STREQ(block->presetName, "Quillabrand settings.kv7");
  // Float and int16 settings are stored inside the integer slots and are read back through their
  // accessors.
  EXPECT_FLOAT_EQ(GetSlotFloat(block, Slot::floatSettings), 0.7071f);
  EXPECT_EQ(GetSlotInt16(block, Slot::gradientColours, 3), 139);
  // An export size exists even without a creating Parameters call.
  EXPECT_EQ(block->slots[Slot::exportWidth], 100);
  EXPECT_EQ(block->slots[Slot::exportHeight], 100);
}

TEST_F(DispatchFixture, ResetLeavesSeedReductionPanAndName) {
  ASSERT_EQ(Call(SelectorPrepare), noErr);
  ParameterBlock* block = Parameters();
  block->slots[Slot::randomSeed] = 1234;
  block->slots[Slot::previewReduction] = 4;
  block->slots[Slot::panX] = 9;
  block->slots[Slot::stripes] = 3;
  std::strcpy(block->presetName, "mine.kv7");
  // WriteEffectDefaults puts stripes back to 70 but keeps the seed, the preview reduction, the pan
  // and the preset name.
  WriteEffectDefaults(block);
  EXPECT_EQ(block->slots[Slot::randomSeed], 1234);
  EXPECT_EQ(block->slots[Slot::previewReduction], 4);
  EXPECT_EQ(block->slots[Slot::panX], 9);
  EXPECT_EQ(block->slots[Slot::stripes], 70);
  EXPECT_STREQ(block->presetName, "mine.kv7");
}

TEST_F(DispatchFixture, FullRunEndsCleanly) {
  // RunFilter drives the whole selector sequence as the host would; the host's error text is
  // printed when the result fails.
  const FilterRunOutcome outcome = RunFilter(session, false);
  EXPECT_EQ(outcome.result, noErr) << outcome.hostError;
  EXPECT_TRUE(outcome.hostError.empty());
  EXPECT_EQ(CountLiveBuffers(session), 0u);  // the run freed what it took
  EXPECT_GE(session.advanceStateCalls, 10);
  // A null work block marks the run as ended, which the Continue tests below rely on.
  EXPECT_EQ(Globals()->workBlock, nullptr);
}

// The start of a run builds the arcsine tables.
TEST_F(DispatchFixture, StartBuildsTheArcsineTables) {
  // The tables are zeroed first so the values checked can only come from this run's Start.
  std::memset(ArcsineTableF, 0, sizeof ArcsineTableF);
  std::memset(ArcsineTableD, 0, sizeof ArcsineTableD);
  ASSERT_EQ(RunFilter(session, false).result, noErr);
  EXPECT_EQ(ArcsineTableF[0][0], 1.0f);
  EXPECT_FLOAT_EQ(ArcsineTableF[256][1], float(std::asin(1.0)));
  // The double table is compared exactly, while the float table gets float rounding.
  EXPECT_EQ(ArcsineTableD[256][1], std::asin(0.5));
  EXPECT_EQ(ArcsineTableD[0][0], 1.0);
}

// The host's fresh buffers hold 0xAB, not zeroes: Start paints the grey ramp
// over them before the opening undo state is written with the picture.
TEST_F(DispatchFixture, StartClearsTheThumbnailBeforeTheOpeningUndoState) {
  ScratchFolder scratch;
  // With the dialog display on, Start prepares the thumbnail and writes the opening undo state.
  session.playInfo = plugInDialogDisplay;
  ASSERT_EQ(Call(SelectorParameters), noErr);
  int16_t result = 0;
  // Start is halted partway and its globals are returned; null means Start failed.
  PluginGlobals* globals = StopInsideStart(session, &result);
  ASSERT_NE(globals, nullptr);
  ASSERT_EQ(globals->undoIndex, 1);  // the opening state, with its file
  // Each entry is {x, y, grey}. The grey is 255 - y whatever x is: y 0 gives 255, y 127 gives 128
  // and y 64 gives 191.
  const int32_t expected[][3] = {{0, 0, 255}, {127, 127, 128}, {5, 64, 191}};
  for (const auto& [x, y, grey] : expected) {
    int32_t r, g, b, a;
    GetPixelRgba8(x, y, &globals->thumbnail, 0, &r, &g, &b, &a);
    EXPECT_EQ(r, grey) << x << "," << y;
    EXPECT_EQ(g, grey) << x << "," << y;
    EXPECT_EQ(b, grey) << x << "," << y;
    EXPECT_EQ(a, 255) << x << "," << y;
  }
  // The undo files live in a per-user folder whose name carries the user id.
  const std::string folder = scratch.Native("quillabrand-" + std::to_string(getuid()) + "/");
  // The opening file is read before the thumbnail is cleared again and another state is pushed.
  // The two files must match, so the opening state was written from an already-cleared thumbnail.
  const Bytes opening = ReadNativeFile(folder + "Quillabrand undo 1");
  ClearThumbnail(globals);
  PushUndoState(globals, true);
  ASSERT_FALSE(opening.empty());
  EXPECT_EQ(opening, ReadNativeFile(folder + "Quillabrand undo 0"));
}

// The 32-bit module's array outlives a run: the next Start clears what the
// last one left in it.
TEST_F(DispatchFixture, StartClearsTheSmallThumbnailOfAnEarlierRun) {
  SetModuleVariant(ModuleVariant32);
  ScratchFolder scratch;
  SmallThumbnail* small = GetSmallThumbnail();
  // Filling with 0xAB stands for the leftovers of an earlier run.
  std::memset(small->rgb, 0xAB, sizeof small->rgb);
  int16_t result = 0;
  ASSERT_NE(StopInsideStart(session, &result), nullptr);
  // Each row must be 255 - y in every byte, over all three channels.
  for (int32_t y = 0; y < kSmallThumbnailSide; ++y) {
    const uint8_t* row = &small->rgb[y * kSmallThumbnailSide * 3];
    const std::vector<uint8_t> ramp(kSmallThumbnailSide * 3, uint8_t(255 - y));
    ASSERT_EQ(std::vector<uint8_t>(row, row + kSmallThumbnailSide * 3), ramp) << "row " << y;
  }
  // The last byte belongs to the last row, so 168 = 255 - 87 pins that row's index at 87.
  EXPECT_EQ(small->rgb[sizeof small->rgb - 1], 168);
}

TEST_F(DispatchFixture, RepeatWithoutParametersShowsNoDialog) {
  // The Parameters call sets showDialog. The run that follows consumes it and clears it to 0, and
  // a later run with no Parameters call keeps it at 0.
  ASSERT_EQ(Call(SelectorParameters), noErr);
  EXPECT_EQ(Parameters()->slots[Slot::showDialog], 1);
  ASSERT_EQ(RunFilter(session, false).result, noErr);
  EXPECT_EQ(Parameters()->slots[Slot::showDialog], 0);
  ASSERT_EQ(RunFilter(session, false).result, noErr);
  EXPECT_EQ(Parameters()->slots[Slot::showDialog], 0);
}

TEST_F(DispatchFixture, ExportSizeResetOnlyByTheCreatingParametersCall) {
  // The first run creates the globals and the export size. The edited values must survive the
  // second run's Parameters call, because only the call that creates the globals resets them.
  ASSERT_EQ(RunFilter(session, true).result, noErr);
  Parameters()->slots[Slot::exportWidth] = 640;
  Parameters()->slots[Slot::psdSizeChoice] = 3;
  ASSERT_EQ(RunFilter(session, true).result, noErr);  // globals exist now
  EXPECT_EQ(Parameters()->slots[Slot::exportWidth], 640);
  EXPECT_EQ(Parameters()->slots[Slot::psdSizeChoice], 3);
}

TEST_F(DispatchFixture, MultichannelIsRefusedWithTheRunEnded) {
  session.source.imageMode = plugInModeMultichannel;
  ASSERT_EQ(Call(SelectorPrepare), noErr);
  // Start refuses multichannel images and still tears the run down completely.
  EXPECT_EQ(Call(SelectorStart), kResultStartFailed);
  EXPECT_EQ(Globals()->workBlock, nullptr);
  EXPECT_EQ(CountLiveBuffers(session), 0u);
}

TEST_F(DispatchFixture, MissingAdvanceStateRefusedIn64BitOnly) {
  // Without the AdvanceState procedure the 64-bit module refuses to start, and it leaves no
  // buffers behind.
  session.failures.noAdvanceState = true;
  EXPECT_EQ(RunFilter(session, false).result, kResultStartFailed);
  EXPECT_EQ(CountLiveBuffers(session), 0u);
}

TEST_F(DispatchFixture, The32BitModuleRendersOneRowPerContinueWithoutAdvanceState) {
  SetModuleVariant(ModuleVariant32);
  session.failures.noAdvanceState = true;
  ASSERT_EQ(Call(SelectorPrepare), noErr);
  ASSERT_EQ(Call(SelectorStart), noErr);
  int continues = 0;
  // The cap of 100 makes a run that never ends fail the test instead of hanging it.
  while (Globals()->workBlock && continues < 100) {
    ASSERT_EQ(Call(SelectorContinue), noErr);
    ++continues;
  }
  EXPECT_EQ(continues, 10);  // one per row of the 10-row image
}

TEST_F(DispatchFixture, AbortEndsTheRunWithCancel) {
  Open(8, 40);  // the host is asked on every 32nd row
  // Zero makes the first abort query report a cancel.
  session.failures.abortAfter = 0;
  const FilterRunOutcome outcome = RunFilter(session, false);
  EXPECT_EQ(outcome.result, userCanceledErr);
  EXPECT_EQ(CountLiveBuffers(session), 0u);
}

TEST_F(DispatchFixture, FailedAdvanceStateIsPassedOnWithTheRunEnded) {
  // AdvanceState begins failing after three calls. Its error code must come back as the run's
  // result unchanged.
  session.failures.advanceStateErrorAfter = 3;
  session.failures.advanceStateError = -36;
  EXPECT_EQ(RunFilter(session, false).result, -36);
  EXPECT_EQ(CountLiveBuffers(session), 0u);
}

TEST_F(DispatchFixture, ContinueWithoutARunAsksForNothingMore) {
  // With no run in progress, Continue empties the in and out rectangles so the host asks for no
  // more data.
  ASSERT_EQ(Call(SelectorPrepare), noErr);
  EXPECT_EQ(Call(SelectorContinue), noErr);
  EXPECT_EQ(session.record.inRect.right - session.record.inRect.left, 0);
  EXPECT_EQ(session.record.outRect.bottom - session.record.outRect.top, 0);
}

TEST_F(DispatchFixture, WithoutABufferSuiteRunBuffersComeFromOwnMemory) {
  // With no buffer suite, the run takes its buffers from its own memory and still succeeds.
  session.failures.noBufferProcs = true;
  EXPECT_EQ(RunFilter(session, false).result, noErr);
}

// AllocRunBuffers is called on bare zeroed records. On failure it must set a result of 3, empty
// the input rectangle so the host supplies nothing, and leave no partial buffers.
TEST(RunAllocation, FailureGivesThreeWithEmptyRectangles) {
  FilterRecord record{};
  ParameterBlock block{};
  PluginGlobals globals{};
  int16_t result = 0;
  globals.result = &result;
  globals.filterRecord = &record;
  globals.parameterBlock = &block;
  record.inRect = Rect{0, 0, 5, 5};
  globals.rowBufferSize = -1;  // no allocation can satisfy this
  EXPECT_FALSE(AllocRunBuffers(&globals));
  EXPECT_EQ(result, 3);
  EXPECT_EQ(record.inRect.bottom, 0);
  EXPECT_EQ(globals.workBlock, nullptr);
  EXPECT_EQ(globals.rowBuffer.data, nullptr);
}

TEST_F(DispatchFixture, HostBuffersThatCannotBeLockedAreGivenBack) {
  // Host buffers that are allocated but cannot be locked must be disposed, so the live buffer
  // count ends at zero.
  session.failures.failBufferLock = true;
  EXPECT_EQ(RunFilter(session, false).result, noErr);  // own memory stands in
  EXPECT_EQ(CountLiveBuffers(session), 0u);
}

TEST_F(DispatchFixture, GlobalsHandleRoutineSizesFromTheRecord) {
  PrepareFilterRecord(session);
  SetActiveHostSession(&session);
  int16_t result = 0;
  // The remembered record, data and result are what CreateGlobalsHandle and LockEntryHandles work
  // on. They are cleared at the end so no later call reaches this test's local result.
  RememberEntryArguments(&session.record, &session.data, &result);
  CreateGlobalsHandle();
  ASSERT_EQ(result, noErr);
  ASSERT_NE(session.data, 0);
  EXPECT_GE(FindSessionHandle(session, reinterpret_cast<Handle>(session.data))->size,
            static_cast<int32_t>(sizeof(PluginGlobals)));
  // No parameters handle exists yet, so locking sets filterBadParameters.
  LockEntryHandles();
  EXPECT_EQ(result, filterBadParameters);  // no parameters handle yet
  RememberEntryArguments(nullptr, nullptr, nullptr);
  SetActiveHostSession(nullptr);
}

TEST_F(DispatchFixture, EveryCallRefreshesTheModuleInstance) {
  // Even About must set the module instance again.
  SetModuleInstance(nullptr);
  Call(SelectorAbout);
  EXPECT_NE(GetModuleInstance(), nullptr);
}

// A layer filtered through the host: its colour comes out as a flat image's
// of the same pixels; an editable layer's transparency becomes opaque where
// the filter writes, a protected one is never handed to the plug-in.
TEST(FilterRunOfALayer, ColourAsFlatTransparencyOpaqueWhereWritten) {
  const int32_t width = 16, height = 6;
  std::vector<uint8_t> leftHalf(size_t(width) * height, 0);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width / 2; ++x) leftHalf[size_t(y) * width + x] = 255;
  // Each call opens a fresh session, writes the settings as text into the play descriptor and
  // returns the filtered image.
  auto run = [&](const HostImage& image, LayerTransparency transparency, const std::vector<uint8_t>& selection) {
    HostSession session;
    OpenHostDocument(session, image, TestEntry);
    session.transparency = transparency;
    session.selection = selection;
    for (const char* setting : {"glue=difference", "seed=5", "shape=3"}) {
      std::string problem;
      EXPECT_TRUE(PutSettingText(setting, session.playDescriptor, problem)) << problem;
    }
    session.hasPlayDescriptor = true;
    const FilterRunOutcome outcome = RunFilter(session, false);
    EXPECT_EQ(outcome.result, noErr) << outcome.hostError;
    return session.result;
  };
  // Six image modes, given by their host mode codes.
  for (int16_t mode : {int16_t(3), int16_t(1), int16_t(11), int16_t(10), int16_t(16), int16_t(17)}) {
    for (LayerTransparency transparency : {LayerTransparency::Editable, LayerTransparency::Protected}) {
      for (bool selected : {false, true}) {
        const bool editable = transparency == LayerTransparency::Editable;
        SCOPED_TRACE("mode " + std::to_string(mode) + (editable ? " editable" : " protected") +
                     (selected ? " with selection" : ""));
        const HostImage flat = PatternImage(width, height, mode);
        // An editable layer gets an extra transparency plane after the colour planes. A protected
        // layer is the flat image itself, so the plug-in never sees its transparency.
        const HostImage layer = editable ? WithTransparencyPlane(flat) : flat;
        const std::vector<uint8_t> selection = selected ? leftHalf : std::vector<uint8_t>{};
        const HostImage flatOut = run(flat, LayerTransparency::None, selection);
        const HostImage layerOut = run(layer, transparency, selection);
        ASSERT_EQ(layerOut.planes, layer.planes);
        const int32_t bytes = SampleBytes(flat);
        const float one = 1.0f;
        const uint16_t full16 = 32768;
        const uint8_t full8 = 255;
        // The opaque value in the sample width: 255 for one byte, 32768 for two, 1.0f for float.
        const void* full = bytes == 1 ? static_cast<const void*>(&full8)
                                      : bytes == 2 ? static_cast<const void*>(&full16) : &one;
        for (int32_t y = 0; y < height; ++y) {
          for (int32_t x = 0; x < width; ++x) {
            // The colour planes of each layer pixel must equal the flat run's output byte for
            // byte.
            const uint8_t* colour = &layerOut.samples[PixelIndex(layerOut, y, x) * bytes];
            ASSERT_EQ(0, std::memcmp(colour, &flatOut.samples[PixelIndex(flatOut, y, x) * bytes],
                                     size_t(flat.planes) * bytes))
                << x << "," << y;
            if (!editable) continue;
            // Without a selection every pixel is written; with one, only the left half is.
            const bool written = !selected || leftHalf[size_t(y) * width + x] == 255;
            // The transparency sample sits just after the colour planes, so its index is the pixel
            // index plus flat.planes.
            const uint8_t* before = &layer.samples[(PixelIndex(layer, y, x) + flat.planes) * bytes];
            ASSERT_EQ(0, std::memcmp(colour + size_t(flat.planes) * bytes, written ? full : before, bytes))
                << "transparency at " << x << "," << y;
          }
        }
      }
    }
  }
}
