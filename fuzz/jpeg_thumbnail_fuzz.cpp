// JPEG data: a settings file's thumbnail block decoded into the preset
// thumbnail (the first two bytes give the stored size), and the same bytes
// as a JPEG file through LoadJpegFile. A block that does not decode leaves
// the thumbnail as it was; a load gives an image of the file's frame or
// none at all.
#include "files/jpeg_files.h"
#include "files/preset_file.h"
#include "files/preset_thumbnail.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzScratchFolder() + "picture.jpg";
  static FuzzPlugin plugin;
  if (size < 2 || size > size_t(kThumbnailBufferSize) + 2) return 0;
  const int32_t width = 1 + data[0] % kStoredThumbnailMaxSide;
  const int32_t height = 1 + data[1] % kStoredThumbnailMaxSide;
  const std::string before = ImagePixels(&plugin.globals->thumbnail);
  if (!DecodeThumbnailBlock(plugin.globals.get(), data + 2, int32_t(size - 2), width, height))
    FUZZ_CHECK(ImagePixels(&plugin.globals->thumbnail) == before);

  WriteFuzzFile(path, data + 2, size - 2);
  const PathRecord record = FuzzPathRecord(path);
  ImageBuffer loaded{};
  AttachImageBuffer(&loaded, plugin.globals.get(), &plugin.work->kernelTables);
  const int16_t result = LoadJpegFile(&record, &loaded, 0, plugin.globals.get());
  if (result == 0) {
    int32_t frameWidth = 0, frameHeight = 0, components = 0;
    FUZZ_CHECK(ReadJpegFileSize(&record, &frameWidth, &frameHeight, &components) == 0);
    FUZZ_CHECK(loaded.tiles != nullptr);
    FUZZ_CHECK(loaded.levelWidth[0] == frameWidth && loaded.levelHeight[0] == frameHeight);
    FreeImageBuffer(&loaded);
  } else {
    FUZZ_CHECK(loaded.tiles == nullptr);
  }
  return 0;
}
