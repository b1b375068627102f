// Presses, drags, pans and releases over the main dialog's painted controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/ui/dialog_test_support.h"
#include "ui/control_state.h"
#include "ui/dialog_commands.h"
#include "ui/memory_dots.h"
#include "ui/mouse_input.h"
#include "ui/skin_layout.h"
#include "ui/skin_paint.h"

namespace {
SkinRect RectOf(int id) {
  SkinRect rect;
  SkinItemRect(id, &rect);
  return rect;
}

// A press as the system delivers it: button down, then the posted move.
void Press(OpenDialog& d, int x, int y, bool right = false) {
  Fake().postedMoves.clear();
  OnDialogButtonDown(d.dialog, right, 0, MousePoint(x, y));
  for (const auto& move : Fake().postedMoves) OnDialogMouseMove(d.dialog, move.first, move.second);
}

// A dialog with a preview tile in memory (no host procedures), zoomed in.
struct PreviewDialog : OpenDialog {
  std::vector<uint8_t> in, out;
  PreviewDialog() {
    SetFilterRect(0, 0, 2000, 3000);
    record.planes = 3;
    record.imageMode = plugInModeRGBColor;
    record.inRect = record.outRect = Rect{0, 0, 20, 20};
    in.assign(20 * 60, 200);
    out.assign(20 * 60, 0);
    record.inData = in.data();
    record.outData = out.data();
    record.inRowBytes = record.outRowBytes = 60;
    record.inHiPlane = record.outHiPlane = 2;
    globals.workWidth = globals.workHeight = 20;
    globals.lastRow = globals.lastColumn = 19;
    globals.fittedFrame = Rect{0, 0, 300, 400};
    SetSlotByte(&block, Slot::previewPossible, 1, 1);
    block.slots[Slot::previewReduction] = 2;
    globals.fitReduction = globals.dialogFitReduction = 8;
  }
};
}  // namespace

TEST(DialogMouse, SliderPressJumpsDragsAndReleases) {
  OpenDialog d;
  const SkinRect slider = RectOf(QB_IDC_WARPING);
  Press(d, slider.left + 5, slider.top + 3);
  EXPECT_TRUE(Fake().captured);
  EXPECT_EQ(d.block.slots[Slot::activeControl], QB_IDC_WARPING);
  EXPECT_EQ(GetControlValue(QB_IDC_WARPING), 0);
  EXPECT_EQ(Fake().texts[QB_IDC_WARPING_BOX], "0");
  EXPECT_TRUE(Fake().timers.empty());  // the box follows without scheduling a refresh

  OnDialogMouseMove(d.dialog, 0, MousePoint(slider.right + 300, slider.top));
  EXPECT_EQ(GetControlValue(QB_IDC_WARPING), 100);
  EXPECT_EQ(Fake().texts[QB_IDC_WARPING_BOX], "100");
  EXPECT_EQ(FakeLastThumbX(slider.top), slider.right - 14);

  const int32_t undoBefore = d.globals.undoIndex;
  OnDialogButtonUp(d.dialog, false);
  EXPECT_FALSE(Fake().captured);
  EXPECT_EQ(d.block.slots[Slot::activeControl], -1);
  EXPECT_EQ(d.block.slots[Slot::warping], 100);
  EXPECT_EQ(d.globals.undoIndex, undoBefore ^ 1);  // one state, not a second from the capture change
  EXPECT_TRUE(Fake().postedCommands.empty());
}

// A slider keeps what it reached when the capture is taken away: the drag
// ends as a release would end it, rendered and recorded.
TEST(DialogMouse, LostCaptureEndsTheDrag) {
  for (const bool cancelMode : {false, true}) {
    SCOPED_TRACE(cancelMode ? "WM_CANCELMODE" : "capture to another window");
    OpenDialog d;
    const SkinRect slider = RectOf(QB_IDC_HUE);
    Press(d, slider.left + 40, slider.top + 2);
    ASSERT_EQ(d.block.slots[Slot::activeControl], QB_IDC_HUE);
    const int32_t undoBefore = d.globals.undoIndex;
    int otherWindow = 0;
    if (cancelMode) {
      OnDialogCancelMode(d.dialog);
    } else {
      Fake().captured = false;  // another window took the mouse
      OnDialogCaptureChanged(d.dialog, &otherWindow);
    }
    EXPECT_EQ(d.block.slots[Slot::activeControl], -1);
    EXPECT_FALSE(Fake().captured);
    EXPECT_EQ(d.block.slots[Slot::hue], GetControlValue(QB_IDC_HUE));
    EXPECT_EQ(d.globals.undoIndex, undoBefore ^ 1);
    const int32_t hue = GetControlValue(QB_IDC_HUE);
    OnDialogMouseMove(d.dialog, 0, MousePoint(slider.right, slider.top));  // no button held: no drag
    EXPECT_EQ(GetControlValue(QB_IDC_HUE), hue);
    OnDialogCaptureChanged(d.dialog, &otherWindow);  // nothing in progress: nothing happens
    OnDialogCancelMode(d.dialog);
    EXPECT_EQ(d.block.slots[Slot::activeControl], -1);
    EXPECT_EQ(d.globals.undoIndex, undoBefore ^ 1);
  }
}

TEST(DialogMouse, TheDialogTakingTheCaptureAgainEndsNoPress) {
  OpenDialog d;
  const SkinRect slider = RectOf(QB_IDC_HUE);
  Press(d, slider.left + 40, slider.top + 2);
  const int32_t undoBefore = d.globals.undoIndex;
  OnDialogCaptureChanged(d.dialog, d.dialog);
  EXPECT_EQ(d.block.slots[Slot::activeControl], QB_IDC_HUE);
  EXPECT_EQ(d.globals.undoIndex, undoBefore);  // nothing rendered or recorded yet
  OnDialogMouseMove(d.dialog, 0, MousePoint(slider.right + 50, slider.top));
  EXPECT_EQ(GetControlValue(QB_IDC_HUE), 100);  // still dragging
  OnDialogButtonUp(d.dialog, false);
  EXPECT_EQ(d.block.slots[Slot::activeControl], -1);
  EXPECT_EQ(d.block.slots[Slot::hue], 100);
}

// A second button while a press is held belongs to that press: the press keeps
// its control, its modifiers and the capture, and only the release of the
// button that started it ends it.
TEST(DialogMouse, ASecondButtonDuringAPressChangesNothing) {
  OpenDialog d;
  const int dotId = QB_IDC_FIRST_DOT + 6;
  d.work->dotStates[6] = kDotStored;
  const SkinRect dot = RectOf(dotId);
  Press(d, dot.left + 2, dot.top + 2);
  Press(d, dot.left + 3, dot.top + 3, true);
  OnDialogButtonUp(d.dialog, true);  // the second button's release
  EXPECT_TRUE(Fake().postedCommands.empty());
  EXPECT_TRUE(Fake().captured);
  EXPECT_EQ(d.block.slots[Slot::activeControl], dotId);
  EXPECT_EQ(d.globals.rightClick, 0);
  OnDialogButtonUp(d.dialog, false);
  EXPECT_EQ(Fake().postedCommands, std::vector<int>{dotId});
  EXPECT_EQ(d.globals.rightClick, 0);  // the dot's command recalls; a right click would empty it
  EXPECT_FALSE(Fake().captured);

  // A slider drag goes on, on its own slider, whatever the second button hits
  // and wherever it is released; the release of the press's own button ends it.
  const SkinRect warping = RectOf(QB_IDC_WARPING), hue = RectOf(QB_IDC_HUE);
  for (const bool right : {false, true}) {
    SCOPED_TRACE(right ? "right press" : "left press");
    const int32_t hueBefore = GetControlValue(QB_IDC_HUE);
    Press(d, warping.left + 5, warping.top + 3, right);
    Press(d, hue.left + 100, hue.top + 3, !right);
    const int32_t undoBefore = d.globals.undoIndex;
    OnDialogButtonUp(d.dialog, !right);
    EXPECT_EQ(d.block.slots[Slot::activeControl], QB_IDC_WARPING);
    EXPECT_TRUE(Fake().captured);
    EXPECT_EQ(d.globals.undoIndex, undoBefore);  // nothing recorded yet
    OnDialogMouseMove(d.dialog, 0, MousePoint(warping.right + 300, hue.top));
    EXPECT_EQ(GetControlValue(QB_IDC_WARPING), 100);
    EXPECT_EQ(GetControlValue(QB_IDC_HUE), hueBefore);
    OnDialogButtonUp(d.dialog, right);
    EXPECT_EQ(d.block.slots[Slot::warping], 100);
    EXPECT_EQ(d.block.slots[Slot::activeControl], -1);
    EXPECT_EQ(d.globals.undoIndex, undoBefore ^ 1);
    EXPECT_FALSE(Fake().captured);
    OnDialogMouseMove(d.dialog, 0, MousePoint(warping.left, warping.top));  // the drag is over
    EXPECT_EQ(GetControlValue(QB_IDC_WARPING), 100);
  }
}

// The capture taken away during a press (another window takes it, or
// WM_CANCELMODE: a message box from elsewhere, a switch of application) ends
// the press without its click: a dot, the logo and the thumbnail do nothing,
// and a dot loses its pressed look.
TEST(DialogMouse, APressWhoseCaptureIsTakenEndsWithoutItsClick) {
  int otherWindow = 0;
  const struct {
    const char* name;
    int id;
    int16_t dotState;
    bool right;
  } presses[] = {
      {"stored dot, right button", QB_IDC_FIRST_DOT + 3, kDotStored, true},
      {"stored dot, left button", QB_IDC_FIRST_DOT + 3, kDotStored, false},
      {"empty dot", QB_IDC_FIRST_DOT + 3, kDotEmpty, false},
      {"logo", QB_IDC_LOGO, kDotEmpty, false},
      {"thumbnail", QB_IDC_DOT_THUMBNAIL, kDotEmpty, true},
  };
  for (const bool cancelMode : {false, true}) {
    for (const auto& p : presses) {
      SCOPED_TRACE(std::string(p.name) + (cancelMode ? ", WM_CANCELMODE" : ", capture to another window"));
      OpenDialog d;
      d.work->dotStates[3] = p.dotState;
      d.work->dotKept[3] = 1;
      const SkinRect rect = RectOf(p.id);
      Press(d, rect.left + 2, rect.top + 2, p.right);
      ASSERT_EQ(d.block.slots[Slot::activeControl], p.id);
      Fake().draws.clear();
      if (cancelMode) {
        OnDialogCancelMode(d.dialog);  // the press lets the capture go itself
      } else {
        Fake().captured = false;
        OnDialogCaptureChanged(d.dialog, &otherWindow);
      }
      EXPECT_TRUE(Fake().postedCommands.empty());
      EXPECT_FALSE(Fake().captured);
      EXPECT_EQ(d.block.slots[Slot::activeControl], -1);
      EXPECT_EQ(d.work->dotStates[3], p.dotState);
      EXPECT_EQ(d.work->dotKept[3], 1);
      EXPECT_EQ(GetControlValue(QB_IDC_FIRST_DOT + 3) & 2, 0);
      if (p.id == QB_IDC_FIRST_DOT + 3) {
        ASSERT_FALSE(Fake().draws.empty());
        EXPECT_EQ(Fake().draws.back().id, GetMemoryDotBitmap(p.dotState, 1, false));  // the normal look again
      }
      OnDialogButtonUp(d.dialog, p.right);  // the release that comes later does nothing
      EXPECT_TRUE(Fake().postedCommands.empty());
    }
  }
}

TEST(DialogMouse, DotsAndLogoActOnRelease) {
  OpenDialog d;
  const SkinRect dot = RectOf(QB_IDC_FIRST_DOT + 3);
  Press(d, dot.left + 2, dot.top + 2, true);
  EXPECT_EQ(d.globals.rightClick, 1);
  EXPECT_EQ(GetControlValue(QB_IDC_FIRST_DOT + 3) & 2, 2);
  OnDialogMouseMove(d.dialog, 0, MousePoint(dot.right + 40, dot.top));
  EXPECT_EQ(GetControlValue(QB_IDC_FIRST_DOT + 3) & 2, 0);
  OnDialogButtonUp(d.dialog, true);
  EXPECT_EQ(Fake().postedCommands, std::vector<int>{QB_IDC_FIRST_DOT + 3});
  EXPECT_EQ(d.block.slots[Slot::activeControl], -1);

  Fake().postedCommands.clear();
  const SkinRect logo = RectOf(QB_IDC_LOGO);
  Press(d, logo.left + 1, logo.top + 1);
  EXPECT_EQ(d.globals.rightClick, 0);
  OnDialogButtonUp(d.dialog, false);
  EXPECT_EQ(Fake().postedCommands, std::vector<int>{QB_IDC_LOGO});
}

TEST(DialogMouse, PressesOutsideOrOnDisabledControlsDoNothing) {
  OpenDialog d;
  Press(d, 5, 5);
  EXPECT_FALSE(Fake().captured);
  const SkinRect slider = RectOf(QB_IDC_ZOOM);
  d.work->controlEnabled[QB_IDC_ZOOM] = 0;
  Press(d, slider.left + 30, slider.top + 1);
  EXPECT_FALSE(Fake().captured);
  EXPECT_EQ(d.block.slots[Slot::activeControl], -1);
  const int32_t undoBefore = d.globals.undoIndex;
  OnDialogButtonUp(d.dialog, false);
  EXPECT_EQ(d.globals.undoIndex, undoBefore);
}

TEST(DialogMouse, PreviewPansOnlyWhenThereIsSomethingToPan) {
  PreviewDialog d;
  const SkinRect frame = RectOf(QB_IDC_PREVIEW_FRAME);
  const int x = frame.left + 100, y = frame.top + 100;
  OnDialogMouseMove(d.dialog, 0, MousePoint(x, y));
  EXPECT_EQ(Fake().cursors.back(), CursorHand);
  Press(d, x, y);
  EXPECT_TRUE(Fake().captured);
  EXPECT_EQ(d.block.slots[Slot::activeControl], QB_IDC_PREVIEW_FRAME);
  OnDialogMouseMove(d.dialog, 0, MousePoint(x - 30, y - 10));
  EXPECT_EQ(d.block.slots[Slot::panX], 60);
  EXPECT_EQ(d.block.slots[Slot::panY], 20);
  EXPECT_EQ(Fake().cursors.back(), CursorGrab);
  EXPECT_EQ(d.out[0], 200);  // the unfiltered tile shows while panning
  OnDialogButtonUp(d.dialog, false);
  EXPECT_EQ(d.block.slots[Slot::activeControl], -1);

  // At the fit reduction, or without a preview, the press takes nothing.
  d.block.slots[Slot::previewReduction] = 8;
  Press(d, x, y);
  EXPECT_FALSE(Fake().captured);
  d.block.slots[Slot::previewReduction] = 2;
  SetSlotByte(&d.block, Slot::previewPossible, 1, 0);
  Press(d, x, y);
  EXPECT_FALSE(Fake().captured);
  OnDialogMouseMove(d.dialog, 0, MousePoint(x, y));
  EXPECT_EQ(Fake().cursors.back(), CursorArrow);
}

TEST(DialogMouse, TheHandAndGrabShowOnlyOverTheDialogsOwnSurface) {
  PreviewDialog d;
  const SkinRect frame = RectOf(QB_IDC_PREVIEW_FRAME);
  OnDialogMouseMove(d.dialog, 0, MousePoint(frame.left + 100, frame.top + 100));
  ASSERT_EQ(GetCursorState(), CursorHand);
  int childControl = 0;
  const struct {
    void* window;
    bool clientArea;
    bool answered;
  } cases[] = {{&childControl, true, false}, {d.dialog, false, false}, {d.dialog, true, true}};
  for (const auto& c : cases) {
    Fake().cursors.clear();
    EXPECT_EQ(OnDialogSetCursor(d.dialog, c.window, c.clientArea), c.answered);
    EXPECT_EQ(Fake().cursors, c.answered ? std::vector<DialogCursor>{CursorHand} : std::vector<DialogCursor>{});
  }
  OnDialogMouseMove(d.dialog, 0, MousePoint(5, 5));  // off the preview: the class arrow serves
  EXPECT_FALSE(OnDialogSetCursor(d.dialog, d.dialog, true));
}

TEST(DialogMouse, PanStepIsComputedInThirtyTwoBits) {
  PreviewDialog d;
  d.SetFilterRect(0, 0, 32000, 32000);
  d.globals.fittedFrame = Rect{0, 0, 10, 10};  // pan limit (160 - 10) x 200 = 30000
  d.block.slots[Slot::previewReduction] = 200;
  d.globals.fitReduction = d.globals.dialogFitReduction = 300;
  const SkinRect frame = RectOf(QB_IDC_PREVIEW_FRAME);
  Press(d, frame.left + 300, frame.top + 50);
  OnDialogMouseMove(d.dialog, 0, MousePoint(frame.left + 100, frame.top + 50));  // 200 x 200 = 40000
  EXPECT_EQ(d.block.slots[Slot::panX], 30000);  // in 16 bits the step would have wrapped and pulled it to 0
  OnDialogButtonUp(d.dialog, false);
}

TEST(DialogMouse, DotPicturesByStateKeptAndPress) {
  const struct {
    int32_t state, kept;
    bool pressed;
    int bitmap;
  } cases[] = {{0, 0, false, 203}, {0, 1, true, 210},  {1, 0, false, 213}, {1, 1, true, 216},
               {2, 0, true, 211},  {2, 1, false, 208}, {7, 0, false, 203}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetMemoryDotBitmap(c.state, c.kept, c.pressed), c.bitmap) << c.state << c.kept << c.pressed;
  }
  OpenDialog d;
  d.work->dotStates[4] = 1;
  d.work->dotKept[4] = 1;
  Fake().draws.clear();
  const SkinRect dot = RectOf(QB_IDC_FIRST_DOT + 4);
  Press(d, dot.left + 1, dot.top + 1);
  ASSERT_FALSE(Fake().draws.empty());
  EXPECT_EQ(Fake().draws.back().id, 216);  // pressed and inside
  EXPECT_EQ(Fake().draws.back().rect.top, dot.top + 2);
  OnDialogButtonUp(d.dialog, false);
  EXPECT_EQ(Fake().draws.back().id, 215);
}

// A press right after typing ends the box's pause first: Undo after the drag
// goes back to the typed number, as if the person had waited.
TEST(DialogMouse, APressRightAfterTypingKeepsTheTypedStateForUndo) {
  OpenDialog d;
  const int32_t warping = d.block.slots[Slot::warping];
  SeamSetText(d.dialog, QB_IDC_HUE_BOX, "77");
  const SkinRect slider = RectOf(QB_IDC_WARPING);
  Press(d, slider.left + 60, slider.top + 3);
  EXPECT_TRUE(Fake().timers.empty());
  OnDialogButtonUp(d.dialog, false);
  ASSERT_NE(d.block.slots[Slot::warping], warping);
  OnDialogCommand(d.dialog, QB_IDC_UNDO, 0);
  EXPECT_EQ(d.block.slots[Slot::warping], warping);
  EXPECT_EQ(d.block.slots[Slot::hue], 77);
  EXPECT_EQ(Fake().texts[QB_IDC_HUE_BOX], "77");
}
