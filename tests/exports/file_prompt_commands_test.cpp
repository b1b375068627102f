// The commands that begin with a file prompt, answered without a window
// system by a scripted answerer.
#include "ui/file_prompt_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <deque>

#include "params/effect_defaults.h"
#include "files/file_io.h"
#include "files/html_pages.h"
#include "files/preset_file.h"
#include "files/psd_export.h"
#include "files/state_files.h"
#include "image/image_buffer.h"
#include "image/level_fills.h"
#include "image/pixel_accessors.h"
#include "files/web_links.h"
#include "tests/support/native_files.h"
#include "tests/support/started_run.h"
#include "ui/file_dialogs.h"
#include "ui/headless/window_side_headless.h"

namespace {
// One prompt as the answerer received it: the offered file name, the file type, the title, and
// whether it was a save prompt.
struct Request {
  std::string file;
  int32_t type;
  std::string title;
  bool forSave;
};
std::deque<std::string> gAnswers;  // a path to choose, or "" to dismiss
std::vector<Request> gRequests;
std::vector<std::string> gOpened;

// Records each prompt, then takes the next scripted answer. An empty queue or an empty answer
// returns false, which means a dismissed prompt. Any other answer is written into file, cut to
// kPathSize, and the call returns true.
bool Answer(char* file, int32_t type, const char* title, bool forSave) {
  gRequests.push_back({file, type, title, forSave});
  if (gAnswers.empty()) return false;
  const std::string answer = gAnswers.front();
  gAnswers.pop_front();
  if (answer.empty()) return false;
  std::snprintf(file, kPathSize, "%s", answer.c_str());
  return true;
}

intptr_t RecordOpen(const char* target) {
  gOpened.push_back(target);
  return 42;
}

// Answers the prompts of one test in order and records what they asked.
struct ScriptedPrompts {
  // Installs both hooks and clears what the previous test recorded. The destructor removes both
  // hooks, so later tests do not meet scripted prompts.
  explicit ScriptedPrompts(std::deque<std::string> answers) {
    gAnswers = std::move(answers);
    gRequests.clear();
    gOpened.clear();
    SetFileDialogAnswerer(Answer);
    SetBrowserOpener(RecordOpen);
  }
  ~ScriptedPrompts() {
    SetFileDialogAnswerer(nullptr);
    SetBrowserOpener(nullptr);
  }
};

// Turns read bytes into a string for text searches.
std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

bool NativeFileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}
}  // namespace

// The first answer dismisses the prompt, so the name stays. The second prompt must offer the name
// without .kv7; once a file is chosen, the block takes that file's name and its folder with a
// trailing separator.
TEST(FilePromptCommands, SaveOffersTheNameAndKeepsTheChosenFile) {
  StartedRun run(PatternImage(8, 8, 3), Rect{0, 0, 8, 8});
  ParameterBlock* block = run.Block();
  std::strcpy(block->presetName, "random settings.kv7");
  block->slots[Slot::hue] = 63;
  const std::string chosen = ToPortablePath(run.scratch.Native("kept.kv7"));
  {
    ScriptedPrompts prompts({"", chosen});
    SavePresetWithDialog(run.globals);  // dismissed: nothing changes
    EXPECT_STREQ(block->presetName, "random settings.kv7");
    SavePresetWithDialog(run.globals);
    ASSERT_EQ(gRequests.size(), 2u);
    EXPECT_EQ(gRequests[1].file, "random settings");
    EXPECT_EQ(gRequests[1].type, kPresetFiles);
    EXPECT_EQ(gRequests[1].title, "Save a settings file");
    EXPECT_TRUE(gRequests[1].forSave);
  }
  EXPECT_STREQ(block->presetName, "kept.kv7");
  EXPECT_EQ(std::string(block->settingsFolder), ToPortablePath(run.scratch.path + "/"));
  // Loading the chosen file into a fresh block shows that the hue of 63 was saved into it.
  ParameterBlock loaded{};
  ASSERT_EQ(LoadPresetIntoParameterBlock(&loaded, chosen.c_str()), kPresetFileDone);
  EXPECT_EQ(loaded.slots[Slot::hue], 63);
}

TEST(FilePromptCommands, LoadBringsBackTheFileOrChangesNothing) {
  StartedRun run(PatternImage(8, 8, 3), Rect{0, 0, 8, 8});
  ParameterBlock* block = run.Block();
  // Saves stripes as 5 and then sets 90, so a load that takes the file shows 5 again and a
  // dismissed load leaves 90.
  block->slots[Slot::stripes] = 5;
  const PathRecord saved = run.scratch.Record("five.kv7");
  ASSERT_EQ(SavePresetFile(run.globals, &saved), kPresetFileDone);
  block->slots[Slot::stripes] = 90;
  ScriptedPrompts prompts({"", saved.path});
  EXPECT_FALSE(OpenPresetWithDialog(run.globals));
  EXPECT_EQ(block->slots[Slot::stripes], 90);
  EXPECT_TRUE(OpenPresetWithDialog(run.globals));
  EXPECT_EQ(block->slots[Slot::stripes], 5);
  EXPECT_STREQ(block->presetName, "five.kv7");
  EXPECT_EQ(gRequests.back().title, "Open a settings file");
  EXPECT_FALSE(gRequests.back().forSave);
}

// A file that loads starts from the defaults and takes a newer version; a
// refused one (gone, or cut inside its settings) changes nothing: settings,
// name, settings folder and preset thumbnail, and Load reports it.
TEST(FilePromptCommands, LoadTakesANewerVersionAndARefusedLoadChangesNothing) {
  StartedRun run(PatternImage(8, 8, 3), Rect{0, 0, 8, 8});
  ParameterBlock* block = run.Block();
  block->slots[Slot::stripes] = 5;
  const PathRecord saved = run.scratch.Record("five.kv7");
  ASSERT_EQ(SavePresetFile(run.globals, &saved), kPresetFileDone);
  Bytes bytes = ReadNativeFile(run.scratch.Native("five.kv7"));
  // A version word of 300 makes a newer file; its first 50 bytes make a file cut inside its
  // settings.
  PutInt32BE(bytes.data(), 300);
  WriteNativeFile(run.scratch.Native("newer.kv7"), bytes);
  WriteNativeFile(run.scratch.Native("cut.kv7"), Bytes(bytes.begin(), bytes.begin() + 50));
  // Version 180: no colour words, nothing after the seed.
  Bytes old(bytes.begin(), bytes.begin() + 76);
  std::copy(bytes.begin() + 84, bytes.begin() + 100, old.begin() + 60);
  // The sixteen bytes from offset 84 are copied to offset 60 of a 76-byte copy, and the version
  // word is set to 180.
  PutInt32BE(old.data(), 180);
  WriteNativeFile(run.scratch.Native("old.kv7"), old);
  block->slots[Slot::stripes] = 90;
  // Colour word 0 is set to 9, so the old file's load shows that it goes back to 245 and does not
  // keep the block's value.
  SetSlotInt16(block, Slot::gradientColours, 0, 9);
  ScriptedPrompts prompts({run.scratch.Portable("newer.kv7"), run.scratch.Portable("old.kv7"),
                           run.scratch.Portable("cut.kv7"), run.scratch.Portable("gone.kv7")});
  EXPECT_TRUE(OpenPresetWithDialog(run.globals));
  EXPECT_EQ(block->slots[Slot::stripes], 5);
  EXPECT_STREQ(block->presetName, "newer.kv7");
  // settingsFolder takes the folder of the loaded file, in portable form.
  EXPECT_EQ(std::string(block->settingsFolder), run.scratch.Portable(""));
  block->slots[Slot::stripes] = 90;
  EXPECT_TRUE(OpenPresetWithDialog(run.globals));
  EXPECT_EQ(block->slots[Slot::stripes], 5);
  EXPECT_EQ(GetSlotInt16(block, Slot::gradientColours, 0), 245) << "a field the file lacks takes its default";
  EXPECT_STREQ(block->presetName, "old.kv7");

  // Sets the settings, folder and thumbnail to known values, so each refused load can be checked
  // against them.
  block->slots[Slot::stripes] = 90;
  block->slots[Slot::hue] = 13;
  std::strcpy(block->settingsFolder, "C:\\kept\\");
  // Pixels (0,0) and (127,127) are checked against this colour after each refusal.
  FillLevel(&run.globals->thumbnail, 0, 10, 20, 30, 255);
  const ParameterBlock before = *block;
  for (const char* refused : {"cut.kv7", "gone.kv7"}) {
    EXPECT_FALSE(OpenPresetWithDialog(run.globals)) << refused;
    EXPECT_EQ(std::memcmp(&before, block, sizeof before), 0) << refused << ": the settings, name or folder changed";
    for (int xy : {0, 127}) {
      PackedRgba8 word = 0;
      GetPixelRgba8Word(xy, xy, &run.globals->thumbnail, 0, &word);
      EXPECT_EQ(word, PackRgba8(10, 20, 30, 255)) << refused << ": the thumbnail changed at " << xy;
    }
  }
}

// With a null record the call returns 97 without using an answer. The dismissed prompt then
// returns 99 and leaves the record. The accepted file returns 0 and stores the file's folder with
// a trailing backslash.
TEST(FilePromptCommands, FolderChoicesKeepTheFolderOfThePickedFile) {
  StartedRun run(PatternImage(8, 8, 3), Rect{0, 0, 8, 8});
  ScriptedPrompts prompts({"", "C:\\presets\\any.kv7"});
  EXPECT_EQ(ChooseFolderIntoRecord(run.globals, nullptr), 97);
  PathRecord record{};
  std::strcpy(record.path, "C:\\before\\");
  EXPECT_EQ(ChooseFolderIntoRecord(run.globals, &record), 99);
  EXPECT_STREQ(record.path, "C:\\before\\");
  EXPECT_EQ(ChooseFolderIntoRecord(run.globals, &record), 0);
  EXPECT_STREQ(record.path, "C:\\presets\\");
  EXPECT_EQ(gRequests.back().type, kAllFiles);
  EXPECT_EQ(gRequests.back().title, "Choose any file in the source folder");
}

TEST(FilePromptCommands, PsdExportGoesThroughThePromptAndTheProgressJob) {
  StartedRun run(PatternImage(6, 4, 3), Rect{0, 0, 4, 6});
  ParameterBlock* block = run.Block();
  block->slots[Slot::exportWidth] = 6;
  block->slots[Slot::exportHeight] = 4;
  const std::string chosen = ToPortablePath(run.scratch.Native("out.psd"));
  ScriptedPrompts prompts({"", chosen});
  // A dismissed prompt returns kExportCancelled and writes no file.
  EXPECT_EQ(PromptAndExportPsd(run.globals, "Quillabrand result.psd"), kExportCancelled);
  EXPECT_FALSE(NativeFileExists(run.scratch.Native("out.psd")));
  // StartPsdExport prompts again, takes out.psd, writes it and sets the size mode slot to 6.
  StartPsdExport(run.globals);
  EXPECT_EQ(block->slots[Slot::exportSizeMode], 6);
  EXPECT_EQ(gRequests.back().file, "Quillabrand result.psd");
  EXPECT_EQ(gRequests.back().type, kPsdFiles);
  EXPECT_EQ(gRequests.back().title, "Save a PSD file");
  const Bytes psd = ReadNativeFile(run.scratch.Native("out.psd"));
  ASSERT_GT(psd.size(), 26u);
  EXPECT_EQ(Be32(psd, 0), 0x38425053u);  // "8BPS"
  EXPECT_EQ(Be32(psd, 14), 4u);          // height
  EXPECT_EQ(Be32(psd, 18), 6u);          // width
  // exportFolder takes the chosen file's folder with a trailing separator.
  EXPECT_EQ(std::string(block->exportFolder), ToPortablePath(run.scratch.path + "/"));
}

// Each call first asks for the source folder, by way of any file in it, then for the page name.
// The five answers give a cancel at the folder, a cancel at the page name, and one finished page.
// gRequests[2] is the page prompt of the second call.
TEST(FilePromptCommands, PresetsPageAsksTwiceAndIsNeverLeftBusy) {
  StartedRun run(PatternImage(8, 8, 3), Rect{0, 0, 8, 8});
  const PathRecord preset = run.scratch.Record("one.kv7");
  ASSERT_EQ(SavePresetFile(run.globals, &preset), kPresetFileDone);
  const std::string page = ToPortablePath(run.scratch.Native("page.html"));
  // Dismissed at the folder, then at the page name, then made.
  ScriptedPrompts prompts({"", preset.path, "", preset.path, page});
  EXPECT_EQ(ExportPresetsPage(run.globals, nullptr, kPresetsPage), kExportCancelled);
  EXPECT_EQ(ExportPresetsPage(run.globals, nullptr, kPresetsPage), kExportCancelled);
  EXPECT_EQ(ExportPresetsPage(run.globals, nullptr, kPresetsPage), 0);
  ASSERT_EQ(gRequests.size(), 5u);
  EXPECT_EQ(gRequests[2].title, "Save an HTML page");
  EXPECT_EQ(gRequests[2].file, "Quillabrand presets.html");
  EXPECT_EQ(gRequests[2].type, kHtmlFiles);
  // The browser is opened only for the finished page.
  EXPECT_EQ(gOpened, std::vector<std::string>{page});
  EXPECT_NE(AsText(ReadNativeFile(run.scratch.Native("page.html"))).find(">one</font>"), std::string::npos);
}

TEST(FilePromptCommands, MemoryDotsPageIsWrittenWhereTheUserSays) {
  StartedRun run(PatternImage(8, 8, 3), Rect{0, 0, 8, 8});
  // Dot 0 is saved and its state set to 1, so the page has a dot to show.
  ASSERT_EQ(SaveMemoryDot(run.globals, 0), 0);
  run.globals->workBlock->dotStates[0] = 1;
  const std::string page = ToPortablePath(run.scratch.Native("dots.html"));
  ScriptedPrompts prompts({"", page});
  // A dismissed page prompt cancels the export and opens no browser.
  EXPECT_EQ(ExportMemoryDotsPage(run.globals, nullptr), kExportCancelled);
  EXPECT_TRUE(gOpened.empty());
  EXPECT_EQ(ExportMemoryDotsPage(run.globals, nullptr), 0);
  EXPECT_EQ(gRequests.back().file, "Quillabrand memory dots.html");
  EXPECT_EQ(gOpened, std::vector<std::string>{page});
}

// Loading the same dot thumbnail five more times must keep the live buffer count at its value
// after the first load, so each load releases the picture it replaces.
TEST(FilePromptCommands, DotThumbnailsReplaceTheirPictureWithoutLeavingBuffers) {
  StartedRun run(PatternImage(8, 8, 3), Rect{0, 0, 8, 8});
  ASSERT_EQ(SaveMemoryDot(run.globals, 3), 0);
  PathRecord path;
  ASSERT_EQ(MemoryDotPath(&path, 3, 0), 0);
  ImageBuffer* image = &run.globals->workBlock->dotThumbnail;
  ASSERT_TRUE(LoadMemoryDotThumbnail(&path, image, run.globals, 88));
  const size_t afterOne = CountLiveBuffers(run.session);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(LoadMemoryDotThumbnail(&path, image, run.globals, 88));
  EXPECT_EQ(CountLiveBuffers(run.session), afterOne);
  EXPECT_EQ(image->levelWidth[0], 88);
  PathRecord missing;
  ASSERT_EQ(MemoryDotPath(&missing, 17, 0), 0);
  // A missing dot file returns false and keeps the 88-wide level 0 of the earlier picture.
  EXPECT_FALSE(LoadMemoryDotThumbnail(&missing, image, run.globals, 88));
  EXPECT_EQ(image->levelWidth[0], 88) << "a missing file leaves the picture";
}
