// The batch re-render of tagged presets and the web links.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "files/batch_rerender.h"
#include "files/metadata_blocks.h"
#include "files/preset_file.h"
#include "files/state_files.h"
#include "files/web_links.h"
#include "records/plugin_records.h"
#include "render/preview_tiles.h"
#include "tests/support/foreign_files.h"
#include "tests/support/native_files.h"
#include "tests/support/started_run.h"
#include "ui/headless/window_side_headless.h"

namespace {

// Returns the inode of a native path, or 0 when stat fails. The tests compare inodes before and
// after the batch to tell a file that was saved again as a new file from one left in place, which
// equal bytes alone cannot show.
ino_t InodeOf(const std::string& native) {
  struct stat info {};
  return stat(native.c_str(), &info) == 0 ? info.st_ino : 0;
}

// A run with the dialog's preview set up, as the batch finds it.
struct PreviewRun : StartedRun {
  // Starts a run on a 40 x 30 pattern image in mode 3. It then sets the render target slot to 1,
  // sets the fitted frame to the filter rectangle and requests preview tile 1, so the batch finds
  // the preview state it works from.
  PreviewRun() : StartedRun(PatternImage(40, 30, 3), Rect{0, 0, 30, 40}) {
    Block()->slots[Slot::renderTarget] = 1;
    globals->fittedFrame = Rect{0, 0, 30, 40};
    RequestPreviewTile(globals, 1);
  }
  // Saves the current settings as set.v2/name with the given seed, then puts the run's own seed
  // back. Each preset can then be told apart by its seed on reading, while the block keeps its
  // seed. The set.v2 folder must already exist.
  void SavePreset(const std::string& name, int32_t seed) {
    const int32_t kept = Block()->slots[Slot::randomSeed];
    Block()->slots[Slot::randomSeed] = seed;
    const PathRecord path = scratch.Record("set.v2/" + name);
    ASSERT_EQ(SavePresetFile(globals, &path), kPresetFileDone) << name;
    Block()->slots[Slot::randomSeed] = kept;
  }
  // The folder in portable form, with backslashes, which is the form RerenderTaggedPresets takes.
  std::string Folder() { return ToPortablePath(scratch.Native("set.v2")); }
};

// Random bytes whose first bit is set: a negative version, so an old preset
// without colour words whose raw preview of side 0 is skipped by 12288 bytes.
Bytes RandomBytesReadAsAnOldPreset() {
  // A fixed seed means the same bytes are chosen on every run.
  std::mt19937 random(4111u);
  // Draws 40000 bytes at a time until one draw has a negative first word, a nonzero word at offset
  // 68 and a word at offset 72 that is zero or negative.
  for (;;) {
    Bytes bytes(40000);
    for (uint8_t& byte : bytes) byte = uint8_t(random());
    if (int32_t(Be32(bytes, 0)) < 0 && Be32(bytes, 68) != 0 && int32_t(Be32(bytes, 72)) <= 0) return bytes;
  }
}

// Keeps every target the browser opener receives and returns 42, so a test can check that each
// open call hands the opener's result back.
std::vector<std::string> gOpened;
intptr_t RecordOpen(const char* target) {
  gOpened.push_back(target);
  return 42;
}

}  // namespace

// Fills set.v2 with tagged and untagged files and runs one batch. Only a and n are renamed to the
// z3z form; b and g are saved again in place; every other file must keep its bytes and inode.
TEST(BatchRerender, ResavesOnlyValidTaggedPresets) {
  PreviewRun run;
  ASSERT_EQ(run.result, 0);
  const std::string folder = run.scratch.Native("set.v2");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  // Seeds 11 and 77 are read back from a and b after the batch, which shows each was saved again
  // from its own file and not from the run's settings.
  run.SavePreset("a z7z.kv7", 11);
  run.SavePreset("b Z3Z.kv7", 77);
  run.SavePreset("c.kv7", 12);
  run.SavePreset("d z7z.kv7", 13);
  // A read-only preset is left alone: d keeps its name, bytes and inode.
  ASSERT_EQ(chmod((folder + "/d z7z.kv7").c_str(), 0444), 0);
  WriteNativeFile(folder + "/e z3z.txt", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'r', 'e', 's', 'e', 't'});
  run.SavePreset("f z7z.kv7", 14);
  Bytes cut = ReadNativeFile(folder + "/f z7z.kv7");
  // Cut to 30 bytes, f can no longer be a whole preset, so the batch must leave it as it is.
  cut.resize(30);
  WriteNativeFile(folder + "/f z7z.kv7", cut);
  run.SavePreset("g z7z.kv7", 15);
  // g z7z.z3z already exists, so g is saved again but not renamed, and the existing z3z file is
  // left untouched.
  WriteNativeFile(folder + "/g z7z.z3z", Bytes{'t', 'a', 'k', 'e', 'n'});
  // Tagged files whose settings Load would take, but which are no whole
  // presets: a long text, random bytes that read as an old version, and a
  // preset whose picture block is cut short.
  Bytes text;
  // Repeats one line until the text passes 65000 bytes.
  for (const std::string line = "Lorem ipsum dolor sit amet.\n"; text.size() < 65000;)
    text.insert(text.end(), line.begin(), line.end());
  WriteNativeFile(folder + "/h z7z.txt", text);
  Bytes noise = RandomBytesReadAsAnOldPreset();
  WriteNativeFile(folder + "/i Z3Z.bin", noise);
  run.SavePreset("j z7z.kv7", 16);
  Bytes cutPicture = ReadNativeFile(folder + "/j z7z.kv7");
  cutPicture.resize(cutPicture.size() - 10);
  WriteNativeFile(folder + "/j z7z.kv7", cutPicture);
  // Files of other programs that read as some version with zero words where
  // the picture blocks' kinds fall: whole blocks, but no writer's version.
  WriteNativeFile(folder + "/k z7z.ico", TransparentIconFile());
  WriteNativeFile(folder + "/l Z3Z.png", PngWithZerosAt68());
  WriteNativeFile(folder + "/m z3z.db", DatabaseHeaderFile());
  // An old writer's preset is still saved again and renamed.
  WriteNativeFile(folder + "/n z7z.kv7", Version180Preset(18));
  // Each of these loads through LoadPresetFile, so a plain load cannot be what keeps the batch
  // away from them.
  for (const char* name : {"h z7z.txt", "i Z3Z.bin", "j z7z.kv7", "k z7z.ico", "l Z3Z.png", "m z3z.db"}) {
    const PathRecord path = run.scratch.Record(std::string("set.v2/") + name);
    ASSERT_EQ(LoadPresetFile(run.globals, &path), kPresetFileDone) << name << " does not load";
  }

  // Bytes and inodes of every file the batch must not touch are kept for the comparison after it.
  const std::vector<std::string> untouched = {"c.kv7",     "d z7z.kv7", "e z3z.txt", "f z7z.kv7",
                                              "g z7z.z3z", "h z7z.txt", "i Z3Z.bin", "j z7z.kv7",
                                              "k z7z.ico", "l Z3Z.png", "m z3z.db"};
  std::vector<Bytes> bytes;
  std::vector<ino_t> inodes;
  for (const std::string& name : untouched) {
    bytes.push_back(ReadNativeFile(folder + "/" + name));
    inodes.push_back(InodeOf(folder + "/" + name));
  }
  // b and g should be saved again in place, so only their inodes are kept, to show that they
  // changed.
  const ino_t bInode = InodeOf(folder + "/b Z3Z.kv7");
  const ino_t gInode = InodeOf(folder + "/g z7z.kv7");
  // A spare dot that cannot be written must not cost the user's settings.
  PathRecord spare;
  ASSERT_EQ(MemoryDotPath(&spare, kSpareMemoryDot, 0), 0);
  std::string spareNative = spare.path;
  for (char& c : spareNative)
    if (c == '\\') c = '/';
  // A folder standing at the spare dot's path means no file can be written there.
  ASSERT_EQ(mkdir(spareNative.c_str(), 0700), 0) << spareNative;
  // A known name and seed are captured whole in before, so the memcmp after the batch shows that
  // no preset's settings were left in the block.
  std::strcpy(run.Block()->presetName, "mine.kv7");
  run.Block()->slots[Slot::randomSeed] = 5;
  const ParameterBlock before = *run.Block();

  RerenderTaggedPresets(run.globals, nullptr, run.Folder().c_str());

  // Fifteen names in sorted order: a and n now end in .z3z in place of .kv7, and every other name
  // is as it was.
  EXPECT_EQ(ListNativeFolder(folder),
            (std::vector<std::string>{"a z7z.z3z", "b Z3Z.kv7", "c.kv7", "d z7z.kv7", "e z3z.txt", "f z7z.kv7",
                                      "g z7z.kv7", "g z7z.z3z", "h z7z.txt", "i Z3Z.bin", "j z7z.kv7", "k z7z.ico",
                                      "l Z3Z.png", "m z3z.db", "n z7z.z3z"}));
  for (size_t i = 0; i < untouched.size(); ++i) {
    EXPECT_EQ(ReadNativeFile(folder + "/" + untouched[i]), bytes[i]) << untouched[i];
    EXPECT_EQ(InodeOf(folder + "/" + untouched[i]), inodes[i]) << untouched[i];
  }
  EXPECT_NE(InodeOf(folder + "/b Z3Z.kv7"), bInode) << "b was not saved again";
  EXPECT_NE(InodeOf(folder + "/g z7z.kv7"), gInode) << "g was not saved again";
  ParameterBlock reread{};
  ASSERT_EQ(LoadPresetIntoParameterBlock(&reread, (run.Folder() + "\\a z7z.z3z").c_str()), kPresetFileDone);
  EXPECT_EQ(reread.slots[Slot::randomSeed], 11);
  ASSERT_EQ(LoadPresetIntoParameterBlock(&reread, (run.Folder() + "\\b Z3Z.kv7").c_str()), kPresetFileDone);
  EXPECT_EQ(reread.slots[Slot::randomSeed], 77);
  // n was written by an older writer with version 180. After the batch its first big-endian word
  // must be kPresetVersion and its seed 18 must remain.
  const Bytes old = ReadNativeFile(folder + "/n z7z.z3z");
  ASSERT_GE(old.size(), 4u);
  EXPECT_EQ(Be32(old, 0), uint32_t(kPresetVersion)) << "the old preset was not saved again";
  ASSERT_EQ(LoadPresetIntoParameterBlock(&reread, (run.Folder() + "\\n z7z.z3z").c_str()), kPresetFileDone);
  EXPECT_EQ(reread.slots[Slot::randomSeed], 18);
  EXPECT_EQ(std::memcmp(&before, run.Block(), sizeof before), 0) << "the settings are not as before";
  EXPECT_EQ(run.result, 0);

  // A cancelled folder choice changes nothing and leaves the command free to start again.
  RerenderTaggedPresets(run.globals, nullptr, nullptr);
  // An empty folder string is treated like a null one: neither call changes the settings.
  RerenderTaggedPresets(run.globals, nullptr, "");
  EXPECT_EQ(std::memcmp(&before, run.Block(), sizeof before), 0);
  // A second full batch over the renamed files changes no names: the count stays 15 and a z7z.z3z
  // still sorts first.
  RerenderTaggedPresets(run.globals, nullptr, run.Folder().c_str());
  EXPECT_EQ(ListNativeFolder(folder).size(), 15u);
  EXPECT_EQ(ListNativeFolder(folder)[0], "a z7z.z3z");
}

// The path code reads "\" as a separator: a listed name holding one would
// have the batch load, save and rename a file of the parent folder.
TEST(BatchRerender, SkipsNamesThatReachOutOfTheFolder) {
  PreviewRun run;
  ASSERT_EQ(run.result, 0);
  const std::string folder = run.scratch.Native("set.v2");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  run.SavePreset("inside.kv7", 21);
  // rename gives the folder one entry whose name holds a backslash.
  ASSERT_EQ(rename((folder + "/inside.kv7").c_str(), (folder + "/..\\x z7z.kv7").c_str()), 0);
  run.SavePreset("outside.kv7", 22);
  const std::string parentFile = run.scratch.Native("x z7z.kv7");
  // A preset with seed 22 is placed in the parent under the name the backslash form would reach.
  ASSERT_EQ(rename((folder + "/outside.kv7").c_str(), parentFile.c_str()), 0);
  const std::vector<std::string> parentNames = ListNativeFolder(run.scratch.path);
  const Bytes inside = ReadNativeFile(folder + "/..\\x z7z.kv7");
  const Bytes outside = ReadNativeFile(parentFile);
  const ino_t outsideInode = InodeOf(parentFile);

  RerenderTaggedPresets(run.globals, nullptr, run.Folder().c_str());

  // The parent's listing, bytes and inode must be as before, and the folder must keep its one
  // entry with the same bytes.
  EXPECT_EQ(ListNativeFolder(run.scratch.path), parentNames);
  EXPECT_EQ(ReadNativeFile(parentFile), outside);
  EXPECT_EQ(InodeOf(parentFile), outsideInode) << "the parent's file was saved again";
  EXPECT_EQ(ListNativeFolder(folder), std::vector<std::string>{"..\\x z7z.kv7"});
  EXPECT_EQ(ReadNativeFile(folder + "/..\\x z7z.kv7"), inside);
  EXPECT_EQ(run.result, 0);
}

TEST(BatchRerender, FinishedNamesCutInsideTheFileName) {
  struct Case {
    const char* name;
    const char* expected;
  };
  // The part from the last dot is replaced by .z3z, and a name without a dot gains .z3z. In x.y
  // the earlier dot stays, and .z7z, which is all extension, becomes .z3z.
  const Case cases[] = {
      {"a z7z.kv7", "a z7z.z3z"},
      {"no extension z7z", "no extension z7z.z3z"},
      {"x.y z7z.kv7", "x.y z7z.z3z"},
      {".z7z", ".z3z"},
  };
  for (const Case& c : cases) {
    char out[kPathSize];
    ASSERT_TRUE(MakeFinishedPresetName(out, kPathSize, c.name)) << c.name;
    EXPECT_STREQ(out, c.expected);
  }
  char small[8];
  // abcdef.z3z needs 11 bytes with its terminator, more than the 8 available, so the call fails
  // and leaves an empty string.
  EXPECT_FALSE(MakeFinishedPresetName(small, sizeof small, "abcdef.kv7"));
  EXPECT_STREQ(small, "");
}

// With the opener set, each of the three opens returns the opener's 42 and passes its target
// through unchanged. A null page returns 0 without calling the opener, as the three-entry list
// shows.
TEST(WebLinks, OpenThroughTheShellSeam) {
  gOpened.clear();
  SetBrowserOpener(RecordOpen);
  PathRecord page{};
  std::strcpy(page.path, "C:\\pages\\my page.html");
  EXPECT_EQ(OpenInBrowser(&page), 42);
  EXPECT_EQ(OpenMakerWebsite(), 42);
  EXPECT_EQ(OpenOtherProductPage(), 42);
  EXPECT_EQ(OpenInBrowser(nullptr), 0);
  SetBrowserOpener(nullptr);
  EXPECT_EQ(gOpened, (std::vector<std::string>{"C:\\pages\\my page.html", kMakerWebAddress, kOtherProductAddress}));
  // The other product's address must begin with the maker's address.
  EXPECT_EQ(std::string(kOtherProductAddress).rfind(kMakerWebAddress, 0), 0u);
}
