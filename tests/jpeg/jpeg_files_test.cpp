/*
 * Tests for writing and reading JPEG files on disk. The fixture builds a 40 by 30 Rgba8 image
 * filled with one colour (200, 100, 50, opaque), so round trips can be checked at any pixel. The
 * cases cover several paths: the error codes of the block writer, the order of metadata markers
 * the image writer emits, and a save followed by a size scan and a load. They also check that a
 * failed encode allocation leaves an existing file untouched, and what the header scanner returns
 * for malformed streams. The last case checks the export path's results and its cleanup.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "files/html_pages.h"
#include "files/jpeg_files.h"
#include "files/jpeg_memory.h"
#include "files/metadata_blocks.h"
#include "image/level_fills.h"
#include "platform/global_memory.h"
#include "sdk/host_kit.h"
#include "thumbnail_fixture.h"

namespace {

class JpegFilesTest : public ThumbnailTest {
 protected:
  void SetUp() override {
    ThumbnailTest::SetUp();
    // The buffer must be attached to the fixture's globals and kernel tables before it is created;
    // CreateImageBuffer is asserted, so a failed allocation stops the test in SetUp.
    AttachImageBuffer(&image, &globals, &work->kernelTables);
    ASSERT_TRUE(CreateImageBuffer(&image, 40, 30, Rgba8, WrapModeClamp, false));
    // Fills level 0 with the RGBA colour that SavedFileLoadsBack later expects back within a
    // tolerance of 4.
    FillLevel(&image, 0, 200, 100, 50, 255);
  }
  void TearDown() override {
    FreeImageBuffer(&image);
    ThumbnailTest::TearDown();
  }
  ImageBuffer image{};
};

// Each kind of unwritable image has its own code: a null image gives 1, an attached image with no
// pixels gives 2, and an image that was never attached to the globals gives 3.
TEST_F(JpegFilesTest, BlockCodesForImagesThatCannotBeWritten) {
  const std::string path = scratch.Native("codes");
  FileHandle file;
  ASSERT_TRUE(OpenPlatformFile(path.c_str(), FileOpenMode::Write, &file));
  ImageBuffer empty{};
  AttachImageBuffer(&empty, &globals, nullptr);
  TestImage unbound;
  ASSERT_TRUE(MakeImage(&unbound, 16, 16, Rgba8));
  EXPECT_EQ(WriteJpegBlock(nullptr, file, true, 80, nullptr, 0, nullptr, nullptr), 1);
  EXPECT_EQ(WriteJpegBlock(&empty, file, true, 80, nullptr, 0, nullptr, nullptr), 2);
  EXPECT_EQ(WriteJpegBlock(&unbound.buffer, file, true, 80, nullptr, 0, nullptr, nullptr), 3);
  ClosePlatformFile(file);
  // Rejecting the image must happen before any byte reaches the file, so the file stays zero
  // length.
  EXPECT_TRUE(ReadNativeFile(path).empty()) << "nothing is written for them";
}

TEST_F(JpegFilesTest, ImageWriterCarriesTheMakersMetadataAndTheHostProfile) {
  // 70000 bytes is more than one APP2 payload can carry (65519 bytes, see IccChunkBoundaries), so
  // the profile must be split across two APP2 markers.
  Bytes profile(70000);
  for (size_t i = 0; i < profile.size(); ++i) profile[i] = uint8_t(i);
  Handle handle = OwnNewHandle(int32_t(profile.size()));
  ASSERT_NE(handle, nullptr);
  std::memcpy(OwnLockHandle(handle, false), profile.data(), profile.size());
  // The writer reads the profile from the host record only when canUseICCProfiles is nonzero; the
  // second half of the test clears that flag.
  record.iCCprofileData = handle;
  record.iCCprofileSize = int32_t(profile.size());
  record.canUseICCProfiles = 1;

  const std::string path = scratch.Native("page.jpg");
  FileHandle file;
  ASSERT_TRUE(OpenPlatformFile(path.c_str(), FileOpenMode::Write, &file));
  ASSERT_EQ(WriteImageAsJpeg(&image, file, 0, true), 0);
  const Bytes stream = ReadNativeFile(path);
  const std::vector<int> codes = MarkerCodes(stream);
  ASSERT_GE(codes.size(), 8u);
  EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 8),
            (std::vector<int>{0xD8, 0xE0, 0xFE, 0xE1, 0xE2, 0xE2, 0xED, 0xDB}));
  // Entry 3 in the marker list is the APP1 block, and its payload is expected to be 44 bytes long.
  EXPECT_EQ(ListMarkers(stream)[3].payload.size(), 44u);

  record.canUseICCProfiles = 0;
  ASSERT_TRUE(OpenPlatformFile(path.c_str(), FileOpenMode::Write, &file));
  ASSERT_EQ(WriteImageAsJpeg(&image, file, 0, true), 0);
  const std::vector<int> plain = MarkerCodes(ReadNativeFile(path));
  // With the flag cleared no APP2 appears at all, while the APP13 block is still written exactly
  // once.
  EXPECT_EQ(std::count(plain.begin(), plain.end(), 0xE2), 0) << "a host that allows no profile";
  EXPECT_EQ(std::count(plain.begin(), plain.end(), 0xED), 1);
  OwnDisposeHandle(handle);
}

TEST_F(JpegFilesTest, SavedFileLoadsBack) {
  const std::string native = scratch.Native("saved.jpg");
  // Save and load take the portable path record, not the native string.
  const PathRecord path = PortableRecord(native);
  ASSERT_EQ(SaveImageAsJpeg(&path, &image), 0);
  int32_t width = 0, height = 0, components = 0;
  ASSERT_EQ(ReadJpegFileSize(&path, &width, &height, &components), 0);
  EXPECT_EQ(width, 40);
  EXPECT_EQ(height, 30);
  // The saved file has three components even though the source buffer is RGBA; alpha is not
  // stored.
  EXPECT_EQ(components, 3);
  ImageBuffer loaded{};
  AttachImageBuffer(&loaded, &globals, &work->kernelTables);
  ASSERT_EQ(LoadJpegFile(&path, &loaded, 0, &globals), 0);
  int32_t p[4];
  PixelOf(&loaded, 20, 15, p);
  // Lossy coding of a flat colour is allowed a drift of 4 per channel.
  EXPECT_NEAR(p[0], 200, 4);
  EXPECT_NEAR(p[1], 100, 4);
  EXPECT_NEAR(p[2], 50, 4);
  FreeImageBuffer(&loaded);
}

// A JPEG file whose encode buffer cannot be had is a failed save: the old
// picture stays whole. A settings file's block says "no picture" instead.
TEST_F(JpegFilesTest, NoMemoryForTheEncodeKeepsTheOldFile) {
  struct Case {
    const char* label;
    // Both savers share this signature, so one loop can drive them.
    int16_t (*save)(const PathRecord*, const ImageBuffer*);
  };
  const Case cases[] = {{"SaveImageAsJpeg", SaveImageAsJpeg}, {"SaveGalleryJpeg", SaveGalleryJpeg}};
  const Bytes old(500, 0x5A);
  for (const Case& c : cases) {
    const std::string native = scratch.Native("dot 1.jpg");
    WriteNativeFile(native, old);
    const PathRecord path = PortableRecord(native);
    // 0 makes the next global block allocation fail; -1 on the line after the call turns failures
    // off again, so the retry below succeeds.
    SetGlobalBlockFailureAfter(0);
    const int16_t result = c.save(&path, &image);
    SetGlobalBlockFailureAfter(-1);
    EXPECT_NE(result, 0) << c.label;
    EXPECT_EQ(ReadNativeFile(native), old) << c.label;
    // A failed save must leave neither a scratch file nor a partial file; only the original file
    // is left in the folder.
    EXPECT_EQ(ListNativeFolder(scratch.path).size(), 1u) << c.label << ": a scratch file stayed";
    ASSERT_EQ(c.save(&path, &image), 0) << c.label;
    // A successful retry overwrites the old content; the first byte of a JPEG stream is 0xFF,
    // while the old filler bytes were 0x5A.
    EXPECT_EQ(ReadNativeFile(native)[0], 0xFF) << c.label;
  }
  const std::string native = scratch.Native("block");
  FileHandle file;
  ASSERT_TRUE(OpenPlatformFile(native.c_str(), FileOpenMode::Write, &file));
  SetGlobalBlockFailureAfter(0);
  // For the settings block a failed allocation returns 0 (success), not an error.
  EXPECT_EQ(WriteJpegBlock(&image, file, true, 80, nullptr, 0, nullptr, nullptr), 0);
  SetGlobalBlockFailureAfter(-1);
  ClosePlatformFile(file);
  // The "no picture" block is four zero bytes.
  EXPECT_EQ(ReadNativeFile(native), (Bytes{0, 0, 0, 0}));
}

TEST(JpegScan, HeaderCodes) {
  ScratchFolder scratch;
  // A baseline 33 by 17 RGB stream, used as the well-formed case.
  const Bytes good = EncodeRaw(33, 17, 3, JCS_RGB, 5);
  struct Case {
    const char* name;
    Bytes data;
    int16_t code;
    int32_t width, height, components;
  };
  const std::vector<Case> cases = {
      {"whole", good, 0, 33, 17, 3},
      {"grey", EncodeRaw(8, 9, 1, JCS_GRAYSCALE, 5), 0, 8, 9, 1},
      {"empty", {}, kJpegScanEnded, 0, 0, 0},
      {"no SOI", {0xFF, 0xD9, 0xFF, 0xD8}, kJpegScanNoSoi, 0, 0, 0},
      {"EOI first", {0xFF, 0xD8, 0xFF, 0xD9}, 0, 0, 0, 0},
      {"fill bytes", {0xFF, 0xD8, 0x00, 0xFF, 0xFF, 0xFF, 0xD9}, 0, 0, 0, 0},
      {"short segment", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01}, kJpegScanShortSegment, 0, 0, 0},
      {"no length", {0xFF, 0xD8, 0xFF, 0xE0}, kJpegScanLengthCut, 0, 0, 0},
      {"half a length", {0xFF, 0xD8, 0xFF, 0xE0, 0x00}, kJpegScanLengthCutLow, 0, 0, 0},
      {"segment past the end", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x40, 1, 2}, kJpegScanEnded, 0, 0, 0},
      {"bad frame length",
       {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 8, 0, 16, 0, 16, 3, 1, 0x11, 0},
       kJpegScanBadFrame,
       0,
       0,
       0},
      {"progressive frame", {0xFF, 0xD8, 0xFF, 0xC2, 0x00, 0x0B, 8, 0, 7, 0, 9, 1, 1, 0x11, 0, 0xFF, 0xDA}, 0, 9, 7, 1},
  };
  for (const Case& c : cases) {
    const std::string native = scratch.Native("scan.jpg");
    WriteNativeFile(native, c.data);
    const PathRecord path = PortableRecord(native);
    // The outputs are preset to -1 and are only compared when the scan succeeds, so the test makes
    // no claim about them on error.
    int32_t width = -1, height = -1, components = -1;
    EXPECT_EQ(ReadJpegFileSize(&path, &width, &height, &components), c.code) << c.name;
    if (c.code == 0) {
      EXPECT_EQ(width, c.width) << c.name;
      EXPECT_EQ(height, c.height) << c.name;
      EXPECT_EQ(components, c.components) << c.name;
    }
  }
  const PathRecord missing = PortableRecord(scratch.Native("missing.jpg"));
  int32_t w, h, n;
  // A path that cannot be opened gives the file-open error, not a scan code.
  EXPECT_EQ(ReadJpegFileSize(&missing, &w, &h, &n), kFileOpenError);
}

TEST_F(JpegFilesTest, LoadRefusesFilesWithoutASize) {
  const std::string native = scratch.Native("nosize.jpg");
  WriteNativeFile(native, {0xFF, 0xD8, 0xFF, 0xD9});
  const PathRecord path = PortableRecord(native);
  ImageBuffer loaded{};
  AttachImageBuffer(&loaded, &globals, nullptr);
  EXPECT_EQ(LoadJpegFile(&path, &loaded, 0, &globals), 4);
  WriteNativeFile(native, {1, 2, 3});
  // Bytes that do not start with SOI pass the scanner's code straight through from LoadJpegFile.
  EXPECT_EQ(LoadJpegFile(&path, &loaded, 0, &globals), kJpegScanNoSoi);
}

}  // namespace

namespace {

TEST_F(JpegFilesTest, ExportResults) {
  struct Case {
    int32_t width, height;
    const char* folder;
    int16_t result;
  };
  // A zero-sized filter rectangle fails before any file is opened; a 32 by 24 rectangle into a
  // folder that does not exist fails when the file is opened.
  for (const Case& c : {Case{0, 0, "", kJpegImageNotCreated}, Case{32, 24, "/no-such-folder-here", kFileOpenError}}) {
    SetRect16(&record.filterRect, 0, 0, c.width, c.height);
    // The render-target slot is cleared before the call, so the check after it shows the slot was
    // put back on each failure path.
    block.slots[Slot::renderTarget] = 0;
    const PathRecord path = PortableRecord(std::string(c.folder) + "/export.jpg");
    uint8_t cancel = 0;
    EXPECT_EQ(ExportJpeg(&globals, &path, &cancel), c.result) << c.width;
    EXPECT_EQ(block.slots[Slot::renderTarget], 0) << "the render state is restored";
    // A tile count of zero shows the offscreen image built for the export was released even though
    // the export failed.
    EXPECT_EQ(work->offscreenImage.tileCount, 0) << "the offscreen image is freed";
  }
}

}  // namespace
