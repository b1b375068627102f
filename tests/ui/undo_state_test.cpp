/*
 * Checks the undo state kept for the dialog. A settings snapshot restores the effect settings, the
 * gradient colours and the preset name, but leaves slots that are not settings, such as the
 * preview reduction, as they are. PushUndoState alternates between the undo slots, marks the slot
 * valid, and writes an undo file into the temporary folder only when asked. CoreFixture supplies
 * the block, globals and work record shared by these calls.
 */
#include "ui/undo_state.h"

#include <gtest/gtest.h>

#include <cstring>

#include "files/file_io.h"
#include "files/paths.h"
#include "platform/files.h"
#include "records/live_settings.h"
#include "tests/core/core_fixture.h"

TEST(UndoState, SnapshotCarriesTheEffectSettingsAndName) {
  CoreFixture f;
  f.block.slots[Slot::stripes] = 12;
  f.block.slots[Slot::randomSeed] = 345;
  SetSlotInt16(&f.block, Slot::gradientColours, 5, 77);
  std::strcpy(f.block.presetName, "mine.kv7");
  SettingsSnapshot snapshot{};
  SaveSettingsSnapshot(&snapshot, &f.globals);

  f.block.slots[Slot::stripes] = 99;
  f.block.slots[Slot::randomSeed] = 0;
  f.block.slots[Slot::previewReduction] = 6;  // not a setting: stays as it is
  SetSlotInt16(&f.block, Slot::gradientColours, 5, 1);
  std::strcpy(f.block.presetName, "other.kv7");
  RestoreSettingsSnapshot(&snapshot, &f.globals);
  EXPECT_EQ(f.block.slots[Slot::stripes], 12);
  EXPECT_EQ(f.block.slots[Slot::randomSeed], 345);
  EXPECT_EQ(GetSlotInt16(&f.block, Slot::gradientColours, 5), 77);
  EXPECT_STREQ(f.block.presetName, "mine.kv7");
  EXPECT_EQ(f.block.slots[Slot::previewReduction], 6);
}

TEST(UndoState, PushAlternatesSlotsAndWritesTheUndoFile) {
  CoreFixture f;
  f.block.slots[Slot::hue] = 41;
  // The first push moves undoIndex from 0 to 1. Passing true also writes a file, which must then
  // open under slot 1's temporary name.
  PushUndoState(&f.globals, true);
  EXPECT_EQ(f.globals.undoIndex, 1);
  const UndoSlot& slot = f.work->undoSlots[1];
  EXPECT_EQ(slot.valid, 1);
  EXPECT_EQ(slot.hasFile, 1);
  EXPECT_EQ(slot.snapshot.hue, 41);
  PathRecord path{};
  ASSERT_EQ(MakeTempPath(&path, "Quillabrand undo 1"), 0);
  FileHandle file = kNoFileHandle;
  ASSERT_EQ(OpenPathFile(&path, &file, 0), 0) << path.path;
  ClosePlatformFile(file);

  // The second push wraps back to slot 0, so the slots alternate. Passing false leaves that slot
  // valid but without a file.
  PushUndoState(&f.globals, false);
  EXPECT_EQ(f.globals.undoIndex, 0);
  EXPECT_EQ(f.work->undoSlots[0].hasFile, 0);
  EXPECT_EQ(f.work->undoSlots[0].valid, 1);
}
