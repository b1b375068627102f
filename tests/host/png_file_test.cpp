// PNG in and out: round trips at 8 and 16 bits, the 16-bit scale mapping,
// alpha, masks, and files that are not (good) PNGs.
#include "host/png_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "sdk/host_interface.h"
#include "tests/support/native_files.h"
#include "tests/support/png_chunks.h"
#include "tests/support/scratch_folder.h"

namespace {

// Each test in a scratch folder of its own.
class PngFileTest : public ::testing::Test {
 protected:
  // Builds the native path of a name in the fixture's folder; the round-trip loop writes the same
  // name again for each mode.
  std::string TempPath(const std::string& name) const { return scratch.Native(name); }
  ScratchFolder scratch;
};

// Builds a 17 x 5 image in the given mode whose neighbouring samples always differ, so a swapped,
// dropped or shifted sample fails an exact comparison.
HostImage Gradient(int16_t mode) {
  HostImage image = MakeHostImage(17, 5, mode);
  // Counts samples, not bytes: in a 16-bit mode the byte count is divided by the sample size, so
  // each two-byte value is written once.
  size_t samples = image.samples.size() / SampleBytes(image);
  for (size_t i = 0; i < samples; ++i) {
    if (image.depth == 8) {
      // The cast keeps i * 3 modulo 256, e.g. sample 90 holds 270 - 256 = 14.
      image.samples[i] = static_cast<uint8_t>(i * 3);
    } else {
      // Modulo 32769 keeps every value in 0..32768, the host range that FileToHost16(65535) tops
      // out at; sample 85 holds 33065 % 32769 = 296.
      uint16_t v = static_cast<uint16_t>(i * 389 % 32769);
      // memcpy stores the value in native byte order at an offset that need not be aligned for
      // uint16_t.
      std::memcpy(&image.samples[i * 2], &v, 2);
    }
  }
  return image;
}

TEST_F(PngFileTest, RoundTripsEveryMode) {
  const int16_t modes[] = {plugInModeGrayScale, plugInModeRGBColor, plugInModeGray16, plugInModeRGB48};
  for (int16_t mode : modes) {
    SCOPED_TRACE(mode);
    HostImage image = Gradient(mode);
    std::string path = TempPath("round_trip.png");
    std::string error;
    ASSERT_TRUE(WritePngFile(path, image, error)) << error;
    HostImage back;
    ASSERT_TRUE(ReadPngFile(path, back, error)) << error;
    EXPECT_EQ(back.imageMode, mode);
    EXPECT_EQ(back.width, 17);
    EXPECT_EQ(back.height, 5);
    // Exact equality in the 16-bit modes relies on the file scaling being undone exactly, which
    // the next test checks value by value.
    EXPECT_EQ(back.samples, image.samples);
    EXPECT_TRUE(back.alpha.empty());
  }
}

TEST_F(PngFileTest, SixteenBitScalesMapBothWays) {
  // The host scale tops at 32768 and the file scale at 65535, so white maps end to end and 16384,
  // half the host scale, becomes 32768.
  EXPECT_EQ(FileToHost16(0), 0);
  EXPECT_EQ(FileToHost16(65535), 32768);
  EXPECT_EQ(HostToFile16(32768), 65535);
  EXPECT_EQ(HostToFile16(16384), 32768);
  // Only host to file to host must be lossless: 65536 file values fall onto 32769 host values, so
  // the other direction cannot be.
  for (uint32_t v = 0; v <= 32768; ++v) ASSERT_EQ(FileToHost16(HostToFile16(v)), v) << v;
  for (uint32_t v = 0; v <= 255; ++v) ASSERT_EQ(Scale16To8(Scale8To16(v)), v) << v;
}

TEST_F(PngFileTest, KeepsAlphaAside) {
  HostImage image = Gradient(plugInModeRGBColor);
  // Alpha is kept in its own vector, one value per pixel; i * 257 gives distinct values up to 84 *
  // 257 = 21588.
  image.alpha.assign(17 * 5, 0);
  for (size_t i = 0; i < image.alpha.size(); ++i) image.alpha[i] = static_cast<uint16_t>(i * 257);
  std::string path = TempPath("alpha.png");
  std::string error;
  ASSERT_TRUE(WritePngFile(path, image, error)) << error;
  HostImage back;
  ASSERT_TRUE(ReadPngFile(path, back, error)) << error;
  // Alpha comes back separately, not as a fourth plane.
  EXPECT_EQ(back.planes, 3);
  EXPECT_EQ(back.samples, image.samples);
  EXPECT_EQ(back.alpha, image.alpha);
}

// Float 1.0 maps to the host full scale 32768, so 0.5 becomes 16384 and 2.0 is clamped; the file
// reads back as 16-bit grey.
TEST_F(PngFileTest, WritesFloatImagesAtSixteenBits) {
  HostImage image = MakeHostImage(2, 1, plugInModeGray32);
  float values[2] = {0.5f, 2.0f};
  std::memcpy(image.samples.data(), values, sizeof values);
  std::string path = TempPath("float.png");
  std::string error;
  ASSERT_TRUE(WritePngFile(path, image, error)) << error;
  HostImage back;
  ASSERT_TRUE(ReadPngFile(path, back, error)) << error;
  ASSERT_EQ(back.imageMode, plugInModeGray16);
  uint16_t samples[2];
  std::memcpy(samples, back.samples.data(), 4);
  EXPECT_EQ(samples[0], 16384);
  EXPECT_EQ(samples[1], 32768);  // clamped
}

// Widening maps 255 to 32768 and narrowing maps it back; grey widens to RGB by copying its value
// into each plane.
TEST_F(PngFileTest, ConvertsBetweenModes) {
  HostImage rgb = MakeHostImage(1, 1, plugInModeRGBColor);
  rgb.samples = {255, 0, 0};
  HostImage grey = ConvertHostImage(rgb, plugInModeGrayScale);
  EXPECT_EQ(grey.samples, std::vector<uint8_t>{76});  // 0.299 * 255
  HostImage deep = ConvertHostImage(rgb, plugInModeRGB48);
  uint16_t red;
  std::memcpy(&red, deep.samples.data(), 2);
  EXPECT_EQ(red, 32768);
  EXPECT_EQ(ConvertHostImage(deep, plugInModeRGBColor).samples, rgb.samples);
  HostImage wide = ConvertHostImage(grey, plugInModeRGBColor);
  EXPECT_EQ(wide.samples, (std::vector<uint8_t>{76, 76, 76}));
}

// A mask must be greyscale and exactly the expected size; each refusal leaves a message naming its
// cause.
TEST_F(PngFileTest, ReadsMasksOfTheImageSizeOnly) {
  HostImage mask = Gradient(plugInModeGrayScale);
  std::string path = TempPath("mask.png");
  std::string error;
  ASSERT_TRUE(WritePngFile(path, mask, error)) << error;
  std::vector<uint8_t> values;
  ASSERT_TRUE(ReadMaskPngFile(path, 17, 5, values, error)) << error;
  EXPECT_EQ(values, mask.samples);
  EXPECT_FALSE(ReadMaskPngFile(path, 16, 5, values, error));
  EXPECT_NE(error.find("17 x 5"), std::string::npos) << error;
  // Rewritten as RGB, the file has the right size but the wrong kind.
  ASSERT_TRUE(WritePngFile(path, Gradient(plugInModeRGBColor), error)) << error;
  EXPECT_FALSE(ReadMaskPngFile(path, 17, 5, values, error));
  EXPECT_NE(error.find("greyscale"), std::string::npos) << error;
}

TEST_F(PngFileTest, RejectsBrokenAndHostileFiles) {
  std::string error;
  HostImage image;
  EXPECT_FALSE(ReadPngFile(TempPath("missing.png"), image, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;

  std::string path = TempPath("hostile.png");
  WriteNativeFile(path, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
  EXPECT_FALSE(ReadPngFile(path, image, error));
  EXPECT_NE(error.find("not a PNG"), std::string::npos) << error;

  // Every truncation of a good file fails cleanly.
  std::string good = TempPath("good.png");
  ASSERT_TRUE(WritePngFile(good, Gradient(plugInModeRGB48), error)) << error;
  std::vector<uint8_t> bytes = ReadNativeFile(good);
  // Lengths go 0, 7, 14, ... while at least 13 bytes are cut, so every tried file lacks the
  // 12-byte IEND chunk and at least one byte more.
  for (size_t length = 0; length + 12 < bytes.size(); length += 7) {
    WriteNativeFile(path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
    EXPECT_FALSE(ReadPngFile(path, image, error)) << length;
  }

  // A header that claims a huge image, with valid CRCs.
  std::vector<uint8_t> huge = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Width and height are big-endian 0x00010000, then bit depth 8 and colour type 2; the CRCs are
  // valid, so the refusal cannot come from a checksum.
  AppendChunk(huge, "IHDR", {0, 1, 0, 0, 0, 1, 0, 0, 8, 2, 0, 0, 0});  // 65536 x 65536 RGB
  AppendChunk(huge, "IEND", {});
  WriteNativeFile(path, huge);
  EXPECT_FALSE(ReadPngFile(path, image, error));
  EXPECT_FALSE(error.empty());
}

TEST_F(PngFileTest, ReportsAnUnwritablePath) {
  std::string error;
  // A folder that does not exist makes creation fail with a message saying so.
  EXPECT_FALSE(WritePngFile("/nonexistent-folder/out.png", Gradient(plugInModeGrayScale), error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

}  // namespace
