// qbhost's command line: argument errors, and whole runs of the module
// built beside the tests when it is there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "params/effect_defaults.h"
#include "records/plugin_records.h"
#include "files/paths.h"
#include "files/preset_file.h"
#include "host/host_command.h"
#include "tests/support/run_qbhost.h"
#include "tests/support/native_files.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_records.h"

namespace {

// Each test in a scratch folder of its own, which is also the module's
// temporary folder: runs side by side never share a file.
class CommandLineTest : public ::testing::Test {
 protected:
  // A native path inside this test's own scratch folder.
  std::string TempPath(const std::string& name) const { return scratch.Native(name); }
  ScratchFolder scratch;
};

// Every case must fail in ParseHostCommand with an error containing its message, and also make a
// whole RunCommand end with kExitUsage.
TEST_F(CommandLineTest, RefusesBadArguments) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Values with a space before or after them are refused, as is an empty value. The --rect option
  // needs exactly four numbers, with none negative and a width above 0. Glue takes 1 to 62, seed 0
  // to 2047, and --host-sig exactly four characters.
  const Case cases[] = {
      {{}, "no command"},
      {{"frob"}, "unknown command 'frob'"},
      {{"apply", "in.png"}, "apply takes IN and OUT"},
      {{"apply", "a", "b", "c"}, "apply takes IN and OUT"},
      {{"info"}, "info takes one MODULE"},
      {{"info", "m.8bf", "--set", "hue=1"}, "info takes no options"},
      {{"apply", "a", "b", "--frob"}, "unknown option --frob"},
      {{"apply", "a", "b", "--set"}, "--set needs a value"},
      {{"apply", "a", "b", "--set", "hue"}, "expected name=value"},
      {{"apply", "a", "b", "--set", "hue=-1"}, "hue takes 0..100"},
      {{"apply", "a", "b", "--set", "glue=63"}, "glue takes 1..62 or a name"},
      {{"apply", "a", "b", "--set", "shape=blobs"}, "shape takes 1..7 or a name"},
      {{"apply", "a", "b", "--set", "stripekind=5"}, "stripekind takes 1..4"},
      {{"apply", "a", "b", "--set", "seed=2048"}, "seed takes 0..2047"},
      {{"apply", "a", "b", "--set", "overlap= 50"}, "overlap takes 0..100, not ' 50'"},
      {{"apply", "a", "b", "--set", "overlap=50 "}, "overlap takes 0..100, not '50 '"},
      {{"apply", "a", "b", "--set", "overlap="}, "overlap takes 0..100, not ''"},
      {{"apply", "a", "b", "--set", "glue= difference"}, "glue takes 1..62 or a name"},
      {{"apply", "a", "b", "--rect", " 1,2,3,4"}, "--rect takes x,y,w,h"},
      {{"apply", "a", "b", "--rect", "1, 2,3,4"}, "--rect takes x,y,w,h"},
      {{"apply", "a", "b", "--rect", "1,2,3"}, "--rect takes x,y,w,h"},
      {{"apply", "a", "b", "--rect", "1,2,0,4"}, "--rect takes x,y,w,h"},
      {{"apply", "a", "b", "--rect", "-1,2,3,4"}, "--rect takes x,y,w,h"},
      {{"apply", "a", "b", "--rect", "1,2,3,4,5"}, "--rect takes x,y,w,h"},
      {{"apply", "a", "b", "--mode", "cmyk"}, "--mode takes rgb, gray, rgb48, gray16, rgb96 or gray32"},
      {{"apply", "a", "b", "--fail-tiles", "-1"}, "--fail-tiles takes a count"},
      {{"apply", "a", "b", "--dialog-script"}, "--dialog-script needs a value"},
      {{"apply", "a", "b", "--host-sig", "PSP"}, "--host-sig takes four characters"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    // Each case starts from a new command, so no earlier case can leave a field set.
    HostCommand command;
    std::string error;
    EXPECT_FALSE(ParseHostCommand(c.args, command, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(RunCommand(c.args), kExitUsage);
  }
}

TEST_F(CommandLineTest, ParsesAFullApply) {
  HostCommand c;
  std::string error;
  // Options may appear between and after the two positional paths, and each --set is kept in the
  // order it was given.
  ASSERT_TRUE(ParseHostCommand({"apply", "in.png", "--set", "glue=difference", "out.png", "--rect", "1,2,30,40",
                                "--mode", "gray16", "--host-sig", "PSP9", "--set", "hue=5", "--record", "r.txt"},
                               c, error))
      << error;
  // A relative path becomes the start-up folder joined to it with "/".
  const std::string here = std::filesystem::current_path().string() + "/";
  EXPECT_EQ(c.input, here + "in.png");
  EXPECT_EQ(c.output, here + "out.png");
  EXPECT_EQ(c.settings, (std::vector<std::string>{"glue=difference", "hue=5"}));
  EXPECT_TRUE(c.hasRect);
  EXPECT_EQ(c.rect[3], 40);
  EXPECT_EQ(c.imageMode, plugInModeGray16);
  EXPECT_EQ(c.hostSig, FourCharCode("PSP9"));
  EXPECT_EQ(c.record, here + "r.txt");
}

// A dialog's file dialogs may move the current folder during the run: every
// path given is taken against the folder qbhost was started in.
TEST_F(CommandLineTest, PathsGivenBecomeAbsolute) {
  const std::string here = std::filesystem::current_path().string() + "/";
  HostCommand c;
  std::string error;
  ASSERT_TRUE(
      ParseHostCommand({"apply", "in.png", "sub/out.png", "--preset", "p.kv7", "--mask", "m.png", "--replay", "r.txt",
                        "--record", "/elsewhere/rec.txt", "--dialog-script", "s.txt", "--module", "../mod.so"},
                       c, error))
      << error;
  // An absolute path such as the record path is kept as given, and "../mod.so" is joined without
  // being normalised.
  const std::pair<std::string, std::string> paths[] = {
      {c.input, here + "in.png"},       {c.output, here + "sub/out.png"}, {c.preset, here + "p.kv7"},
      {c.mask, here + "m.png"},         {c.replay, here + "r.txt"},       {c.record, "/elsewhere/rec.txt"},
      {c.dialogScript, here + "s.txt"}, {c.module, here + "../mod.so"}};
  for (const auto& [got, want] : paths) EXPECT_EQ(got, want);
  // The same command object is parsed again with no options, and every optional path comes back
  // empty, so the parse clears them.
  ASSERT_TRUE(ParseHostCommand({"apply", "a.png", "b.png"}, c, error)) << error;
  EXPECT_TRUE(c.preset.empty() && c.mask.empty() && c.replay.empty() && c.record.empty() && c.dialogScript.empty() &&
              c.module.empty());
  // The info command puts its module path in input and leaves output empty.
  ASSERT_TRUE(ParseHostCommand({"info", "m.8bf"}, c, error)) << error;
  EXPECT_EQ(c.input, here + "m.8bf");
  EXPECT_TRUE(c.output.empty());
}

TEST_F(CommandLineTest, FileErrorsExitWithTwo) {
  std::string missing = TempPath("missing.png");
  // A missing input, a file that is not a module, a module that cannot load, a missing replay
  // file, and this mask each end with kExitUsage.
  EXPECT_EQ(RunCommand({"apply", missing, TempPath("out.png")}), kExitUsage);
  EXPECT_EQ(RunCommand({"info", missing}), kExitUsage);
  std::string text = TempPath("text.8bf");
  std::ofstream(text) << "not a module";
  EXPECT_EQ(RunCommand({"info", text}), kExitUsage);
  EXPECT_EQ(RunCommand({"apply", "samples/sample.png", TempPath("out.png"), "--module", text}), kExitUsage);
  EXPECT_EQ(RunCommand({"apply", "samples/sample.png", TempPath("out.png"), "--replay", missing}), kExitUsage);
  EXPECT_EQ(RunCommand({"apply", "samples/sample.png", TempPath("out.png"), "--mask", "samples/sample.png"}),
            kExitUsage);
}

// The native module built beside the tests.
std::string NativeModule() {
  // The module is looked for in QB_BUILD_DIR, or in the current folder when that variable is not
  // set. An empty result makes the tests below skip.
  const char* dir = std::getenv("QB_BUILD_DIR");
  std::string path = std::string(dir ? dir : ".") + "/Quillabrand64.so";
  return std::filesystem::exists(path) ? path : "";
}

TEST_F(CommandLineTest, AppliesTheModuleAndReplaysWhatItRecorded) {
  std::string module = NativeModule();
  if (module.empty()) GTEST_SKIP() << "the native module is not built";
  std::string first = TempPath("first.png"), second = TempPath("second.png"), record = TempPath("record.txt");
  // The record file is written during this apply run, and the run must succeed.
  ASSERT_EQ(RunCommand({"apply", "samples/sample.png", first, "--module", module, "--set", "glue=difference", "--set",
                        "seed=99", "--record", record}),
            kExitSuccess);
  std::ifstream recorded(record);
  std::string text((std::istreambuf_iterator<char>(recorded)), {});
  // The record must hold glue as an enumerated value and the seed as a long of 99.
  EXPECT_NE(text.find("'GLUE' enum 'GLty' 'GL04'"), std::string::npos) << text;
  EXPECT_NE(text.find("'0014' long 99"), std::string::npos) << text;
  // Replaying the record must give the same output bytes, and that output must differ from the
  // input, which shows the filter changed the picture.
  ASSERT_EQ(RunCommand({"apply", "samples/sample.png", second, "--module", module, "--replay", record}), kExitSuccess);
  EXPECT_EQ(ReadNativeFile(first), ReadNativeFile(second));
  EXPECT_NE(ReadNativeFile(first), ReadNativeFile("samples/sample.png"));
}

TEST_F(CommandLineTest, AppliesTheModuleInDeepModesAndRectangles) {
  std::string module = NativeModule();
  if (module.empty()) GTEST_SKIP() << "the native module is not built";
  // Every mode is run with the same rectangle and host signature, and each must succeed.
  for (const char* mode : {"rgb", "gray", "rgb48", "gray16", "rgb96", "gray32"}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(RunCommand({"apply", "samples/sample.png", TempPath("mode.png"), "--module", module, "--mode", mode,
                          "--rect", "10,20,50,40", "--host-sig", "PSP9"}),
              kExitSuccess);
  }
  // This rectangle, and a run with --dialog, both end with kExitUsage.
  EXPECT_EQ(
      RunCommand({"apply", "samples/sample.png", TempPath("out.png"), "--module", module, "--rect", "470,0,20,20"}),
      kExitUsage);
  EXPECT_EQ(RunCommand({"apply", "samples/sample.png", TempPath("out.png"), "--module", module, "--dialog"}),
            kExitUsage);
}

}  // namespace

namespace {
// A preset written by the plug-in's own writer from the given settings.
void WritePreset(const std::string& path, const std::vector<std::pair<int, int32_t>>& settings) {
  // A new TestRecords gives fresh globals and a fresh block, and only the listed slots are changed
  // before saving.
  TestRecords records;
  for (const auto& [slot, value] : settings) records.block.slots[slot] = value;
  PathRecord target{};
  // The path and its terminator must fit in PathRecord's buffer, or strcpy would overrun it.
  ASSERT_LT(path.size(), sizeof target.path);
  std::strcpy(target.path, path.c_str());
  // SavePresetFile returns 1 on success.
  ASSERT_EQ(SavePresetFile(&records.globals, &target), 1);
}
}  // namespace

TEST_F(CommandLineTest, APresetGivesTheSamePixelsAsItsValuesSet) {
  std::string module = NativeModule();
  if (module.empty()) GTEST_SKIP() << "the native module is not built";
  const std::string preset = TempPath("look.kv7"), fromPreset = TempPath("preset.png"), fromSet = TempPath("set.png");
  // These values are the same as the --set values in the second run below, with the randomSeed
  // slot set through seed.
  WritePreset(preset, {{Slot::stripes, 33},
                       {Slot::glue, 4},
                       {Slot::shape, 3},
                       {Slot::randomSeed, 77},
                       {Slot::zoom, 60},
                       {Slot::merge, 2}});
  ASSERT_EQ(RunCommand({"apply", "samples/sample.png", fromPreset, "--module", module, "--preset", preset}),
            kExitSuccess);
  ASSERT_EQ(RunCommand({"apply", "samples/sample.png", fromSet, "--module", module, "--set", "stripes=33", "--set",
                        "glue=4", "--set", "shape=3", "--set", "seed=77", "--set", "zoom=60", "--set", "merge=2"}),
            kExitSuccess);
  // The preset and the --set run must give the same pixels, and the result must differ from the
  // defaults, which shows the preset was applied.
  EXPECT_EQ(ReadNativeFile(fromPreset), ReadNativeFile(fromSet));
  const std::string defaults = TempPath("defaults.png");
  ASSERT_EQ(RunCommand({"apply", "samples/sample.png", defaults, "--module", module}), kExitSuccess);
  EXPECT_NE(ReadNativeFile(fromPreset), ReadNativeFile(defaults));
}

// --preset of a file whose settings are whole and whose picture block is
// damaged (cut, a count above the reader's buffer, a negative kind, a sparse
// 2 GiB block) renders as the same preset without the block.
TEST_F(CommandLineTest, ADamagedPictureBlockRendersAsThePresetWithoutIt) {
  std::string module = NativeModule();
  if (module.empty()) GTEST_SKIP() << "the native module is not built";
  const std::string preset = TempPath("look.kv7");
  WritePreset(preset, {{Slot::stripes, 33}, {Slot::glue, 4}, {Slot::shape, 3}, {Slot::randomSeed, 77}});
  // Only the settings layout is kept. A zero word after it makes the reference preset, one with no
  // picture block.
  Bytes head = ReadNativeFile(preset);
  head.resize(kPresetLayoutBytes);
  Bytes without = head;
  AppendBe32(&without, 0);
  WriteNativeFile(preset, without);
  const std::string reference = TempPath("without.png");
  ASSERT_EQ(RunCommand({"apply", "samples/sample.png", reference, "--module", module, "--preset", preset}),
            kExitSuccess);
  struct Case {
    const char* name;
    std::vector<int32_t> header;
    int64_t size;  // the file's size, past the header a hole
  };
  // The four header words follow the settings. In the cut case the count of 5000 has only 100
  // bytes after it. The sparse case sets the count so the file ends at INT32_MAX, with a hole past
  // the header.
  const Case cases[] = {
      {"cut", {1, 128, 128, 5000}, kPresetLayoutBytes + 16 + 100},
      {"count above the buffer", {1, 128, 128, kThumbnailBufferSize + 1}, kPresetLayoutBytes + 16 + 60000},
      {"negative kind", {-3, 128, 128, 10}, kPresetLayoutBytes + 16 + 10},
      {"sparse 2 GiB", {2, 128, 128, INT32_MAX - kPresetLayoutBytes - 16}, INT32_MAX},
  };
  for (const Case& c : cases) {
    Bytes damaged = head;
    for (int32_t value : c.header) AppendBe32(&damaged, value);
    // The header is written and the file is then extended with a hole to c.size.
    WriteSparseFile(preset, damaged, c.size);
    const std::string out = TempPath("damaged.png");
    // Less than 64 MiB read during the run shows the block was not read whole.
    const uint64_t before = BytesReadByProcess();
    ASSERT_EQ(RunCommand({"apply", "samples/sample.png", out, "--module", module, "--preset", preset}), kExitSuccess)
        << c.name;
    EXPECT_LT(BytesReadByProcess() - before, uint64_t(64) << 20) << c.name << ": the block was read";
    // Each damaged preset must render exactly as the reference preset without a picture block.
    EXPECT_EQ(ReadNativeFile(out), ReadNativeFile(reference)) << c.name;
  }
}
