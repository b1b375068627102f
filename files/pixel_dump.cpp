/*
 * Writes one level of an image to a desktop text file for inspection: a line with the name, then
 * each row's grey values as comma-separated floats with eight decimals, then an end marker.
 */
#include "files/pixel_dump.h"

#include <cstdio>
#include <string>

#include "files/file_io.h"
#include "files/paths.h"
#include "image/image_buffer.h"
#include "image/pixel_accessors.h"

namespace {
constexpr char kCrLf[] = "\r\n";
}  // namespace

int16_t DumpImageAsText(const ImageBuffer* image, int32_t level, const char* name) {
  // The level must lie in 0..lastLevel; any refusal returns kFileOpenError.
  if (!image || !name || level < 0 || level > image->lastLevel) return kFileOpenError;
  PathRecord path;
  if (MakeDesktopPath(&path, name) != 0) return kFileOpenError;
  std::string text = std::string(name) + kCrLf;
  char number[64];
  for (int32_t y = 0; y < image->levelHeight[level]; ++y) {
    for (int32_t x = 0; x < image->levelWidth[level]; ++x) {
      std::snprintf(number, sizeof number, "%.8f, ", double(GetPixelGreyFloatValue(x, y, image, level)));
      text += number;
    }
    text += "\n";
  }
  text += "\n--end-- \n";
  return SaveWholeFile(&path, text.data(), int32_t(text.size()));
}
