/*
 * Tests the state files kept in the fixture's state folder: the names built for memory dots, undo
 * files and the temporary picture, the 104-byte memdot map of kept flags, the cached settings
 * file, per-dot settings, presets saved and opened through a chosen path, numbered output paths,
 * and file copying. Each test writes through the module's functions and then either reads the raw
 * bytes back with the native file helpers or reloads into cleared state and compares. Every test
 * shares the fixture's globals, block, work and stateFolder, which start empty for each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "files/file_io.h"
#include "files/file_prompts.h"
#include "files/state_files.h"
#include "files_fixture.h"
#include "params/setting_curve.h"

using StateFilesTest = FilesTest;

TEST_F(StateFilesTest, NamesInTheTemporaryFolder) {
  std::string folder = ToPortablePath(stateFolder);
  PathRecord path;
  // The third argument is 0 here and 1 below, yet both names depend only on the dot number; a
  // return of 0 means the name was built.
  ASSERT_EQ(MemoryDotPath(&path, 0, 0), 0);
  EXPECT_EQ(std::string(path.path), folder + "Quillabrand memory dot 0.kv7");
  ASSERT_EQ(MemoryDotPath(&path, 25, 1), 0);
  EXPECT_EQ(std::string(path.path), folder + "Quillabrand memory dot 25.kv7");
  ASSERT_EQ(UndoFilePath(&path, 1), 0);
  EXPECT_EQ(std::string(path.path), folder + "Quillabrand undo 1");
  ASSERT_EQ(TempPicturePath(&path), 0);
  EXPECT_EQ(std::string(path.path), folder + "Quillabrand temp image.png");
  // The map and cached settings names are fixed constants rather than built paths, so the tests
  // below join them to stateFolder directly.
  EXPECT_STREQ(kMemdotMapName, "Quillabrand memdot map 3");
  EXPECT_STREQ(kCachedSettingsName, "Quillabrand cached settings C");
}

TEST_F(StateFilesTest, MemdotMapIs104BytesAndRoundTrips) {
  // Every third dot is kept, so dots 0, 3, 6 and so on are 1 and the rest 0.
  for (int dot = 0; dot < kMemoryDotCount; ++dot) work->dotKept[dot] = (dot % 3 == 0) ? 1 : 0;
  work->dotKept[24] = 1;
  ASSERT_EQ(WriteMemdotMap(&globals), 0);
  Bytes bytes = ReadNativeFile(stateFolder + kMemdotMapName);
  // The 104 bytes are a leading word of 200 and then one big-endian 32-bit flag per dot: dot 0 at
  // byte 4, dot 1 at byte 8, and dot 24 at 4 + 24 x 4 = 100.
  ASSERT_EQ(bytes.size(), 104u);
  EXPECT_EQ(GetInt32BE(&bytes[0]), 200);
  EXPECT_EQ(GetInt32BE(&bytes[4]), 1);
  EXPECT_EQ(GetInt32BE(&bytes[8]), 0);
  EXPECT_EQ(GetInt32BE(&bytes[100]), 1);

  int32_t written[kMemoryDotCount];
  // The written flags are copied before being cleared, so the read can be compared against exactly
  // what was saved.
  std::memcpy(written, work->dotKept, sizeof written);
  std::memset(work->dotKept, 0, sizeof work->dotKept);
  ReadMemdotMap(&globals);
  EXPECT_EQ(std::memcmp(written, work->dotKept, sizeof written), 0);
}

TEST_F(StateFilesTest, DamagedOrMissingMapLeavesFlagsCleared) {
  // The fixture starts with every flag at 0 and no map file, so this read finds nothing to load.
  ReadMemdotMap(&globals);  // no map yet
  for (int32_t kept : work->dotKept) EXPECT_EQ(kept, 0);
  // Eight bytes is shorter than the 104 the map takes, and the read leaves dot 0 at 0.
  WriteNativeFile(stateFolder + kMemdotMapName, Bytes{0, 0, 0, 200, 0, 0, 0, 1});  // short
  ReadMemdotMap(&globals);
  EXPECT_EQ(work->dotKept[0], 0);
  // The leading word is left at 0 here and the read still takes the flags, so in these cases the
  // file's length decides whether it is accepted.
  Bytes odd(104, 0);
  PutInt32BE(&odd[4], -9);
  WriteNativeFile(stateFolder + kMemdotMapName, odd);
  ReadMemdotMap(&globals);
  EXPECT_EQ(work->dotKept[0], 1);  // any nonzero flag means kept
}

TEST_F(StateFilesTest, CachedSettingsSurviveBetweenRuns) {
  // 99 is returned while no cached settings file exists yet; 1 is returned after a successful save
  // or load.
  EXPECT_EQ(LoadCachedSettings(&globals), 99);
  block.slots[Slot::overlap] = 12;
  block.slots[Slot::glue] = 40;
  block.slots[Slot::randomSeed] = 900;
  EXPECT_EQ(SaveCachedSettings(&globals), 1);
  // The cached settings file is 104 bytes, the same size as the memdot map.
  EXPECT_EQ(ReadNativeFile(stateFolder + kCachedSettingsName).size(), 104u);
  // The slots are reset to their defaults, so only the load can bring the saved values back.
  WriteEffectDefaults(&block);
  EXPECT_EQ(LoadCachedSettings(&globals), 1);
  EXPECT_EQ(block.slots[Slot::overlap], 12);
  EXPECT_EQ(block.slots[Slot::glue], 40);
  EXPECT_EQ(block.slots[Slot::randomSeed], 900);
}

TEST_F(StateFilesTest, MemoryDotsStoreAndRecall) {
  block.slots[Slot::hue] = 66;
  // Saving and loading a memory dot return 0 on success.
  EXPECT_EQ(SaveMemoryDot(&globals, 3), 0);
  block.slots[Slot::hue] = 1;
  EXPECT_EQ(LoadMemoryDot(&globals, 3), 0);
  EXPECT_EQ(block.slots[Slot::hue], 66);
  // Dot 4 has no file, yet the load still returns 0 and leaves the slots as they were.
  EXPECT_EQ(LoadMemoryDot(&globals, 4), 0);  // no file: nothing changes
  EXPECT_EQ(block.slots[Slot::hue], 66);
}

TEST_F(StateFilesTest, SaveAndOpenRememberTheChosenFile) {
  std::strcpy(block.presetName, "random settings.kv7");
  char name[kPathSize];
  // The prompt name is the preset name with its extension removed.
  GetSavePromptName(&globals, name);
  EXPECT_STREQ(name, "random settings");
  std::string chosen = Portable("random settings.kv7");
  block.slots[Slot::zoom] = 9;
  // A successful save returns 1 and splits the chosen path, putting the file name part in
  // presetName and the folder part in settingsFolder.
  EXPECT_EQ(SavePresetToChosenPath(&globals, chosen.c_str()), 1);
  EXPECT_STREQ(block.presetName, "random settings.kv7");
  EXPECT_EQ(std::string(block.settingsFolder), Portable(""));
  block.slots[Slot::zoom] = 1;
  // Softness returns as 20, the value the block held when it was saved, and replaces the 3 set
  // here.
  block.slots[Slot::softness] = 3;
  EXPECT_TRUE(OpenPresetFromChosenPath(&globals, chosen.c_str()));
  EXPECT_EQ(block.slots[Slot::zoom], 9);
  EXPECT_EQ(block.slots[Slot::softness], 20);
  // A file that cannot be read changes nothing, its folder included.
  WriteNativeFile(Native("damaged.kv7"), Bytes{0, 0, 0, 200, 0, 0});
  block.slots[Slot::zoom] = 1;
  std::strcpy(block.settingsFolder, "C:\\kept\\");
  // The whole block is snapshotted so that a failed open can be checked byte for byte,
  // settingsFolder included.
  const ParameterBlock before = block;
  // A missing file and a six-byte damaged file both make the open return false.
  for (const char* unreadable : {"gone.kv7", "damaged.kv7"}) {
    EXPECT_FALSE(OpenPresetFromChosenPath(&globals, Portable(unreadable).c_str()));
    EXPECT_EQ(std::memcmp(&before, &block, sizeof block), 0) << unreadable;
  }
  char folder[kPathSize];
  // The folder is everything up to and including the last backslash.
  EXPECT_TRUE(TakeSourceFolder(folder, "C:\\pics\\a.jpg"));
  EXPECT_STREQ(folder, "C:\\pics\\");
}

TEST(NumberedOutputPath, Cases) {
  struct Case {
    int number, count;
    const char* extension;
    int webSafe;
    const char* suffix;
    bool blank;
    const char* expected;
  };
  // A count of 12 pads the number to three digits (007), and a count of 1 drops the number. A
  // blank of true puts a space before the number or suffix. An empty extension or suffix acts like
  // null, and the extension replaces .psd verbatim, so "jpg" without a dot gives picjpg.
  const Case cases[] = {
      {7, 12, nullptr, 0, nullptr, true, "C:\\out\\pic 007.psd"},
      {7, 12, nullptr, 0, nullptr, false, "C:\\out\\pic007.psd"},
      {7, 1, nullptr, 0, nullptr, true, "C:\\out\\pic.psd"},
      {7, 1, "", 0, "", true, "C:\\out\\pic.psd"},
      {3, 12, nullptr, 0, "layer 1", true, "C:\\out\\pic layer 1.psd"},
      {3, 1, ".jpg", 0, nullptr, true, "C:\\out\\pic.jpg"},
      {3, 1, "jpg", 0, nullptr, true, "C:\\out\\picjpg"},
  };
  for (const Case& c : cases) {
    PathRecord source, out;
    std::strcpy(source.path, "C:\\out\\pic.psd");
    EXPECT_EQ(MakeNumberedOutputPath(&source, &out, c.number, c.count, c.extension, c.webSafe, c.suffix, c.blank), 0);
    EXPECT_STREQ(out.path, c.expected);
  }
  PathRecord source, out;
  std::strcpy(source.path, "C:\\out\\my pic.psd");
  // A webSafe of 1 turns the space in the name into an underscore.
  EXPECT_EQ(ChangePathExtension(&source, &out, ".jpg", 1), 0);
  EXPECT_STREQ(out.path, "C:\\out\\my_pic.jpg");
  // The result here would be 3 + 250 + 16 + 4 = 273 characters, so the call returns 260 instead of
  // 0 and leaves the output path empty.
  std::string longName = "C:\\" + std::string(250, 'n') + ".psd";
  std::strcpy(source.path, longName.c_str());
  EXPECT_EQ(MakeNumberedOutputPath(&source, &out, 1, 12, nullptr, 0, "a longer suffix", true), 260);
  EXPECT_STREQ(out.path, "");
  EXPECT_EQ(ApplySettingCurve(0), 0);
  EXPECT_EQ(ApplySettingCurve(100), 61);  // (sqrt(1.25) - 0.5) x 100
  // A large negative input such as -1000 gives -50.
  EXPECT_EQ(ApplySettingCurve(-1000), -50);
}

TEST_F(StateFilesTest, CopyFileReplacesOnlyWithACompleteCopy) {
  WriteNativeFile(Native("from"), Bytes(5000, 7));
  WriteNativeFile(Native("to"), Bytes{1});
  PathRecord from, to, missing;
  std::strcpy(from.path, Portable("from").c_str());
  std::strcpy(to.path, Portable("to").c_str());
  std::strcpy(missing.path, Portable("missing").c_str());
  // The 5000-byte copy replaces the one-byte target. A missing source returns 99 and leaves the
  // target as it was.
  EXPECT_EQ(CopyFileTo(&from, &to), 0);
  EXPECT_EQ(ReadNativeFile(Native("to")), Bytes(5000, 7));
  EXPECT_EQ(CopyFileTo(&missing, &to), 99);
  EXPECT_EQ(ReadNativeFile(Native("to")), Bytes(5000, 7));
}
