/*
 * Checks the file dialog helpers. The cases cover BuildFileFilter's NUL-separated text and
 * returned length for each file type and dialog direction, DefaultExtensionFor, KeepChosenFile
 * splitting a path into name and folder, the clock readers and CopyBytePairs256.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ui/dialog_utilities.h"
#include "ui/file_dialogs.h"

namespace {
// The filter's NUL-separated parts.
std::string Parts(const char* filter, int32_t length) {
  std::string joined(filter, size_t(length));
  // Turning each NUL into '|' makes the separators visible, so a whole filter compares as one
  // string.
  for (char& c : joined)
    if (c == '\0') c = '|';
  return joined;
}
}  // namespace

TEST(FileDialogRules, FiltersByTypeAndDialog) {
  const struct {
    int32_t type;
    bool forSave;
    const char* parts;
    const char* extension;
  } cases[] = {
      {kPresetFiles, true, "Quillabrand presets (*.kv7)|*.kv7|", "kv7"},
      {kPresetFiles, false, "Quillabrand presets (*.kv7)|*.kv7|", "kv7"},
      {kPsdFiles, true, "Photoshop files (*.psd)|*.psd|", "psd"},
      {kHtmlFiles, true, "HTML files (*.html)|*.html|", "html"},
      {kBitmapFiles, false, "Bitmap files (*.bmp)|*.bmp|", "bmp"},
      {kWavefrontFiles, true, "Wavefront files (*.obj)|*.obj|", "obj"},
      {kAllFiles, false, "All files (*.*)|*.*|", ""},
      {kAllFiles, true, "", ""},      // not offered by the save dialog
      {kPsdFiles, false, "", "psd"},  // nor this by the open dialog
      {9, true, "", ""},
      {-1, false, "", ""},
  };
  for (const auto& c : cases) {
    char filter[160];
    // Prefilling with 'x' shows how far the builder wrote. After a non-empty filter, the byte past
    // the terminating NUL must still be 'x', proving there is exactly one closing NUL. The index
    // guard keeps that check inside the buffer.
    std::memset(filter, 'x', sizeof filter);
    const int32_t length = BuildFileFilter(filter, sizeof filter, c.type, c.forSave);
    EXPECT_EQ(Parts(filter, length), c.parts) << c.type;
    EXPECT_EQ(filter[length], '\0');
    EXPECT_EQ(filter[length + 1 < 160 ? length + 1 : length], length ? 'x' : '\0') << "one final NUL";
    EXPECT_STREQ(DefaultExtensionFor(c.type), c.extension) << c.type;
  }
  char small[8];
  // Eight bytes cannot hold the preset filter, so the builder returns 0 and an empty string
  // instead of a cut filter.
  EXPECT_EQ(BuildFileFilter(small, sizeof small, kPresetFiles, true), 0);
  EXPECT_EQ(small[0], '\0');
}

TEST(FileDialogRules, TheChosenFileGivesItsNameAndFolder) {
  char title[260] = "old", folder[260] = "C:\\before\\";
  KeepChosenFile("C:\\presets\\mine.kv7", title, folder);
  EXPECT_STREQ(title, "mine.kv7");
  EXPECT_STREQ(folder, "C:\\presets\\");
  // Without a title buffer the folder is still only the folder.
  KeepChosenFile("D:\\x\\y\\z.psd", nullptr, folder);
  EXPECT_STREQ(folder, "D:\\x\\y\\");
  // A path without a backslash is all name; the null folder buffer is skipped.
  KeepChosenFile("bare.kv7", title, nullptr);
  EXPECT_STREQ(title, "bare.kv7");
}

TEST(DialogUtilities, ClockAndPairCopy) {
  int32_t stored = 0;
  const int32_t now = GetTimeSeconds(&stored);
  EXPECT_EQ(stored, now);
  EXPECT_LE(int64_t(now), GetTimeSeconds64());
  EXPECT_GT(now, 1600000000);
  uint8_t from[256], to[256] = {};
  // A descending pattern makes any skipped or swapped byte show up in the comparison.
  for (int i = 0; i < 256; ++i) from[i] = uint8_t(255 - i);
  CopyBytePairs256(to, from);
  EXPECT_EQ(std::memcmp(to, from, 256), 0);
}
