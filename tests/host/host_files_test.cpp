// qbhost's files: readers refuse what is not a regular file without
// blocking, a failed or killed write leaves the old file byte for byte, a
// target that cannot be written costs no run, and libpng's own message
// reaches the user.
#include "host/dialog_script.h"
#include "host/host_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/descriptor_text.h"
#include "host/filter_module.h"
#include "host/host_command.h"
#include "tests/support/run_qbhost.h"
#include "host/host_settings.h"
#include "host/png_file.h"
#include "host/property_list.h"
#include "tests/support/png_chunks.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder of its own per test.
class HostFilesTest : public ::testing::Test {
 protected:
  // Each test gets a folder named after the test and the process id, so separate processes running
  // the same test do not share scratch files; remove_all first clears anything a previous run left
  // under the same name.
  void SetUp() override {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder = fs::path(::testing::TempDir()) / ("qbhost_files_" + test + "_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    std::error_code ignored;
    // Owner access is restored first so removal is not blocked by permissions a test may have
    // changed; errors go into ignored, so cleanup never throws or fails a test.
    fs::permissions(folder, fs::perms::owner_all, ignored);
    fs::remove_all(folder, ignored);
  }
  std::string Path(const std::string& name) const { return (folder / name).string(); }
  // Names in the folder other than the given ones: scratch files left behind.
  std::vector<std::string> Leftovers(const std::vector<std::string>& expected) const {
    std::vector<std::string> names;
    // Only top-level entries are checked, so a scratch file left inside a subfolder would not be
    // reported.
    for (const auto& entry : fs::directory_iterator(folder)) {
      std::string name = entry.path().filename().string();
      if (std::find(expected.begin(), expected.end(), name) == expected.end()) names.push_back(name);
    }
    return names;
  }
  fs::path folder;
};

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // Reads the whole file as bytes; a file that cannot be opened gives an empty vector, which still
  // differs from kOldFile, so such a case fails the comparison.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Creates or truncates the file; write failures are not checked.
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An RGB image of noise, which compresses badly: its PNG is large.
HostImage Noise(int32_t width, int32_t height) {
  HostImage image = MakeHostImage(width, height, plugInModeRGBColor);
  // A fixed seed gives the same noise on every run; each step is a linear congruential update, and
  // the sample is the state's top byte, whose bits vary more than its low ones.
  uint32_t state = 12345;
  for (uint8_t& sample : image.samples) {
    state = state * 1664525u + 1013904223u;
    sample = static_cast<uint8_t>(state >> 24);
  }
  return image;
}

// Eight bytes that are not a PNG, so any change to the target, whole or partial, shows as a
// difference from them.
const std::vector<uint8_t> kOldFile = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};

TEST_F(HostFilesTest, AFailedWriteLeavesTheOldFileAndNoScratch) {
  std::string out = Path("out.png");
  WriteBytes(out, kOldFile);
  // The disk fills up after 64 KiB.
  struct sigaction ignore {
  }, previous{};
  // With SIGXFSZ ignored, passing the size limit makes write fail with EFBIG, reported as "File
  // too large", instead of killing the test process.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  struct rlimit limit, saved;
  // Only the soft limit is lowered, so an unprivileged process can restore the saved one;
  // Noise(300, 200) holds 180000 noisy samples, whose PNG cannot fit in 64 KiB.
  getrlimit(RLIMIT_FSIZE, &saved);
  limit = saved;
  limit.rlim_cur = 64 * 1024;
  setrlimit(RLIMIT_FSIZE, &limit);
  std::string error;
  bool written = WritePngFile(out, Noise(300, 200), error);
  // The limit and the signal action are restored right after the call, so later checks and tests
  // write without them.
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_FALSE(written);
  // The message must name the target path and carry the system's text for the failed write.
  EXPECT_NE(error.find("cannot write " + out + ": File too large"), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(out), kOldFile);
  // Any extra name in the folder would be a scratch file that the failed write left behind.
  EXPECT_TRUE(Leftovers({"out.png"}).empty());
}

TEST_F(HostFilesTest, AWriteKilledHalfwayLeavesTheOldFile) {
  std::string out = Path("out.png");
  WriteBytes(out, kOldFile);
  // The writer runs in a child because the default SIGXFSZ action terminates the process that
  // passes the limit.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The size limit kills the writer with SIGXFSZ in the middle of the PNG.
    struct rlimit limit {
      // Soft and hard limits are both 64 KiB, so the child cannot raise its own limit back.
      64 * 1024, 64 * 1024
    };
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    WritePngFile(out, Noise(300, 200), error);
    // _exit is reached only if the write ended without the signal, which the parent's WIFSIGNALED
    // check then reports; it also skips the test framework's exit handlers in the child.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was not killed";
  // The target must still hold the old bytes even though the writer died partway through the PNG.
  EXPECT_EQ(ReadBytes(out), kOldFile);
}

TEST_F(HostFilesTest, OnlyRegularFilesAreReplaced) {
  std::string error;
  std::string folderTarget = Path("folder.png");
  // A directory at the target path must be refused and left in place, not removed and replaced by
  // a file.
  fs::create_directory(folderTarget);
  EXPECT_FALSE(WritePngFile(folderTarget, Noise(4, 4), error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(folderTarget));

  std::string pipe = Path("pipe.png");
  // Opening a FIFO for writing blocks until a reader appears; the test expects a refusal and the
  // FIFO still in place.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(WritePngFile(pipe, Noise(4, 4), error));
  EXPECT_TRUE(fs::is_fifo(pipe));

  // A link keeps pointing at the file it named, which gets the new image.
  std::string real = Path("real.png"), link = Path("link.png");
  WriteBytes(real, kOldFile);
  fs::create_symlink(real, link);
  // Writing through a symlink succeeds, and the link must remain a link rather than be replaced by
  // a regular file.
  ASSERT_TRUE(WritePngFile(link, Noise(4, 4), error)) << error;
  EXPECT_TRUE(fs::is_symlink(link));
  HostImage back;
  // The new image is read back through the real path, which shows that the link's target received
  // it.
  ASSERT_TRUE(ReadPngFile(real, back, error)) << error;
  EXPECT_EQ(back.width, 4);
  EXPECT_TRUE(Leftovers({"folder.png", "pipe.png", "real.png", "link.png"}).empty());
}

TEST_F(HostFilesTest, AReplacedFileKeepsItsPermissions) {
  std::string out = Path("out.png");
  WriteBytes(out, kOldFile);
  // The target is narrowed to 0600; the replaced file must end with exactly these bits.
  fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write);
  std::string error;
  ASSERT_TRUE(WritePngFile(out, Noise(4, 4), error)) << error;
  // Masking with perms::all keeps only the permission bits and drops any other bits the status
  // carries.
  EXPECT_EQ(fs::status(out).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(HostFilesTest, EveryReaderRefusesANamedPipeWithoutWaiting) {
  std::string pipe = Path("pipe");
  // Opening a FIFO for reading blocks until a writer opens it, so any reader that opened before
  // checking the file type would hang this test.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::string error;
  HostImage image;
  EXPECT_FALSE(ReadPngFile(pipe, image, error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  std::vector<uint8_t> mask;
  EXPECT_FALSE(ReadMaskPngFile(pipe, 1, 1, mask, error));
  HostDescriptor descriptor;
  EXPECT_FALSE(ReadDescriptorFile(pipe, descriptor, error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_FALSE(ReadPresetDescriptor(pipe, descriptor, error));
  FilterModule module;
  EXPECT_FALSE(LoadFilterModule(pipe, module, error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(ReadModulePropertyList(pipe, bytes, error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  std::vector<ScriptAction> script;
  EXPECT_FALSE(ReadDialogScript(pipe, script, error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  // At command level, a pipe given as the replay script or as the input image makes apply exit
  // with the usage code.
  EXPECT_EQ(RunCommand({"apply", "samples/sample.png", Path("out.png"), "--replay", pipe}), kExitUsage);
  EXPECT_EQ(RunCommand({"apply", pipe, Path("out.png")}), kExitUsage);
}

TEST_F(HostFilesTest, ATargetThatCannotBeWrittenCostsNoRunAndWritesNothing) {
  std::string out = Path("out.png");
  WriteBytes(out, kOldFile);
  std::string locked = Path("locked");
  fs::create_directory(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  // A user who can write anywhere, such as root, is not stopped by the permission bits, so no
  // unwritable target can be built.
  if (access(locked.c_str(), W_OK) == 0) GTEST_SKIP() << "running as a user who can write anywhere";
  // No module is given: the refusal comes before it would be loaded.
  EXPECT_EQ(RunCommand({"apply", "samples/sample.png", out, "--record", locked + "/record.txt"}), kExitUsage);
  // Here the output path itself lies inside the locked folder.
  EXPECT_EQ(RunCommand({"apply", "samples/sample.png", locked + "/out.png"}), kExitUsage);
  EXPECT_EQ(ReadBytes(out), kOldFile);
  EXPECT_TRUE(Leftovers({"out.png", "locked"}).empty());
}

TEST_F(HostFilesTest, ARecordThatCannotBeWrittenKeepsTheImageUnwritten) {
  std::string out = Path("out.png");
  WriteBytes(out, kOldFile);
  // A record path in a folder that does not exist, and one that names a folder, are both refused,
  // and the image is not written.
  EXPECT_EQ(RunCommand({"apply", "samples/sample.png", out, "--record", Path("missing/record.txt")}), kExitUsage);
  EXPECT_EQ(RunCommand({"apply", "samples/sample.png", out, "--record", folder.string()}), kExitUsage);
  EXPECT_EQ(ReadBytes(out), kOldFile);
  EXPECT_TRUE(Leftovers({"out.png"}).empty());
}

// A PNG of the given header whose image data are `rows` compressed.
std::vector<uint8_t> MakePng(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType,
                             const std::vector<uint8_t>& rows, bool withPalette) {
  // The eight-byte PNG signature.
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // IHDR holds the width and height big-endian, then depth and colour type, then three zero bytes
  // for the compression, filter and interlace methods.
  AppendChunk(png, "IHDR",
              {uint8_t(width >> 24), uint8_t(width >> 16), uint8_t(width >> 8), uint8_t(width), uint8_t(height >> 24),
               uint8_t(height >> 16), uint8_t(height >> 8), uint8_t(height), depth, colourType, 0, 0, 0});
  // A two-entry palette; the all-zero rows use only index 0.
  if (withPalette) AppendChunk(png, "PLTE", {0, 0, 0, 255, 255, 255});
  // compressBound gives the largest zlib output this input can need, so the buffer has room; it is
  // then cut to the size compress reports.
  std::vector<uint8_t> packed(compressBound(static_cast<uLong>(rows.size())));
  uLongf size = static_cast<uLongf>(packed.size());
  compress(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()));
  packed.resize(size);
  AppendChunk(png, "IDAT", packed);
  AppendChunk(png, "IEND", {});
  return png;
}

TEST_F(HostFilesTest, LibpngsOwnMessageNamesTheProblem) {
  // 4 rows of 1 filter byte plus 4 grey samples make 20 bytes.
  std::vector<uint8_t> rows(4 * (1 + 4), 0);  // 4 x 4 grey, filter byte 0 on each row
  std::vector<uint8_t> good = MakePng(4, 4, 8, 0, rows, false);
  std::vector<uint8_t> badCrc = good;
  // IEND is 12 bytes (length, type and CRC, with no data), so the byte just before it is the last
  // byte of the IDAT's CRC.
  badCrc[good.size() - 12 - 1] ^= 0xFF;  // the IDAT's CRC, before IEND's 12 bytes
  std::vector<uint8_t> cutIdat = good;
  // Dropping 20 bytes removes IEND, the IDAT's 4-byte CRC and the last 4 bytes of its data.
  cutIdat.resize(good.size() - 12 - 8);  // IEND and part of the IDAT gone
  struct Case {
    const char* label;
    std::vector<uint8_t> bytes;
    const char* named;
  };
  // Colour type 3 is palette and 2 is RGB; the last case states a 30000 x 2000 RGB image but
  // carries only the 20 bytes of a 4 x 4 grey one.
  const Case cases[] = {
      {"bad CRC", badCrc, "CRC error"},
      {"truncated IDAT", cutIdat, "truncated"},
      {"palette without PLTE", MakePng(4, 4, 8, 3, rows, false), "PLTE"},
      {"image data too small", MakePng(30000, 2000, 8, 2, rows, false), "cannot hold a 30000 x 2000 image"},
  };
  std::string path = Path("broken.png");
  WriteBytes(path, good);
  HostImage image;
  std::string error;
  // The good file is read first so that image holds real content, which each failed read must
  // leave untouched.
  ASSERT_TRUE(ReadPngFile(path, image, error)) << error;
  for (const Case& c : cases) {
    WriteBytes(path, c.bytes);
    HostImage before = image;
    EXPECT_FALSE(ReadPngFile(path, image, error)) << c.label;
    EXPECT_NE(error.find(c.named), std::string::npos) << c.label << ": " << error;
    // An out-of-memory message fails the case: the error must name the damage instead.
    EXPECT_EQ(error.find("out of memory"), std::string::npos) << c.label << ": " << error;
    EXPECT_EQ(image.samples, before.samples) << c.label;
  }
  // Palette images with their PLTE read as RGB.
  WriteBytes(path, MakePng(4, 4, 8, 3, rows, true));
  ASSERT_TRUE(ReadPngFile(path, image, error)) << error;
  EXPECT_EQ(image.imageMode, plugInModeRGBColor);
}

TEST_F(HostFilesTest, AFailedParseLeavesThePropertyListAsItWas) {
  PropertyListInfo info;
  // The name is set beforehand, so a field written before the parse failed would show up as a
  // change.
  info.name = "kept";
  std::string error;
  const std::vector<uint8_t> truncated = {0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 1, 2, 3};
  EXPECT_FALSE(ParsePropertyList(truncated, info, error));
  EXPECT_EQ(info.name, "kept");
  EXPECT_FALSE(error.empty());
}

}  // namespace
