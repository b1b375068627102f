// The main dialog's controls and settings through the fake window system.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "resources/resource_ids.h"
#include "tests/ui/dialog_test_support.h"
#include "ui/control_state.h"
#include "ui/control_table.h"
#include "ui/dialog_commands.h"
#include "ui/skin_layout.h"
#include "ui/skin_paint.h"

namespace {
// Sets the box text through the fake window system, which notifies the dialog as typing would.
void Type(void* dialog, int box, const char* text) { SeamSetText(dialog, box, text); }
}  // namespace

TEST(DialogOpening, ControlsShowTheSettings) {
  OpenDialog d;
  // After opening, the render target slot is 1 and the active control slot is -1.
  EXPECT_EQ(d.block.slots[Slot::renderTarget], 1);
  EXPECT_EQ(d.block.slots[Slot::activeControl], -1);
  EXPECT_EQ(Fake().listItems[QB_IDC_GLUE].size(), 62u);
  EXPECT_EQ(Fake().listItems[QB_IDC_STRIPE_KIND].size(), 4u);
  EXPECT_EQ(Fake().listItems[QB_IDC_MERGE].size(), 4u);
  EXPECT_EQ(Fake().listItems[QB_IDC_SHAPE].size(), 7u);
  EXPECT_EQ(Fake().listItems[QB_IDC_STRIPE_KIND][0], "a");
  EXPECT_EQ(FakeSelectedItem(QB_IDC_GLUE), "normal");
  EXPECT_EQ(Fake().texts[QB_IDC_OVERLAP_BOX], "75");
  EXPECT_EQ(GetControlValue(QB_IDC_OVERLAP), 75);
  EXPECT_EQ(Fake().icons[QB_IDC_UNDO], QB_ICO_UNDO);
  EXPECT_EQ(Fake().texts[QB_IDC_UNDO], "");
  EXPECT_EQ(Fake().icons.count(QB_IDC_OK), 0u);
  EXPECT_TRUE(Fake().timers.empty());  // the program's own box texts schedule nothing
  // Without a preview the zoom buttons are off.
  EXPECT_FALSE(Fake().enabled[QB_IDC_ZOOM_IN]);
  EXPECT_FALSE(Fake().enabled[QB_IDC_ZOOM_FULL]);
  // Even with both zoom buttons off, the full-zoom button still carries its caption.
  EXPECT_EQ(Fake().texts[QB_IDC_ZOOM_FULL], "100%");
  // The end code stays 0 while the dialog is open; OK sets 1 and Cancel sets 2.
  EXPECT_EQ(d.globals.dialogEndCode, 0);
}

TEST(DialogOpening, OutOfRangeSettingsComeBackClamped) {
  CoreFixture f;
  f.block.slots[Slot::overlap] = 250;
  f.block.slots[Slot::shape] = 0;  // no item: the list reads 0, the settings the first item
  f.block.slots[Slot::glue] = 99;
  ResetFake();
  OnInitDialog(FakeDialogWindow(), &f.globals);
  // Overlap is clamped to its 0..100 range, and the box is rewritten with the clamped number.
  EXPECT_EQ(f.block.slots[Slot::overlap], 100);
  EXPECT_EQ(Fake().texts[QB_IDC_OVERLAP_BOX], "100");
  EXPECT_EQ(f.block.slots[Slot::shape], 1);
  EXPECT_EQ(FakeSelectedItem(QB_IDC_SHAPE), "circles");
  // Glue 99 has no item, so the list shows no selection and reads 0, and 0 then clamps up to the
  // first item, 1, rather than to the last item, 62.
  EXPECT_EQ(f.block.slots[Slot::glue], 1);
  EXPECT_EQ(FakeSelectedItem(QB_IDC_GLUE), "normal");
}

TEST(DialogBinding, TypingMovesTheSliderAndRefreshesASecondLater) {
  OpenDialog d;
  Type(d.dialog, QB_IDC_OVERLAP_BOX, "150");
  // The slider moves at once to the clamped value, while the setting waits for the edit timer.
  EXPECT_EQ(GetControlValue(QB_IDC_OVERLAP), 100);
  EXPECT_EQ(Fake().texts[QB_IDC_OVERLAP_BOX], "150");  // left as typed until the refresh
  EXPECT_EQ(Fake().timers.count(kEditRefreshTimer), 1u);
  const int32_t undoBefore = d.globals.undoIndex;
  OnDialogTimer(d.dialog, kEditRefreshTimer);
  EXPECT_EQ(Fake().texts[QB_IDC_OVERLAP_BOX], "100");
  EXPECT_EQ(d.block.slots[Slot::overlap], 100);
  // The timer's refresh records an undo state, so the undo index moves.
  EXPECT_NE(d.globals.undoIndex, undoBefore);
  EXPECT_TRUE(Fake().timers.empty());
}

TEST(DialogBinding, BoxTextsReadAsPlainNumbers) {
  OpenDialog d;
  const struct {
    const char* typed;
    int32_t value;  // the box is rewritten with it unless it shows it already
  } cases[] = {{"42abc", 42}, {"-5", 0}, {"nan", 0}, {"0x50", 0},  {"abc", 0}, {" 50", 50},
               {"1e3", 1},    {"+7", 7}, {"007", 7}, {"42.7", 42}, {"-0", 0},  {"37", 37}};
  // Each text is read as its leading decimal integer and clamped to hue's range: "0x50" stops at x
  // giving 0, "1e3" gives 1, "-5" clamps to 0, and " 50" skips the space.
  for (const auto& c : cases) {
    Type(d.dialog, QB_IDC_HUE_BOX, c.typed);
    OnDialogTimer(d.dialog, kEditRefreshTimer);
    EXPECT_EQ(d.block.slots[Slot::hue], c.value) << c.typed;
    EXPECT_EQ(Fake().texts[QB_IDC_HUE_BOX], std::to_string(c.value)) << c.typed;
    // Rewriting the box from code must not start a new pause, or each refresh would schedule
    // another.
    EXPECT_TRUE(Fake().timers.empty()) << c.typed << ": the rewrite schedules nothing";
  }
}

TEST(DialogBinding, OnlyTheEditTimerRefreshes) {
  OpenDialog d;
  Type(d.dialog, QB_IDC_ZOOM_BOX, "9");
  // A timer id other than kEditRefreshTimer is ignored: zoom stays 50 and the edit timer stays
  // pending.
  OnDialogTimer(d.dialog, 1234);
  EXPECT_EQ(d.block.slots[Slot::zoom], 50);
  EXPECT_EQ(Fake().timers.count(kEditRefreshTimer), 1u);
  OnDialogTimer(d.dialog, kEditRefreshTimer);
  EXPECT_EQ(d.block.slots[Slot::zoom], 9);
}

// A value without an item leaves the list without selection and reads back
// as 0; the settings never take that 0, but the nearest item.
TEST(DialogBinding, ListValuesWithoutAnItemShowNoSelection) {
  OpenDialog d;
  const struct {
    int list;
    float shown;
    int selection;
    int32_t read;
  } cases[] = {{QB_IDC_GLUE, 0, -1, 0}, {QB_IDC_GLUE, 63, -1, 0},  {QB_IDC_GLUE, 62, 61, 62},
               {QB_IDC_MERGE, 3, 2, 3}, {QB_IDC_SHAPE, -4, -1, 0}, {QB_IDC_STRIPE_KIND, 9, -1, 0}};
  for (const auto& c : cases) {
    // A list value maps to selection value - 1 (glue 62 to 61, merge 3 to 2); glue 0 or 63, shape
    // -4 and stripe kind 9 are out of range and leave no selection.
    ShowValueInControl(d.dialog, c.list, c.shown);
    EXPECT_EQ(SeamGetListSelection(d.dialog, c.list), c.selection) << c.list << " " << c.shown;
    EXPECT_EQ(ReadValueFromControl(d.dialog, c.list), c.read) << c.list << " " << c.shown;
  }
  ShowValueInControl(d.dialog, QB_IDC_GLUE, 0);
  ReadSettingsFromControls(d.dialog, &d.globals);
  // Reading the settings clamps the list's 0 up to item 1 and selects that item again.
  EXPECT_EQ(d.block.slots[Slot::glue], 1);
  EXPECT_EQ(FakeSelectedItem(QB_IDC_GLUE), "normal");
}

TEST(DialogBinding, ListChangeAppliesAtOnce) {
  OpenDialog d;
  SeamSetListSelection(d.dialog, QB_IDC_SHAPE, 2);
  int32_t undoBefore = d.globals.undoIndex;
  OnDialogCommand(d.dialog, QB_IDC_SHAPE, 1);
  // Selection index 2 stores value 3, one more than the index.
  EXPECT_EQ(d.block.slots[Slot::shape], 3);
  // Each recorded state toggles the undo index's low bit, so one state flips it and two bring it
  // back.
  EXPECT_EQ(d.globals.undoIndex, undoBefore ^ 1);  // one undo state

  Type(d.dialog, QB_IDC_HUE_BOX, "3");  // pending: its pause ends first, with its own state
  SeamSetListSelection(d.dialog, QB_IDC_SHAPE, 4);
  undoBefore = d.globals.undoIndex;
  OnDialogCommand(d.dialog, QB_IDC_SHAPE, 1);
  EXPECT_EQ(d.block.slots[Slot::shape], 5);
  // The typed hue is stored before the list's value, because its pending pause is ended first.
  EXPECT_EQ(d.block.slots[Slot::hue], 3);
  EXPECT_EQ(d.globals.undoIndex, undoBefore);  // two: the pause's, then the list's
  EXPECT_TRUE(Fake().timers.empty());
}

TEST(DialogBinding, UnknownItemCommandsChangeNothing) {
  OpenDialog d;
  const int glueBefore = GetControlValue(QB_IDC_GLUE);
  // Item commands start at 2000; 2400 has no registered item, so -1 comes back.
  EXPECT_EQ(ApplyComboItem(&d.globals, 2000 + 400), -1);
  const int32_t undoBefore = d.globals.undoIndex;
  // An unregistered item command neither changes the list nor records an undo state.
  OnDialogCommand(d.dialog, 2000 + 77, 0);
  EXPECT_EQ(GetControlValue(QB_IDC_GLUE), glueBefore);
  EXPECT_EQ(d.globals.undoIndex, undoBefore);
  // A registered item sets its list's value: item 62 is the first stripe kind.
  EXPECT_EQ(ApplyComboItem(&d.globals, 2000 + 62), QB_IDC_STRIPE_KIND);
  EXPECT_EQ(GetControlValue(QB_IDC_STRIPE_KIND), 1);
}

TEST(DialogBinding, EnableFlagQueryIsBounded) {
  OpenDialog d;
  // Only ids below 200 and above 0 are looked up; 200, 0 and -3 read as disabled.
  EXPECT_EQ(IsControlEnabled(&d.globals, 199), 1);
  EXPECT_EQ(IsControlEnabled(&d.globals, 200), 0);
  EXPECT_EQ(IsControlEnabled(&d.globals, 0), 0);
  EXPECT_EQ(IsControlEnabled(&d.globals, -3), 0);
}

TEST(DialogBinding, FloatImagesDisableTheBlendControls) {
  CoreFixture f;
  f.record.imageMode = plugInModeRGB96;
  ResetFake();
  OnInitDialog(FakeDialogWindow(), &f.globals);
  // In the 96-bit float mode the glue list and its next button are disabled, while the shape list
  // stays enabled.
  EXPECT_FALSE(Fake().enabled[QB_IDC_GLUE]);
  EXPECT_FALSE(Fake().enabled[QB_IDC_NEXT_GLUE]);
  EXPECT_EQ(IsControlEnabled(&f.globals, QB_IDC_GLUE), 0);
  EXPECT_EQ(IsControlEnabled(&f.globals, QB_IDC_SHAPE), 1);
}

TEST(DialogEnd, OkStoresClampedValuesAndCancelRestores) {
  {
    OpenDialog d;
    Type(d.dialog, QB_IDC_STRIPES_BOX, "180");
    // OK reads the pending box first, so the typed 180 is clamped to 100 and stored before the
    // dialog ends.
    OnDialogCommand(d.dialog, QB_IDC_OK, 0);
    EXPECT_EQ(Fake().endResult, 3);
    EXPECT_EQ(d.block.slots[Slot::stripes], 100);
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(d.globals.dialogEndCode, 1);
    // Ending the dialog clears the main window pointer.
    EXPECT_EQ(GetMainDialogWindow(), nullptr);
    EXPECT_TRUE(DidMainDialogEndWithOk(Fake().endResult));
  }
  {
    OpenDialog d;
    std::strcpy(d.block.presetName, "opened.kv7");
    // Opening again takes the snapshot that Cancel restores, now with this preset name.
    OnInitDialog(d.dialog, &d.globals);
    Type(d.dialog, QB_IDC_STRIPES_BOX, "3");
    OnDialogTimer(d.dialog, kEditRefreshTimer);
    std::strcpy(d.block.presetName, "changed.kv7");
    OnDialogCommand(d.dialog, QB_IDC_CANCEL, 0);
    EXPECT_EQ(Fake().endResult, 2);
    // Cancel puts back the opening stripes value, 70, dropping the 3 that the refresh stored.
    EXPECT_EQ(d.block.slots[Slot::stripes], 70);
    EXPECT_STREQ(d.block.presetName, "opened.kv7");
    EXPECT_EQ(d.result, userCanceledErr);
    EXPECT_EQ(d.globals.dialogEndCode, 2);
    EXPECT_FALSE(DidMainDialogEndWithOk(Fake().endResult));
  }
}

// The info picture has no owner: OK or Cancel can end the main dialog while
// it runs. When it closes, the interrupted command reads nothing back and
// records nothing, so what the end took or put back stands.
TEST(DialogEnd, EndingWhileTheInfoPictureRunsStands) {
  for (int ending : {QB_IDC_CANCEL, QB_IDC_OK}) {
    OpenDialog d;
    d.block.slots[Slot::hue] = 37;
    OnInitDialog(d.dialog, &d.globals);
    Type(d.dialog, QB_IDC_HUE_BOX, "88");
    OnDialogTimer(d.dialog, kEditRefreshTimer);
    int32_t undoIndex = -1;
    // The fake calls this while the info picture is shown, so the end command arrives in the
    // middle of the info command.
    Fake().whileInfoBoxRuns = [&] {
      OnDialogCommand(d.dialog, ending, 0);
      undoIndex = d.globals.undoIndex;
    };
    OnDialogCommand(d.dialog, QB_IDC_INFO, 0);
    EXPECT_EQ(d.block.slots[Slot::hue], ending == QB_IDC_CANCEL ? 37 : 88) << ending;
    EXPECT_EQ(d.result, ending == QB_IDC_CANCEL ? userCanceledErr : 0) << ending;
    // The undo index seen right after the end must still be the final one.
    EXPECT_EQ(d.globals.undoIndex, undoIndex) << ending << ": an undo state after the end";
  }
}

TEST(DialogCommands, OtherIdsOnlyReadTheControls) {
  OpenDialog d;
  Type(d.dialog, QB_IDC_COLOR_BOX, "12");
  // An id with no command of its own still reads the controls: the typed 12 is stored and the
  // pending pause is dropped.
  OnDialogCommand(d.dialog, 999, 0);
  EXPECT_EQ(d.block.slots[Slot::color], 12);
  EXPECT_EQ(Fake().endResult, 0);
  EXPECT_TRUE(Fake().timers.empty());
  // Only the notification codes used in the tests before reach the box, so code 0x400 starts no
  // pause.
  OnDialogCommand(d.dialog, QB_IDC_OVERLAP_BOX, 0x400);  // other notifications do nothing
  EXPECT_TRUE(Fake().timers.empty());
}

TEST(DialogCommands, ZoomCaptionsAndUndoClasses) {
  const struct {
    int32_t k;
    const char* caption;
  } captions[] = {{1, "100%"}, {2, "50%"}, {3, "33%"}, {7, "14%"}, {0, "100%"}};
  for (const auto& c : captions) {
    char text[16];
    // The caption is 100 / k rounded down (7 gives 14%), and k = 0 shows 100% like k = 1.
    FormatZoomCaption(text, sizeof text, c.k);
    EXPECT_STREQ(text, c.caption) << c.k;
  }
  OpenDialog d;  // the opening settings are in dot 121, shown in the thumbnail
  const struct {
    int id, undoClass;
  } classes[] = {{2, 0},  {3, 0},  {22, 0}, {32, 0}, {52, 0}, {24, 2},  {777, 1}, {10, 1},
                 {26, 1}, {36, 1}, {16, 0}, {18, 0}, {14, 0}, {119, 2}, {121, 2}, {122, 0}};
  // Dot 121 holds the opening settings and gives class 2, while dot 122 gives 0.
  for (const auto& c : classes) EXPECT_EQ(GetUndoClass(c.id, &d.globals), c.undoClass) << c.id;
}

TEST(DialogPainting, LabelsSlidersAndCursors) {
  OpenDialog d;
  Fake().draws.clear();
  OnPaintDialog(d.dialog, &d);  // any non-null drawing context
  SkinRect slider;
  SkinItemRect(QB_IDC_OVERLAP, &slider);
  // The last thumb drawn on the slider's row lies where SliderThumbX puts value 75 in 0..100.
  EXPECT_EQ(FakeLastThumbX(slider.top), SliderThumbX(&slider, 75, 0, 100));
  bool sawOverlap = false;
  for (const FakeDraw& draw : Fake().draws) {
    if (draw.what == "text" && draw.text == "Overlap") {
      sawOverlap = true;
      // Seven characters at 6 pixels each end at the label's right edge, 134, so the text starts
      // at 92.
      EXPECT_EQ(draw.rect.left, 134 - 7 * 6);  // right-aligned: the text ends at the label's right edge
      EXPECT_EQ(draw.id, static_cast<int>(kColourBlack));
    }
    EXPECT_NE(draw.what, "lines");  // no preview: no frame
  }
  EXPECT_TRUE(sawOverlap);
  // A disabled label turns grey.
  d.work->controlEnabled[QB_IDC_LABEL_HUE] = 0;
  Fake().draws.clear();
  RepaintControl(d.dialog, QB_IDC_LABEL_HUE);
  ASSERT_FALSE(Fake().draws.empty());
  EXPECT_EQ(Fake().draws.back().id, static_cast<int>(kColourDisabledText));
  // Repainting one control leaves the fake's count of drawing contexts at 0.
  EXPECT_EQ(Fake().drawingContexts, 0);

  Fake().cursors.clear();
  SetGrabCursor();
  RestoreArrowCursor();
  RestoreArrowCursor();  // already the arrow: nothing
  // Only the grab and the first restore change the cursor, so two entries remain.
  ASSERT_EQ(Fake().cursors.size(), 2u);
  EXPECT_EQ(Fake().cursors[1], CursorArrow);
}

TEST(DialogSmallRoutines, TextsColoursAndValues) {
  OpenDialog d;
  StoreControlText(d.dialog, &d.globals, 1, QB_IDC_PRESET_NAME, "kept text");
  EXPECT_STREQ(d.block.controlTexts[1], "kept text");
  // Index 3 is past the three stored strings, so the call stores nothing.
  StoreControlText(d.dialog, &d.globals, 3, QB_IDC_PRESET_NAME, "none");  // only three strings
  EXPECT_EQ(ChooseLabelColour(QB_IDC_LABEL_HUE).red, 0xD800);
  EXPECT_EQ(ChooseLabelColour(QB_IDC_ZOOM_FULL).blue, 0xD300);
  EXPECT_EQ(ChooseLabelColour(QB_IDC_PRESET_NAME).red, 0xC500);
  SetControlExtras(40, 1, 2, 3);
  int32_t a, b, c;
  GetControlExtras(40, &a, &b, &c);
  EXPECT_EQ(a + b + c, 6);
  // Id 500 lies outside the stored extras, so the values read back as 0.
  GetControlExtras(500, &a, &b, &c);
  EXPECT_EQ(a, 0);
  for (int id : {18, 22, 24, 32, 33, 34, 777}) EXPECT_TRUE(IsPreviewOrFileCommand(id)) << id;
  EXPECT_FALSE(IsPreviewOrFileCommand(36));
  // FindComboItem turns a command into its item index by subtracting 2000; 1999 lies below the
  // range.
  EXPECT_EQ(FindComboItem(2003), 3);
  EXPECT_EQ(FindComboItem(1999), -1);
  EXPECT_STREQ(GetComboItemText(QB_IDC_MERGE, 2), "2");
  EXPECT_EQ(GetComboItemText(QB_IDC_MERGE, 5), nullptr);
  SeamSetText(d.dialog, 3, "-99999999999x");
  // A number too large for 32 bits saturates at INT32_MIN instead of wrapping.
  EXPECT_EQ(GetEditInteger(d.dialog, 3), INT32_MIN);
  SetEditInteger(d.dialog, 3, 640);
  EXPECT_EQ(GetEditInteger(d.dialog, 3), 640);
  const SkinRect control{0, 0, 100, 50};
  // The results fit the braces read as top, left, bottom, right: (50 - 21) / 2 rounds down to 14
  // across, and (100 - 10) / 2 is 45 down.
  const SkinRect centred = CentreInRect(&control, 21, 10);
  EXPECT_EQ(centred.left, 14);
  EXPECT_EQ(centred.top, 45);
}

TEST(DialogSmallRoutines, PercentBarFillsItsShare) {
  ResetFake();
  const SkinRect bar{10, 20, 30, 220};
  int dc = 0;
  const struct { int percent, filledRight; } cases[] = {{50, 120}, {150, 220}, {-3, 20}};
  for (const auto& c : cases) {
    Fake().draws.clear();
    // The second draw is the black filled part; the bar is 200 wide from 20, so 50% ends at 120,
    // and 150 and -3 clamp to 220 and 20.
    DrawPercentBar(&dc, &bar, c.percent);
    ASSERT_GE(Fake().draws.size(), 2u);
    EXPECT_EQ(Fake().draws[1].id, static_cast<int>(kColourBlack));
    EXPECT_EQ(Fake().draws[1].rect.right, c.filledRight) << c.percent;
  }
}

TEST(DialogBinding, ReadingWithoutAWindowKeepsTheValues) {
  OpenDialog d;
  // Without a window the read keeps every stored value, so overlap stays 75 and shape stays 1.
  ReadSettingsFromControls(nullptr, &d.globals);
  EXPECT_EQ(d.block.slots[Slot::overlap], 75);
  EXPECT_EQ(d.block.slots[Slot::shape], 1);
}
