// The memory dots through the command order on the fake window system: the
// click matrix, the thumbnail's clicks, the opening settings and the kept
// flags.
#include "ui/memory_dots.h"

#include <gtest/gtest.h>

#include "files/state_files.h"
#include "resources/resource_ids.h"
#include "tests/ui/dialog_test_support.h"
#include "tests/support/scratch_folder.h"
#include "ui/control_state.h"
#include "ui/skin_layout.h"

namespace {
constexpr int kDot0 = QB_IDC_FIRST_DOT;

enum Click { Plain, Right, Control };

// Members are built in declaration order, so the scratch folder exists before OpenDialog runs
// OnInitDialog and is destroyed after the dialog.
struct DotDialog {
  ScratchFolder folder;
  OpenDialog d;
  WorkBlock* work = d.work.get();
  // Sets the modifier flags in globals that the command handler reads, then sends the command with
  // code 0.
  void Click(int id, Click click) {
    d.globals.controlClick = click == Control;
    d.globals.rightClick = click == Right;
    OnDialogCommand(d.dialog, id, 0);
  }
  int16_t State(int dot) const { return work->dotStates[dot]; }
};
}  // namespace

// Opening the dialog stores the starting settings in dot 0 as the current, unkept dot and leaves
// every other dot empty.
TEST(MemoryDots, TheOpeningSettingsGoIntoTheFirstDotNotKept) {
  DotDialog c;
  EXPECT_EQ(c.State(0), kDotCurrent);
  EXPECT_EQ(c.work->dotKept[0], 0);
  EXPECT_EQ(c.work->shownDot, 0);
  for (int i = 1; i < kMemoryDotCount; ++i) EXPECT_EQ(c.State(i), kDotEmpty) << i;
}

TEST(MemoryDots, AllDotsKeptStoreNothingAtTheStart) {
  ScratchFolder folder;
  CoreFixture f;
  for (int i = 0; i < kMemoryDotCount; ++i) f.work->dotKept[i] = 1;
  // With every dot kept there is no free dot, so opening stores the starting settings nowhere: all
  // dots read as stored and no dot is shown.
  EXPECT_EQ(FindFreeDot(&f.globals), -1);
  ResetFake();
  OnInitDialog(FakeDialogWindow(), &f.globals);
  for (int i = 0; i < kMemoryDotCount; ++i) EXPECT_EQ(f.work->dotStates[i], kDotStored) << i;
  EXPECT_EQ(f.work->shownDot, -1);
}

TEST(MemoryDots, FindFreeDotSkipsKeptDots) {
  CoreFixture f;
  f.work->dotKept[0] = f.work->dotKept[1] = 1;
  f.work->dotStates[2] = kDotStored;  // stored but not kept: free
  EXPECT_EQ(FindFreeDot(&f.globals), 2);
  // FindEmptyDot looks only at the state, so dot 0, which is kept but was never stored, is still
  // returned.
  EXPECT_EQ(FindEmptyDot(&f.globals), 0);
  KeepDotStored(&f.globals, 2);
  EXPECT_EQ(FindFreeDot(&f.globals), 3);
  EXPECT_EQ(f.work->dotStates[2], kDotStored);
}

// Each row opens a fresh dialog, sets dot 5's state and kept flag, clicks it and checks the
// result. For example, a control click on an empty dot makes it current but unkept, and a right
// click on a kept stored dot empties it and clears the flag.
TEST(MemoryDots, ClickMatrix) {
  const struct {
    int16_t state;
    int32_t kept;
    Click click;
    int16_t wantState;
    int32_t wantKept;
  } cases[] = {
      {kDotEmpty, 0, Plain, kDotCurrent, 1},   {kDotEmpty, 0, Right, kDotCurrent, 1},
      {kDotEmpty, 0, Control, kDotCurrent, 0}, {kDotStored, 1, Right, kDotEmpty, 0},
      {kDotStored, 1, Control, kDotStored, 0}, {kDotStored, 0, Plain, kDotCurrent, 0},
      {kDotCurrent, 1, Right, kDotEmpty, 0},   {kDotCurrent, 1, Control, kDotCurrent, 0},
  };
  for (const auto& k : cases) {
    DotDialog c;
    // A non-empty dot needs real saved settings behind it, so dot 5 is saved first and its state
    // is forced afterwards.
    if (k.state != kDotEmpty) ASSERT_EQ(SaveMemoryDot(&c.d.globals, 5), 0);
    if (k.state == kDotCurrent) c.work->dotStates[0] = kDotStored;  // one current dot at a time
    c.work->dotStates[5] = k.state;
    c.work->dotKept[5] = k.kept;
    c.Click(kDot0 + 5, k.click);
    EXPECT_EQ(c.State(5), k.wantState) << k.state << " " << k.click;
    EXPECT_EQ(c.work->dotKept[5], k.wantKept) << k.state << " " << k.click;
    if (k.wantState == kDotCurrent) EXPECT_EQ(c.State(0), kDotStored) << "one current dot at a time";
    // Emptying a dot clears the thumbnail, so no dot is shown.
    if (k.wantState == kDotEmpty) EXPECT_EQ(c.work->shownDot, -1);
  }
}

// Clicking empty dot 7 stores hue 66 there and makes it current. Randomize demotes it to stored,
// and a second click recalls 66 into the block and the hue box.
TEST(MemoryDots, StoreChangeRecall) {
  DotDialog c;
  c.d.block.slots[Slot::hue] = 66;
  ShowSettingsInControls(c.d.dialog, &c.d.globals);
  c.Click(kDot0 + 7, Plain);
  EXPECT_EQ(c.State(7), kDotCurrent);
  EXPECT_EQ(c.work->shownDot, 7);
  c.d.block.slots[Slot::hue] = 3;
  ShowSettingsInControls(c.d.dialog, &c.d.globals);
  c.Click(QB_IDC_RANDOMIZE, Plain);
  EXPECT_EQ(c.State(7), kDotStored) << "after Randomize the current dot is only stored";
  c.Click(kDot0 + 7, Plain);
  EXPECT_EQ(c.d.block.slots[Slot::hue], 66);
  EXPECT_EQ(Fake().texts[QB_IDC_HUE_BOX], "66");
  EXPECT_EQ(c.State(7), kDotCurrent);
}

TEST(MemoryDots, ThumbnailClicks) {
  DotDialog c;
  c.d.block.slots[Slot::hue] = 55;
  ShowSettingsInControls(c.d.dialog, &c.d.globals);
  c.Click(kDot0 + 2, Plain);
  c.d.block.slots[Slot::hue] = 9;
  ShowSettingsInControls(c.d.dialog, &c.d.globals);
  // Changing the seed also demotes the current dot 2 to stored.
  c.Click(QB_IDC_RANDOM_SEED, Plain);
  EXPECT_EQ(c.State(2), kDotStored);
  // A plain click recalls the dot shown, which stays current.
  c.Click(QB_IDC_DOT_THUMBNAIL, Plain);
  EXPECT_EQ(c.d.block.slots[Slot::hue], 55);
  EXPECT_EQ(c.State(2), kDotCurrent);
  // Without a window system the right and control clicks' prompts are
  // dismissed: nothing is recalled.
  c.d.block.slots[Slot::hue] = 9;
  ShowSettingsInControls(c.d.dialog, &c.d.globals);
  c.Click(QB_IDC_DOT_THUMBNAIL, Right);
  c.Click(QB_IDC_DOT_THUMBNAIL, Control);
  EXPECT_EQ(c.d.block.slots[Slot::hue], 9);
  {
    VariantScope small(ModuleVariant32);
    c.Click(QB_IDC_DOT_THUMBNAIL, Right);  // every click recalls in the 32-bit module
    EXPECT_EQ(c.d.block.slots[Slot::hue], 55);
  }
  // Once the thumbnail is cleared no dot is shown, so a click on the thumbnail has nothing to
  // recall.
  ClearDotThumbnail(&c.d.globals, c.d.dialog);
  c.d.block.slots[Slot::hue] = 9;
  ShowSettingsInControls(c.d.dialog, &c.d.globals);
  c.Click(QB_IDC_DOT_THUMBNAIL, Plain);  // nothing shown: nothing happens
  EXPECT_EQ(c.d.block.slots[Slot::hue], 9);
}

TEST(MemoryDots, KeptFlagsReachTheNextRunThroughTheMap) {
  DotDialog c;
  // Dot 4 is stored and kept, and dot 6 is stored but unkept. After the map goes through a fresh
  // fixture, opening restores only the kept dot as stored.
  c.Click(kDot0 + 4, Plain);    // kept
  c.Click(kDot0 + 6, Control);  // stored, not kept
  ASSERT_EQ(WriteMemdotMap(&c.d.globals), 0);
  CoreFixture next;
  ReadMemdotMap(&next.globals);
  ResetFake();
  OnInitDialog(FakeDialogWindow(), &next.globals);
  EXPECT_EQ(next.work->dotStates[4], kDotStored);
  EXPECT_EQ(next.work->dotStates[6], kDotEmpty);
  EXPECT_EQ(next.work->dotStates[0], kDotCurrent) << "the opening settings again";
}

TEST(MemoryDots, HoveringShowsTheThumbnailOfAStoredDotAndAnEmptyOneClearsIt) {
  DotDialog c;
  c.Click(kDot0 + 3, Plain);
  // Moves the mouse to the centre of a control's skin rectangle: a dot spanning left 10 to right
  // 20 and top 30 to bottom 40 is hovered at (15, 35).
  auto hover = [&c](int id) {
    SkinRect rect;
    SkinItemRect(id, &rect);
    OnDialogMouseMove(c.d.dialog, 0, MousePoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
  };
  hover(kDot0);  // the opening settings' dot
  EXPECT_EQ(c.work->shownDot, 0);
  hover(kDot0 + 3);
  EXPECT_EQ(c.work->shownDot, 3);
  hover(kDot0 + 9);  // empty
  EXPECT_EQ(c.work->shownDot, -1);
  EXPECT_EQ(c.work->dotThumbnail.tileCount, 0);
}

TEST(MemoryDots, BitmapsByStateKeptAndPress) {
  const struct {
    int32_t state, kept;
    bool pressed;
    int bitmap;
  } cases[] = {
      {0, 0, false, 203}, {0, 1, true, 210},  {1, 0, false, 213}, {1, 0, true, 214},  {1, 1, false, 215},
      {1, 1, true, 216},  {2, 0, false, 202}, {2, 0, true, 211},  {2, 1, false, 208}, {2, 1, true, 212},
  };
  // Each listed combination of state, kept flag and press must give its own bitmap id.
  for (const auto& k : cases) EXPECT_EQ(GetMemoryDotBitmap(k.state, k.kept, k.pressed), k.bitmap);
}
