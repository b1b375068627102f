// Preset files (".kv7"), read as Load reads them, in both read modes, and
// as qbhost's --preset reads them. A read that fails changes nothing; any
// read leaves every setting in range; the preview mode never changes a
// setting; a read that finds no picture (a damaged picture block included)
// leaves the preset thumbnail as it was. The batch re-render's read takes
// only files that Load takes, of a version a writer wrote, and when it
// refuses one nothing changes.
#include "files/file_io.h"
#include "files/preset_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzScratchFolder() + "preset.kv7";
  static FuzzPlugin plugin;
  WriteFuzzFile(path, data, size);
  const PathRecord record = FuzzPathRecord(path);
  int16_t loadResult = 0;
  for (int mode : {kPresetApply, kPresetPreview}) {
    WriteEffectDefaults(plugin.block.get());
    plugin.globals->thumbnailWidth = plugin.globals->thumbnailHeight = 33;
    const ParameterBlock before = *plugin.block;
    const std::string thumbnail = ImagePixels(&plugin.globals->thumbnail);
    bool found = false;
    const int16_t result = ReadPresetFile(plugin.globals.get(), &record, mode, &found);
    FUZZ_CHECK(result == kPresetFileDone || result == kFileReadError);
    FUZZ_CHECK(EffectSettingsInRange(plugin.block.get()));
    FUZZ_CHECK(plugin.globals->thumbnailWidth >= 0 && plugin.globals->thumbnailWidth <= kStoredThumbnailMaxSide);
    FUZZ_CHECK(plugin.globals->thumbnailHeight >= 0 && plugin.globals->thumbnailHeight <= kStoredThumbnailMaxSide);
    if (result != kPresetFileDone || mode == kPresetPreview)
      FUZZ_CHECK(std::memcmp(&before, plugin.block.get(), sizeof before) == 0);
    if (result != kPresetFileDone) FUZZ_CHECK(!found && plugin.globals->thumbnailWidth == 33);
    if (!found) FUZZ_CHECK(ImagePixels(&plugin.globals->thumbnail) == thumbnail);
    if (mode == kPresetApply) loadResult = result;
  }
  {
    WriteEffectDefaults(plugin.block.get());
    plugin.globals->thumbnailWidth = plugin.globals->thumbnailHeight = 33;
    const ParameterBlock before = *plugin.block;
    const std::string thumbnail = ImagePixels(&plugin.globals->thumbnail);
    const int16_t result = LoadWholePresetFile(plugin.globals.get(), &record);
    FUZZ_CHECK(result == kPresetFileDone || result == kFileReadError);
    if (result == kPresetFileDone) {
      FUZZ_CHECK(loadResult == kPresetFileDone && size >= 4);
      const int32_t version =
          int32_t(uint32_t(data[0]) << 24 | uint32_t(data[1]) << 16 | uint32_t(data[2]) << 8 | data[3]);
      FUZZ_CHECK(version >= kPresetFirstVersion && version <= kPresetVersion);
    }
    if (result != kPresetFileDone) {
      FUZZ_CHECK(std::memcmp(&before, plugin.block.get(), sizeof before) == 0);
      FUZZ_CHECK(plugin.globals->thumbnailWidth == 33 && ImagePixels(&plugin.globals->thumbnail) == thumbnail);
    }
  }
  // qbhost's --preset: into a parameter block alone.
  ParameterBlock block;
  WriteEffectDefaults(&block);
  block.slots[Slot::randomSeed] = 5;
  const ParameterBlock before = block;
  const int16_t result = LoadPresetIntoParameterBlock(&block, path.c_str());
  FUZZ_CHECK(EffectSettingsInRange(&block));
  if (result != kPresetFileDone) FUZZ_CHECK(std::memcmp(&before, &block, sizeof block) == 0);
  return 0;
}
