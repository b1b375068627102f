// The main dialog over the substitute host: the first preview, refreshes,
// a host that fails the first tile, zoom and pan, the dot thumbnail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "files/state_files.h"
#include "records/plugin_records.h"
#include "resources/resource_ids.h"
#include "sdk/rect16.h"
#include "tests/support/native_files.h"
#include "tests/support/started_run.h"
#include "tests/ui/dialog_test_support.h"
#include "ui/control_state.h"
#include "ui/dialog_commands.h"
#include "ui/memory_dots.h"
#include "ui/skin_layout.h"

namespace {
// Start stopped where the host would open the dialog, and the dialog opened.
struct HostDialog {
  HostSession session;
  PluginGlobals* globals = nullptr;
  int16_t result = 0;
  void* dialog = FakeDialogWindow();

  explicit HostDialog(const HostImage& image, HostFailures failures = {}) {
    OpenHostDocument(session, image, PluginEntryInProcess);
    globals = StopInsideStart(session, &result);
    session.failures = failures;  // from the dialog's own requests on
    session.advanceStateCalls = 0;
    ResetFake();
    if (globals) OnInitDialog(dialog, globals);
  }
  ~HostDialog() { SetActiveHostSession(nullptr); }
  ParameterBlock* Block() { return globals->parameterBlock; }
  // The host's drawings into the preview frame (the dot thumbnail beside it
  // is drawn by the host too).
  size_t PaneDraws() const {
    SkinRect frame;
    SkinItemRect(QB_IDC_PREVIEW_FRAME, &frame);
    size_t count = 0;
    for (const DisplayPixelsCall& call : session.displayCalls)
      count += call.dstCol >= frame.left && call.dstCol < frame.right && call.dstRow >= frame.top &&
               call.dstRow < frame.bottom;
    return count;
  }
};

SkinRect RectOf(int id) {
  SkinRect rect;
  SkinItemRect(id, &rect);
  return rect;
}
}  // namespace

TEST(DialogHost, OpensWithAPreviewThatFitsTheFrame) {
  HostDialog d(PatternImage(1200, 900, plugInModeRGBColor));
  ASSERT_NE(d.globals, nullptr);
  EXPECT_EQ(d.result, noErr);
  EXPECT_EQ(d.globals->dialogFitReduction, 3);  // 1200 / 542 and 900 / 443 round up to 3
  EXPECT_EQ(d.Block()->slots[Slot::previewReduction], 3);
  EXPECT_EQ(Fake().texts[QB_IDC_ZOOM_FULL], "33%");
  EXPECT_TRUE(Fake().enabled[QB_IDC_ZOOM_IN]);
  EXPECT_FALSE(Fake().enabled[QB_IDC_ZOOM_OUT]);

  // The first paint shows the tile centred in the frame with white margins.
  d.session.displayCalls.clear();
  Fake().draws.clear();
  OnPaintDialog(d.dialog, &d);
  ASSERT_EQ(d.PaneDraws(), 1u);
  const DisplayPixelsCall& shown = d.session.displayCalls[0];
  const SkinRect frame = RectOf(QB_IDC_PREVIEW_FRAME);
  EXPECT_EQ(shown.dstCol, (frame.left + frame.right - 400) / 2);
  EXPECT_EQ(shown.dstRow, (frame.top + frame.bottom - 300) / 2);
  bool margin = false;
  for (const FakeDraw& draw : Fake().draws) margin |= draw.what == "fill" && draw.clipped;
  EXPECT_TRUE(margin);
}

TEST(DialogHost, AFailedFirstTileLeavesADialogWithoutPreview) {
  HostFailures failures;
  failures.advanceStateErrorAfter = 0;
  HostDialog d(PatternImage(300, 200, plugInModeRGBColor), failures);
  ASSERT_NE(d.globals, nullptr);
  EXPECT_EQ(d.result, noErr);
  EXPECT_EQ(GetSlotByte(d.Block(), Slot::previewPossible, 1), 0);
  d.session.displayCalls.clear();
  OnPaintDialog(d.dialog, &d);
  SeamSetListSelection(d.dialog, QB_IDC_MERGE, 2);
  OnDialogCommand(d.dialog, QB_IDC_MERGE, 1);
  EXPECT_EQ(d.Block()->slots[Slot::merge], 3);  // the rest of the dialog works
  EXPECT_EQ(d.PaneDraws(), 0u);
  EXPECT_FALSE(Fake().enabled[QB_IDC_ZOOM_IN]);
}

TEST(DialogHost, EditsRefreshOnceAfterTheLastKeystroke) {
  HostDialog d(PatternImage(300, 200, plugInModeRGBColor));
  ASSERT_NE(d.globals, nullptr);
  d.session.displayCalls.clear();
  for (const char* typed : {"1", "12", "120"}) SeamSetText(d.dialog, QB_IDC_SOFTNESS_BOX, typed);
  EXPECT_EQ(d.PaneDraws(), 0u);
  EXPECT_EQ(Fake().timers.count(kEditRefreshTimer), 1u);
  OnDialogTimer(d.dialog, kEditRefreshTimer);
  EXPECT_EQ(d.PaneDraws(), 1u);
  EXPECT_EQ(d.Block()->slots[Slot::softness], 100);
  EXPECT_EQ(Fake().texts[QB_IDC_SOFTNESS_BOX], "100");

  SeamSetListSelection(d.dialog, QB_IDC_GLUE, 9);  // a list change renders at once
  OnDialogCommand(d.dialog, QB_IDC_GLUE, 1);
  EXPECT_EQ(d.PaneDraws(), 2u);
  EXPECT_EQ(d.Block()->slots[Slot::glue], 10);
}

TEST(DialogHost, AfterTheRefreshABoxShowsTheNumberUsedWithOneRender) {
  HostDialog d(PatternImage(300, 200, plugInModeRGBColor));
  ASSERT_NE(d.globals, nullptr);
  const struct {
    const char* typed;
    int32_t used;
  } cases[] = {{"42abc", 42}, {"abc", 0}, {"nan", 0}, {"0x50", 0}, {" 50", 50}, {"1e3", 1}};
  for (const auto& c : cases) {
    d.session.displayCalls.clear();
    const int32_t undoBefore = d.globals->undoIndex;
    SeamSetText(d.dialog, QB_IDC_WARPING_BOX, c.typed);
    OnDialogTimer(d.dialog, kEditRefreshTimer);
    EXPECT_EQ(d.Block()->slots[Slot::warping], c.used) << c.typed;
    EXPECT_EQ(GetControlValue(QB_IDC_WARPING), c.used) << c.typed;
    EXPECT_EQ(Fake().texts[QB_IDC_WARPING_BOX], std::to_string(c.used)) << c.typed;
    EXPECT_EQ(d.PaneDraws(), 1u) << c.typed;
    EXPECT_TRUE(Fake().timers.empty()) << c.typed << ": no second refresh pending";
    EXPECT_EQ(d.globals->undoIndex, undoBefore ^ 1) << c.typed << ": one undo state";
  }
}

TEST(DialogHost, ADotWhoseFileCannotBeReadLeavesTheDotThumbnailEmpty) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged file" : "missing file");
    ScratchFolder scratch;
    HostDialog d(PatternImage(300, 200, plugInModeRGBColor));
    ASSERT_NE(d.globals, nullptr);
    WorkBlock* work = d.globals->workBlock;
    auto hover = [&d](int id) {
      const SkinRect rect = RectOf(id);
      OnDialogMouseMove(d.dialog, 0, MousePoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    };
    OnDialogCommand(d.dialog, QB_IDC_FIRST_DOT + 3, 0);  // stores dot 3 with its picture
    ASSERT_EQ(work->dotStates[3], kDotCurrent);
    PathRecord path;
    ASSERT_EQ(MemoryDotPath(&path, 3, 0), 0);
    std::string file = path.path;  // the portable form of a native path
    std::replace(file.begin(), file.end(), '\\', '/');
    if (damaged) {
      WriteNativeFile(file, Bytes{0, 0, 0, 200, 1, 2});
    } else {
      ASSERT_EQ(std::remove(file.c_str()), 0);
    }
    hover(QB_IDC_FIRST_DOT);  // the opening settings' dot: its picture is shown
    ASSERT_EQ(work->shownDot, 0);
    ASSERT_GT(work->dotThumbnail.tileCount, 0);
    hover(QB_IDC_FIRST_DOT + 3);
    EXPECT_EQ(work->shownDot, -1);
    EXPECT_EQ(work->dotThumbnail.tileCount, 0) << "another dot's picture is shown";
    // A click on the empty thumbnail changes nothing.
    d.Block()->slots[Slot::hue] = 9;
    ShowSettingsInControls(d.dialog, d.globals);
    const int32_t undoBefore = d.globals->undoIndex;
    OnDialogCommand(d.dialog, QB_IDC_DOT_THUMBNAIL, 0);
    EXPECT_EQ(d.Block()->slots[Slot::hue], 9);
    EXPECT_EQ(work->dotStates[3], kDotCurrent);
    EXPECT_EQ(work->dotStates[0], kDotStored);
    EXPECT_EQ(d.globals->undoIndex, undoBefore);
    // Back on a readable dot, its picture comes back.
    hover(QB_IDC_FIRST_DOT);
    EXPECT_EQ(work->shownDot, 0);
    EXPECT_GT(work->dotThumbnail.tileCount, 0);
  }
}

TEST(DialogHost, ZoomedInThePreviewPansAndTheReleaseRendersOnce) {
  HostDialog d(PatternImage(1200, 900, plugInModeRGBColor));
  ASSERT_NE(d.globals, nullptr);
  OnDialogCommand(d.dialog, QB_IDC_ZOOM_FULL, 0);
  EXPECT_EQ(d.Block()->slots[Slot::previewReduction], 1);
  EXPECT_EQ(Fake().texts[QB_IDC_ZOOM_FULL], "100%");
  EXPECT_FALSE(Fake().enabled[QB_IDC_ZOOM_IN]);
  EXPECT_TRUE(Fake().enabled[QB_IDC_ZOOM_OUT]);
  const int32_t panX = d.Block()->slots[Slot::panX];
  EXPECT_GT(panX, 0);  // the view stays on the image's centre

  const SkinRect frame = RectOf(QB_IDC_PREVIEW_FRAME);
  const int x = frame.left + 200, y = frame.top + 200;
  OnDialogButtonDown(d.dialog, false, 0, MousePoint(x, y));
  ASSERT_EQ(d.Block()->slots[Slot::activeControl], QB_IDC_PREVIEW_FRAME);
  const int32_t advances = d.session.advanceStateCalls;
  OnDialogMouseMove(d.dialog, 0, MousePoint(x + 10, y));
  EXPECT_EQ(d.session.advanceStateCalls, advances + 1);  // one tile per move
  EXPECT_EQ(d.Block()->slots[Slot::panX], panX - 10);
  OnDialogMouseMove(d.dialog, 0, MousePoint(x + 10, y));  // no movement: no tile
  EXPECT_EQ(d.session.advanceStateCalls, advances + 1);

  d.session.displayCalls.clear();
  OnDialogButtonUp(d.dialog, false);
  EXPECT_EQ(d.PaneDraws(), 1u);
  EXPECT_EQ(d.Block()->slots[Slot::activeControl], -1);

  OnDialogCommand(d.dialog, QB_IDC_ZOOM_OUT, 0);
  OnDialogCommand(d.dialog, QB_IDC_ZOOM_OUT, 0);
  EXPECT_EQ(d.Block()->slots[Slot::previewReduction], 3);  // back at the fit: the pan is gone
  EXPECT_EQ(d.Block()->slots[Slot::panX], 0);
  OnDialogCommand(d.dialog, QB_IDC_ZOOM_OUT, 0);
  EXPECT_EQ(d.Block()->slots[Slot::previewReduction], 3);
}

// Images wider or taller than int16 holds once a pan is added: at full size
// and one step out the preview renders and draws, a drag takes the pan to
// both ends, and the tile there reaches the image's edge.
TEST(DialogHost, WideAndTallImagesPreviewAtFullSizeWithThePanAtBothEnds) {
  struct Size {
    int32_t width, height;
  };
  const Size sizes[] = {{20000, 64}, {30000, 64}, {100, 30000}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
    HostDialog d(PatternImage(size.width, size.height, plugInModeRGBColor));
    ASSERT_NE(d.globals, nullptr);
    const Rect& in = d.session.record.inRect;
    const SkinRect frame = RectOf(QB_IDC_PREVIEW_FRAME);
    const int x = frame.left + 200, y = frame.top + 200;
    // A drag across the whole image and the release, which renders and draws.
    auto drag = [&](int sign) {
      OnDialogButtonDown(d.dialog, false, 0, MousePoint(x, y));
      OnDialogMouseMove(d.dialog, 0, MousePoint(x + sign * 32000, y + sign * 32000));
      d.session.displayCalls.clear();
      OnDialogButtonUp(d.dialog, false);
    };
    for (int command : {QB_IDC_ZOOM_FULL, QB_IDC_ZOOM_OUT}) {
      SCOPED_TRACE(command);
      d.session.displayCalls.clear();
      OnDialogCommand(d.dialog, command, 0);
      const int32_t k = d.Block()->slots[Slot::previewReduction];
      EXPECT_GT(d.PaneDraws(), 0u);
      ASSERT_LT(in.left, in.right);
      ASSERT_LT(in.top, in.bottom);
      drag(-1);  // the image moves left and up: the far ends
      EXPECT_EQ(d.PaneDraws(), 1u);
      EXPECT_EQ(in.right, size.width / k);
      EXPECT_EQ(in.bottom, size.height / k);
      drag(1);
      EXPECT_EQ(d.PaneDraws(), 1u);
      EXPECT_EQ(in.left, 0);
      EXPECT_EQ(in.top, 0);
      EXPECT_EQ(d.Block()->slots[Slot::panX], 0);
      EXPECT_EQ(d.Block()->slots[Slot::panY], 0);
    }
  }
}

// A strip shorter than its fit reduction shows one row of it on opening,
// not an empty preview.
TEST(DialogHost, AStripOpensWithAPreviewAtItsFitReduction) {
  HostDialog d(PatternImage(30000, 40, plugInModeRGBColor));
  ASSERT_NE(d.globals, nullptr);
  EXPECT_EQ(d.Block()->slots[Slot::previewReduction], 56);
  const Rect& in = d.session.record.inRect;
  EXPECT_EQ(Rect16Height(&in), 1);
  EXPECT_EQ(Rect16Width(&in), 30000 / 56);
  d.session.displayCalls.clear();
  OnPaintDialog(d.dialog, &d);
  EXPECT_EQ(d.PaneDraws(), 1u);
}

// Windows takes the focus from a control it disables, and with no control
// holding it Enter and Escape do nothing: the focus moves on first.
TEST(DialogHost, AZoomButtonPassesTheFocusOnBeforeItIsDisabled) {
  HostDialog d(PatternImage(1200, 900, plugInModeRGBColor));  // fit reduction 3
  ASSERT_NE(d.globals, nullptr);
  const struct {
    int button;
    int32_t reduction;  // after two presses
  } cases[] = {{QB_IDC_ZOOM_IN, 1}, {QB_IDC_ZOOM_OUT, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Fake().focus = c.button;  // clicked, as a person does
    OnDialogCommand(d.dialog, c.button, 0);
    EXPECT_EQ(Fake().focus, c.button);  // still enabled: keeps it
    OnDialogCommand(d.dialog, c.button, 0);
    EXPECT_EQ(d.Block()->slots[Slot::previewReduction], c.reduction);
    EXPECT_FALSE(Fake().enabled[c.button]);
    EXPECT_NE(Fake().focus, kFakeNoFocus);
    EXPECT_NE(Fake().focus, c.button);
    EXPECT_TRUE(Fake().focus == kFakeDialogFocus || Fake().enabled[Fake().focus]);
  }
  // A control that keeps its state keeps the focus.
  Fake().focus = QB_IDC_HUE_BOX;
  OnDialogCommand(d.dialog, QB_IDC_ZOOM_FULL, 0);
  EXPECT_FALSE(Fake().enabled[QB_IDC_ZOOM_IN]);
  EXPECT_EQ(Fake().focus, QB_IDC_HUE_BOX);
}

TEST(DialogHost, DeepImagesShowConvertedPixels) {
  for (int16_t mode : {plugInModeRGB48, plugInModeGray16}) {
    HostDialog d(PatternImage(200, 100, mode));
    ASSERT_NE(d.globals, nullptr) << mode;
    d.session.displayCalls.clear();
    OnPaintDialog(d.dialog, &d);
    ASSERT_EQ(d.PaneDraws(), 1u) << mode;
    EXPECT_EQ(d.session.displayCalls[0].map.imageMode, mode == plugInModeRGB48 ? 3 : 1);
  }
}

// A command or a press right after typing: the typed change is rendered once,
// as its pause would have rendered it, before the command acts (Save and the
// dots take their thumbnail from the preview); the command's own change is
// rendered once more, and nothing twice.
TEST(DialogHost, TypingThenACommandRendersEachChangeOnce) {
  HostDialog d(PatternImage(300, 200, plugInModeRGBColor));
  ASSERT_NE(d.globals, nullptr);
  const struct {
    int id;
    size_t ownDraws;
  } cases[] = {{QB_IDC_LOGO, 0}, {QB_IDC_RANDOM_SEED, 1}, {QB_IDC_NEXT_GLUE, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    d.session.displayCalls.clear();
    SeamSetText(d.dialog, QB_IDC_SOFTNESS_BOX, "12");
    OnDialogCommand(d.dialog, c.id, 0);
    EXPECT_EQ(d.PaneDraws(), 1 + c.ownDraws);
    EXPECT_EQ(d.Block()->slots[Slot::softness], 12);
    d.session.displayCalls.clear();
    OnDialogCommand(d.dialog, c.id, 0);
    EXPECT_EQ(d.PaneDraws(), c.ownDraws);
  }

  // A slider press: the typed change renders at the press, the drag at its release.
  const SkinRect slider = RectOf(QB_IDC_WARPING);
  d.session.displayCalls.clear();
  SeamSetText(d.dialog, QB_IDC_SOFTNESS_BOX, "30");
  OnDialogButtonDown(d.dialog, false, 0, MousePoint(slider.left + 5, slider.top + 3));
  EXPECT_EQ(d.PaneDraws(), 1u);
  OnDialogMouseMove(d.dialog, 0, MousePoint(slider.left + 40, slider.top + 3));
  OnDialogButtonUp(d.dialog, false);
  EXPECT_EQ(d.PaneDraws(), 2u);
  EXPECT_EQ(d.Block()->slots[Slot::softness], 30);
  EXPECT_TRUE(Fake().timers.empty());
}
