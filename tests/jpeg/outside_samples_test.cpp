// Writes sample streams for tests/checks/jpeg_outside.sh, which reads them
// with exiftool and djpeg. Runs only when QB_JPEG_OUT names a folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "params/effect_defaults.h"
#include "records/plugin_records.h"
#include "effect/name_tables.h"
#include "files/jpeg_memory.h"
#include "files/metadata_blocks.h"
#include "jpeg_test_support.h"
#include "files/setting_keywords.h"

namespace {

// Fixed date for the IPTC date dataset, so repeated runs write identical sample files.
void SampleDate(int32_t* year, int32_t* month, int32_t* day) {
  *year = 2024;
  *month = 3;
  *day = 7;
}

// A small well-formed display profile: the 128-byte header and one tag,
// the media white point.
Bytes MinimalProfile() {
  // 164 bytes in all: the 128-byte header, a 4-byte tag count, one 12-byte tag entry, and the
  // 20-byte XYZ element it points to at offset 144.
  Bytes p(164, 0);
  // Writes each value big-endian, as ICC profiles store their numbers.
  auto put32 = [&p](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
  };
  put32(0, 164);
  put32(8, 0x02100000);
  put32(12, 0x6D6E7472);  // mntr
  put32(16, 0x52474220);  // 'RGB '
  put32(20, 0x58595A20);  // 'XYZ '
  put32(36, 0x61637370);  // acsp
  put32(68, 0x0000F6D6);  // D50
  put32(72, 0x00010000);
  put32(76, 0x0000D32D);
  put32(128, 1);           // tag count
  put32(132, 0x77747074);  // wtpt
  put32(136, 144);
  put32(140, 20);
  put32(144, 0x58595A20);  // XYZ type
  put32(152, 0x0000F6D6);
  put32(156, 0x00010000);
  put32(160, 0x0000D32D);
  return p;
}

// An ASSERT in a void helper leaves only this helper on failure, so the test goes on to the next
// Save.
void Save(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

TEST(JpegSamples, WriteForOutsideTools) {
  const char* folder = std::getenv("QB_JPEG_OUT");
  // Skips rather than fails, so ordinary runs pass without the folder.
  if (!folder || !*folder) GTEST_SKIP() << "QB_JPEG_OUT not set";
  TestImage image;
  ASSERT_TRUE(MakeImage(&image, 48, 32, Rgba8));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 48; ++x) SetPixelRgba8(x, y, &image.buffer, 0, x * 5, y * 8, 90, 255);

  SetIptcDateSource(SampleDate);
  ParameterBlock block{};
  WriteEffectDefaults(&block);
  PluginGlobals globals{};
  globals.parameterBlock = &block;
  IptcBlock iptc;
  ClearIptcBlock(&iptc);
  AddSettingKeywords(&iptc, &globals);
  ASSERT_GT(BuildIptcBlock(&iptc, true, false), 0);
  ExifBlock exif;
  ResetExifBlock(&exif);
  // 44 is the EXIF block with its six-byte header, the same size the metadata tests expect.
  ASSERT_EQ(BuildExifSoftwareBlock(&exif, true, false), 44);
  const Bytes profile = MinimalProfile();

  const std::string base = std::string(folder) + "/";
  // Only this sample carries the IPTC, EXIF and ICC segments; the two plain files differ only in
  // quality.
  Save(base + "sample.jpg", EncodeImage(&image.buffer, 80, &iptc, &exif, &profile));
  Save(base + "plain-q60.jpg", EncodeImage(&image.buffer, 60));
  Save(base + "plain-q80.jpg", EncodeImage(&image.buffer, 80));
  FreeIptcBlock(&iptc);
  FreeExifBlock(&exif);
  SetIptcDateSource(nullptr);
}

}  // namespace
