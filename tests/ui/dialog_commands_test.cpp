// The main dialog's buttons through the command order, on the fake window
// system: undo, reset, the random buttons, "N", Save and Load, and Cancel.
#include "ui/dialog_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "params/effect_defaults.h"
#include "files/preset_file.h"
#include "files/state_files.h"
#include "resources/resource_ids.h"
#include "tests/ui/dialog_test_support.h"
#include "tests/support/native_files.h"
#include "tests/support/scratch_folder.h"
#include "ui/control_state.h"
#include "ui/file_prompt_commands.h"
#include "ui/headless/window_side_headless.h"
#include "ui/memory_dots.h"
#include "ui/undo_state.h"

namespace {
// The dialog opened in a temporary folder of its own.
struct CommandDialog {
  ScratchFolder folder;
  OpenDialog d;
  void Click(int id, bool control = false, bool right = false) {
    d.globals.controlClick = control;
    d.globals.rightClick = right;
    OnDialogCommand(d.dialog, id, 0);
  }
  int32_t& Slot(int slot) { return d.block.slots[slot]; }
};

std::deque<std::string> gAnswers;
bool AnswerFromList(char* file, int32_t, const char*, bool) {
  if (gAnswers.empty()) return false;
  std::snprintf(file, 260, "%s", gAnswers.front().c_str());
  gAnswers.pop_front();
  return file[0] != '\0';  // "" dismisses the dialog
}

struct FileAnswers {
  explicit FileAnswers(std::deque<std::string> answers) {
    gAnswers = std::move(answers);
    SetFileDialogAnswerer(AnswerFromList);
  }
  ~FileAnswers() { SetFileDialogAnswerer(nullptr); }
};
}  // namespace

TEST(DialogCommands, UndoClassesByCommand) {
  CommandDialog c;
  WorkBlock* work = c.d.work.get();
  const int dot = QB_IDC_FIRST_DOT + 3;
  const struct {
    int id;
    int16_t dotState;
    bool control;
    int32_t shownDot;
    int32_t undoClass;
  } cases[] = {
      {QB_IDC_CANCEL, 0, false, -1, 0},       {QB_IDC_OK, 0, false, -1, 0},
      {QB_IDC_SAVE, 0, false, -1, 0},         {QB_IDC_ZOOM_IN, 0, false, -1, 0},
      {QB_IDC_ZOOM_OUT, 0, false, -1, 0},     {QB_IDC_ZOOM_FULL, 0, false, -1, 0},
      {QB_IDC_PRESETS_PAGE, 0, false, -1, 0}, {QB_IDC_UNDO, 0, false, -1, 0},
      {QB_IDC_LOAD, 0, false, -1, 2},         {kEditRefreshCommand, 0, false, -1, 1},
      {dot, kDotStored, false, -1, 2},        {dot, kDotCurrent, false, -1, 2},
      {dot, kDotStored, true, -1, 0},         {dot, kDotEmpty, false, -1, 0},
      {QB_IDC_DOT_THUMBNAIL, 0, false, 4, 2}, {QB_IDC_DOT_THUMBNAIL, 0, false, -1, 0},
      {QB_IDC_RANDOMIZE, 0, false, -1, 1},    {QB_IDC_PSD, 0, false, -1, 1},
      {QB_IDC_INFO, 0, false, -1, 1},         {QB_IDC_OVERLAP, 0, false, -1, 1},
      {QB_IDC_GLUE, 0, false, -1, 1},         {QB_IDC_LABEL_OVERLAP, 0, false, -1, 0},
      {QB_IDC_LOGO, 0, false, -1, 0},         {QB_IDC_PREVIEW_FRAME, 0, false, -1, 0},
  };
  for (const auto& k : cases) {
    work->dotStates[3] = k.dotState;
    work->shownDot = k.shownDot;
    c.d.globals.controlClick = k.control;
    EXPECT_EQ(GetUndoClass(k.id, &c.d.globals), k.undoClass) << "id " << k.id;
  }
}

TEST(DialogCommands, ResetThenUndoTwiceAlternates) {
  CommandDialog c;
  c.Slot(Slot::hue) = 37;
  c.Slot(Slot::stripes) = 11;
  std::strcpy(c.d.block.presetName, "mine.kv7");
  ShowSettingsInControls(c.d.dialog, &c.d.globals);
  c.Click(QB_IDC_OVERLAP);  // records the settings before Reset (undo class 1)
  c.Click(QB_IDC_RESET);
  EXPECT_EQ(c.Slot(Slot::hue), 20);
  EXPECT_STREQ(c.d.block.presetName, "plain settings.kv7");
  c.Click(QB_IDC_UNDO);
  EXPECT_EQ(c.Slot(Slot::hue), 37);
  EXPECT_EQ(c.Slot(Slot::stripes), 11);
  EXPECT_STREQ(c.d.block.presetName, "mine.kv7");
  EXPECT_EQ(Fake().texts[QB_IDC_HUE_BOX], "37");
  c.Click(QB_IDC_UNDO);
  EXPECT_EQ(c.Slot(Slot::hue), 20);
  EXPECT_STREQ(c.d.block.presetName, "plain settings.kv7");
}

TEST(DialogCommands, UndoWithoutAnEarlierStateKeepsTheSettings) {
  CoreFixture f;
  f.block.slots[Slot::hue] = 44;
  EXPECT_EQ(SwapUndoState(&f.globals), 0);
  EXPECT_EQ(f.block.slots[Slot::hue], 44);
}

TEST(DialogCommands, NextBlendModeWrapsAndKeepsTheName) {
  CommandDialog c;
  std::strcpy(c.d.block.presetName, "kept.kv7");
  c.Slot(Slot::glue) = 61;
  ShowSettingsInControls(c.d.dialog, &c.d.globals);
  c.Click(QB_IDC_NEXT_GLUE);
  EXPECT_EQ(c.Slot(Slot::glue), 62);
  c.Click(QB_IDC_NEXT_GLUE);
  EXPECT_EQ(c.Slot(Slot::glue), 1);
  EXPECT_EQ(FakeSelectedItem(QB_IDC_GLUE), "normal");
  EXPECT_STREQ(c.d.block.presetName, "kept.kv7");
}

TEST(DialogCommands, RandomButtonsNameTheSettingsAndSeedsStayInRange) {
  CommandDialog c;
  for (int id : {QB_IDC_RANDOMIZE, QB_IDC_DICE_THIRD, QB_IDC_DICE_TENTH, QB_IDC_RANDOM_SEED}) {
    std::strcpy(c.d.block.presetName, "before.kv7");
    c.Click(id);
    EXPECT_STREQ(c.d.block.presetName, "random settings.kv7") << id;
  }
  for (int i = 0; i < 300; ++i) {
    c.Click(QB_IDC_RANDOM_SEED);
    ASSERT_GE(c.Slot(Slot::randomSeed), 0);
    ASSERT_LE(c.Slot(Slot::randomSeed), 2047);
  }
}

TEST(DialogCommands, PresetFileNamesAreNormalised) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", "Quillabrand settings.kv7"},
      {"mine", "mine.kv7"},
      {"mine.kv7", "mine.kv7"},
      {"a.b.txt", "a.b.kv7"},
      {"random settings.kv7", "random settings.kv7"},
  };
  for (const auto& k : cases) {
    char name[260];
    std::strcpy(name, k.in);
    NormalizePresetFileName(name);
    EXPECT_STREQ(name, k.out) << k.in;
  }
  char full[260];
  std::memset(full, 'x', 259);
  full[259] = '\0';
  NormalizePresetFileName(full);  // no room for the extension: stays within its field
  EXPECT_EQ(std::strlen(full), 259u);
}

TEST(DialogCommands, ZoomCaptions) {
  const struct {
    int32_t k;
    const char* caption;
  } cases[] = {{1, "100%"}, {2, "50%"}, {3, "33%"}, {4, "25%"}, {7, "14%"}};
  for (const auto& k : cases) {
    char caption[16];
    FormatZoomCaption(caption, sizeof caption, k.k);
    EXPECT_STREQ(caption, k.caption);
  }
}

TEST(DialogCommands, SaveAndLoadGoThroughTheirPrompts) {
  CommandDialog c;
  const std::string chosen = c.folder.Portable("saved.kv7");
  c.Slot(Slot::hue) = 12;
  std::strcpy(c.d.block.presetName, "");
  ShowSettingsInControls(c.d.dialog, &c.d.globals);
  {
    FileAnswers answers({chosen});
    c.Click(QB_IDC_SAVE);
  }
  EXPECT_STREQ(c.d.block.presetName, "saved.kv7");
  c.Slot(Slot::hue) = 90;
  ShowSettingsInControls(c.d.dialog, &c.d.globals);
  c.Click(QB_IDC_HUE);  // hue 90 recorded
  {
    FileAnswers answers({chosen});
    c.Click(QB_IDC_LOAD);
  }
  EXPECT_EQ(c.Slot(Slot::hue), 12);
  EXPECT_EQ(Fake().texts[QB_IDC_HUE_BOX], "12");
  // Load records an undo state with its file: Undo goes back to hue 90.
  c.Click(QB_IDC_UNDO);
  EXPECT_EQ(c.Slot(Slot::hue), 90);
}

// A Load whose file is refused leaves the settings and the controls, asks
// for no refresh, and its undo step still records the current settings with
// their file.
TEST(DialogCommands, RefusedLoadChangesNothingAndRendersNothing) {
  CommandDialog c;
  c.Slot(Slot::hue) = 90;
  std::strcpy(c.d.block.presetName, "mine.kv7");
  ShowSettingsInControls(c.d.dialog, &c.d.globals);
  const std::string cut = c.folder.Portable("cut.kv7");
  WriteNativeFile(c.folder.Native("cut.kv7"), Bytes{0, 0, 0, 200, 0, 0, 0, 4});
  bool refresh = false;
  {
    FileAnswers answers({cut});
    OnFileAndDotCommand(&c.d.globals, c.d.dialog, QB_IDC_LOAD, &refresh);
  }
  EXPECT_FALSE(refresh);
  EXPECT_EQ(c.Slot(Slot::hue), 90);
  EXPECT_EQ(Fake().texts[QB_IDC_HUE_BOX], "90");
  EXPECT_STREQ(c.d.block.presetName, "mine.kv7");
  {
    FileAnswers answers({cut});
    c.Click(QB_IDC_LOAD);
  }
  EXPECT_EQ(c.Slot(Slot::hue), 90);
  const UndoSlot& slot = c.d.work->undoSlots[c.d.globals.undoIndex];
  EXPECT_TRUE(slot.valid && slot.hasFile);
  PathRecord undoFile;
  ASSERT_EQ(UndoFilePath(&undoFile, c.d.globals.undoIndex), 0);
  ParameterBlock recorded{};
  ASSERT_EQ(LoadPresetIntoParameterBlock(&recorded, undoFile.path), kPresetFileDone);
  EXPECT_EQ(recorded.slots[Slot::hue], 90);
}

TEST(DialogCommands, CancelAfterLoadRestoresEveryFieldAPresetCarries) {
  CommandDialog c;
  const int32_t floatSlot = Slot::floatSettings + 1;
  SetSlotFloat(&c.d.block, floatSlot, 0.25f);
  c.Slot(Slot::randomSeed) = 5;
  // Re-open so that the Cancel snapshot holds these settings.
  ResetFake();
  OnInitDialog(c.d.dialog, &c.d.globals);
  ParameterBlock other = c.d.block;
  SetSlotFloat(&other, floatSlot, -0.75f);
  other.slots[Slot::randomSeed] = 600;
  other.slots[Slot::shape] = 4;
  const std::string preset = c.folder.Portable("other.kv7");
  std::swap(other, c.d.block);
  PathRecord path{};
  std::snprintf(path.path, sizeof path.path, "%s", preset.c_str());
  ASSERT_EQ(SavePresetFile(&c.d.globals, &path), kPresetFileDone);
  std::swap(other, c.d.block);
  {
    FileAnswers answers({preset});
    c.Click(QB_IDC_LOAD);
  }
  ASSERT_EQ(c.Slot(Slot::randomSeed), 600);
  c.Click(QB_IDC_CANCEL);
  EXPECT_EQ(c.Slot(Slot::randomSeed), 5);
  EXPECT_EQ(c.Slot(Slot::shape), 1);
  EXPECT_FLOAT_EQ(GetSlotFloat(&c.d.block, floatSlot), 0.25f);
  EXPECT_EQ(c.d.globals.dialogEndCode, 2);
}

// The PSD size dialog has no owner: its OK after the main dialog ended
// shows no save prompt and starts no export.
TEST(DialogCommands, NoPsdExportAfterTheDialogEnded) {
  for (int ending : {QB_IDC_CANCEL, QB_IDC_OK}) {
    CommandDialog c;
    c.Click(ending);
    FileAnswers answers({c.folder.Portable("late.psd")});
    StartPsdExport(&c.d.globals);
    EXPECT_EQ(gAnswers.size(), 1u) << ending << ": the save prompt was shown";
    const std::vector<std::string> names = ListNativeFolder(c.folder.path);
    EXPECT_EQ(std::count(names.begin(), names.end(), "late.psd"), 0) << ending;
  }
}

TEST(DialogCommands, BatchRerenderFromTheThumbnailKeepsTheUsersSettings) {
  CommandDialog c;
  ParameterBlock tagged = c.d.block;
  tagged.slots[Slot::hue] = 80;
  std::swap(tagged, c.d.block);
  PathRecord path{};
  std::snprintf(path.path, sizeof path.path, "%s", c.folder.Portable("one z7z.kv7").c_str());
  ASSERT_EQ(SavePresetFile(&c.d.globals, &path), kPresetFileDone);
  std::swap(tagged, c.d.block);
  c.Slot(Slot::hue) = 10;
  ShowSettingsInControls(c.d.dialog, &c.d.globals);
  {
    FileAnswers answers({path.path});
    c.Click(QB_IDC_DOT_THUMBNAIL, true);  // control-click: the batch re-render
  }
  EXPECT_EQ(c.Slot(Slot::hue), 10);
  EXPECT_EQ(Fake().texts[QB_IDC_HUE_BOX], "10");
  ParameterBlock done{};
  EXPECT_EQ(LoadPresetIntoParameterBlock(&done, c.folder.Portable("one z7z.z3z").c_str()), kPresetFileDone);
  EXPECT_EQ(done.slots[Slot::hue], 80);
}

namespace {
// Text typed into a number box, as the box notifies the dialog of it.
void Type(CommandDialog& c, int box, const char* text) { SeamSetText(c.d.dialog, box, text); }

// The command id of item value of a list.
int ItemCommand(int listId, int32_t value) {
  const ComboItemRegistry* registry = GetComboRegistry();
  for (int n = 0; n <= registry->count; ++n)
    if (registry->listId[n] == listId && registry->value[n] == value) return registry->commandId[n];
  return -1;
}
}  // namespace

// A command right after typing, before the box's one-second pause has ended,
// acts on the number the person sees: the pending pause is ended first as
// its timer would end it (the box parsed, clamped and rewritten, an undo
// state recorded).
TEST(DialogCommands, ACommandRightAfterTypingActsOnTheTypedNumbers) {
  const struct {
    const char* name;
    int id, code;
  } cases[] = {
      {"seed", QB_IDC_RANDOM_SEED, 0},   {"N", QB_IDC_NEXT_GLUE, 0},    {"shape list", QB_IDC_SHAPE, 1},
      {"shape item", -1, 0},             {"logo", QB_IDC_LOGO, 0},       {"info", QB_IDC_INFO, 0},
      {"zoom in", QB_IDC_ZOOM_IN, 0},    {"^", QB_IDC_PRESETS_PAGE, 0}, {"PSD", QB_IDC_PSD, 0},
      {"Load dismissed", QB_IDC_LOAD, 0}, {"an empty dot", QB_IDC_FIRST_DOT + 9, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    CommandDialog c;
    FileAnswers dismissed({});
    Type(c, QB_IDC_OVERLAP_BOX, "150");
    Type(c, QB_IDC_HUE_BOX, "42abc");
    if (k.code == 1) SeamSetListSelection(c.d.dialog, QB_IDC_SHAPE, 4);
    const int id = k.id >= 0 ? k.id : ItemCommand(QB_IDC_SHAPE, 3);
    OnDialogCommand(c.d.dialog, id, k.code);
    EXPECT_EQ(c.Slot(Slot::overlap), 100);
    EXPECT_EQ(c.Slot(Slot::hue), 42);
    EXPECT_EQ(Fake().texts[QB_IDC_OVERLAP_BOX], "100");
    EXPECT_EQ(Fake().texts[QB_IDC_HUE_BOX], "42");
    EXPECT_EQ(GetControlValue(QB_IDC_OVERLAP), 100);
    EXPECT_TRUE(Fake().timers.empty()) << "no pause left to end later";
  }
}

// Undo steps as if the person had waited for the pause: the pause's own
// state comes before the command's.
TEST(DialogCommands, UndoAfterTypingAndACommandGoesBackToTheTypedState) {
  {
    CommandDialog c;
    const int32_t seed = c.Slot(Slot::randomSeed);
    Type(c, QB_IDC_OVERLAP_BOX, "33");
    c.Click(QB_IDC_RANDOM_SEED);
    ASSERT_EQ(c.Slot(Slot::overlap), 33);
    const int32_t newSeed = c.Slot(Slot::randomSeed);
    c.Click(QB_IDC_UNDO);
    EXPECT_EQ(c.Slot(Slot::overlap), 33);
    EXPECT_EQ(c.Slot(Slot::randomSeed), seed);
    EXPECT_EQ(Fake().texts[QB_IDC_OVERLAP_BOX], "33");
    c.Click(QB_IDC_UNDO);
    EXPECT_EQ(c.Slot(Slot::randomSeed), newSeed);
  }
  {
    // The list has its new selection when its notification comes: the pause
    // reads the boxes, not the list, so Undo takes back the list alone.
    CommandDialog c;
    Type(c, QB_IDC_OVERLAP_BOX, "33");
    SeamSetListSelection(c.d.dialog, QB_IDC_SHAPE, 4);
    OnDialogCommand(c.d.dialog, QB_IDC_SHAPE, 1);
    ASSERT_EQ(c.Slot(Slot::shape), 5);
    c.Click(QB_IDC_UNDO);
    EXPECT_EQ(c.Slot(Slot::shape), 1);
    EXPECT_EQ(c.Slot(Slot::overlap), 33);
    EXPECT_EQ(FakeSelectedItem(QB_IDC_SHAPE), "circles");
  }
  {
    // Randomize moves every setting; Undo brings back the typed one.
    CommandDialog c;
    Type(c, QB_IDC_WARPING_BOX, "7");
    c.Click(QB_IDC_RANDOMIZE);
    c.Click(QB_IDC_UNDO);
    EXPECT_EQ(c.Slot(Slot::warping), 7);
  }
  {
    // A command without an undo state of its own: Undo goes back past the
    // typed state, as it would after the pause.
    CommandDialog c;
    c.Click(QB_IDC_OVERLAP);  // a recorded state with overlap 75
    Type(c, QB_IDC_OVERLAP_BOX, "33");
    c.Click(QB_IDC_LOGO);
    EXPECT_EQ(c.Slot(Slot::overlap), 33);
    c.Click(QB_IDC_UNDO);
    EXPECT_EQ(c.Slot(Slot::overlap), 75);
  }
}

TEST(DialogCommands, SaveAndAnEmptyDotRightAfterTypingKeepTheTypedNumber) {
  CommandDialog c;
  const std::string chosen = c.folder.Portable("typed.kv7");
  Type(c, QB_IDC_HUE_BOX, "77");
  {
    FileAnswers answers({chosen});
    c.Click(QB_IDC_SAVE);
  }
  ParameterBlock saved{};
  ASSERT_EQ(LoadPresetIntoParameterBlock(&saved, chosen.c_str()), kPresetFileDone);
  EXPECT_EQ(saved.slots[Slot::hue], 77);
  EXPECT_EQ(Fake().texts[QB_IDC_HUE_BOX], "77");

  const int index = FindEmptyDot(&c.d.globals);
  ASSERT_GE(index, 0);
  Type(c, QB_IDC_HUE_BOX, "150");
  c.Click(QB_IDC_FIRST_DOT + index);
  ASSERT_EQ(c.d.work->dotStates[index], kDotCurrent);
  PathRecord dot;
  ASSERT_EQ(MemoryDotPath(&dot, index, 0), 0);
  ParameterBlock stored{};
  ASSERT_EQ(LoadPresetIntoParameterBlock(&stored, dot.path), kPresetFileDone);
  EXPECT_EQ(stored.slots[Slot::hue], 100);
  EXPECT_EQ(Fake().texts[QB_IDC_HUE_BOX], "100");
}
