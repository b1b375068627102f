// Small hostile files found by fuzzing the readers (tests/host/hostile):
// each is refused before anything large is allocated, with a message that
// names the problem, and the reader's output stays as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "files/jpeg_files.h"
#include "host/png_file.h"
#include "tests/jpeg/thumbnail_fixture.h"

namespace {

// The relative path is resolved against the working directory.
const std::string kHostile = "tests/host/hostile/";

TEST(HostileFilesTest, PngChunksLongerThanTheFileAreRefusedByName) {
  struct Case {
    const char* file;
    const char* named;
  };
  // Each file states a chunk length far beyond its own size, and the message must quote that
  // stated length.
  const Case cases[] = {
      {"png-itxt-huge-chunk-length.png", "chunk iTXt states 1979711552 bytes"},
      {"png-text-huge-chunk-length.png", "chunk tEXt states 1162300258 bytes"},
      {"png-exif-huge-chunk-length.png", "chunk eXIf states 1073741888 bytes"},
      {"png-text-max-chunk-length.png", "chunk tEXt states 2147483632 bytes"},
  };
  for (const Case& c : cases) {
    HostImage image = MakeHostImage(3, 2, plugInModeRGBColor);
    // A marked sample and a copy of the image let the loop detect any write that a refused read
    // makes into image.
    image.samples[4] = 77;
    const HostImage before = image;
    std::string error;
    EXPECT_FALSE(ReadPngFile(kHostile + c.file, image, error)) << c.file;
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    EXPECT_NE(error.find("truncated or damaged"), std::string::npos) << error;
    EXPECT_EQ(image.samples, before.samples) << c.file;
    EXPECT_EQ(image.width, 3);
  }
}

class HostileJpegTest : public ThumbnailTest {};

TEST_F(HostileJpegTest, AFrameTheFileCannotHoldIsRefusedBeforeItsImage) {
  // 17952 x 6144 stated by 23 bytes.
  const PathRecord path = PortableRecord(kHostile + "jpeg-huge-frame-size.jpg");
  int32_t width = 0, height = 0, components = 0;
  // Reading only the size succeeds and reports the stated frame, so the refusal has to come from
  // the full load.
  ASSERT_EQ(ReadJpegFileSize(&path, &width, &height, &components), 0);
  EXPECT_EQ(width, 17952);
  EXPECT_EQ(height, 6144);
  ImageBuffer loaded{};
  AttachImageBuffer(&loaded, &globals, nullptr);
  EXPECT_EQ(LoadJpegFile(&path, &loaded, 0, &globals), kFileReadError);
  EXPECT_EQ(loaded.tiles, nullptr);
}

TEST_F(HostileJpegTest, ALoadStopsAtAFailedDecodeAndLeavesNoImage) {
  ImageBuffer source{};
  AttachImageBuffer(&source, &globals, &work->kernelTables);
  ASSERT_TRUE(CreateImageBuffer(&source, 64, 48, Rgba8, WrapModeClamp, false));
  Bytes jpeg = EncodeImage(&source, 80);
  FreeImageBuffer(&source);
  // Keeping two thirds leaves the header whole and cuts the scan, so the size is readable but
  // decoding fails.
  jpeg.resize(jpeg.size() * 2 / 3);  // the scan cut short, the header whole
  const std::string native = ::testing::TempDir() + "qbhost_cut_" + std::to_string(getpid()) + ".jpg";
  std::ofstream(native, std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
  const PathRecord path = PortableRecord(native);
  ImageBuffer loaded{};
  AttachImageBuffer(&loaded, &globals, &work->kernelTables);
  EXPECT_NE(LoadJpegFile(&path, &loaded, 0, &globals), 0);
  EXPECT_EQ(loaded.tiles, nullptr);
  // EXPECT failures do not return early, so the file is removed even when a check fails.
  std::remove(native.c_str());
}

}  // namespace
