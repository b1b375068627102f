// The state files of the temporary folder: the memory-dot map, a memory-dot
// file, the cached settings and an undo file, each read as Start and the
// dialog read them. The first byte picks the file, the rest is its content.
// The map gives only 0 or 1 flags and, when it is not whole, none; settings
// files leave every setting in range and change nothing when they fail.
#include "files/paths.h"
#include "files/preset_file.h"
#include "files/state_files.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzPlugin plugin;
  if (size == 0) return 0;
  const int kind = data[0] % 4;
  PathRecord record;
  switch (kind) {
    case 0:
      FUZZ_CHECK(MakeTempPath(&record, kMemdotMapName) == 0);
      break;
    case 1:
      FUZZ_CHECK(MemoryDotPath(&record, 3, 0) == 0);
      break;
    case 2:
      FUZZ_CHECK(MakeTempPath(&record, kCachedSettingsName) == 0);
      break;
    default:
      FUZZ_CHECK(UndoFilePath(&record, 1) == 0);
      break;
  }
  std::string native = record.path;
  for (char& c : native)
    if (c == '\\') c = '/';
  WriteFuzzFile(native, data + 1, size - 1);

  WriteEffectDefaults(plugin.block.get());
  const ParameterBlock before = *plugin.block;
  const std::string thumbnail = ImagePixels(&plugin.globals->thumbnail);
  if (kind == 0) {
    for (int dot = 0; dot < kMemoryDotCount; ++dot) plugin.work->dotKept[dot] = 0;
    ReadMemdotMap(plugin.globals.get());
    int kept = 0;
    for (int dot = 0; dot < kMemoryDotCount; ++dot) {
      FUZZ_CHECK(plugin.work->dotKept[dot] == 0 || plugin.work->dotKept[dot] == 1);
      kept += plugin.work->dotKept[dot];
    }
    if (size - 1 < size_t(kMemdotMapBytes)) FUZZ_CHECK(kept == 0);
    return 0;
  }
  int16_t result = 0;
  if (kind == 1)
    LoadMemoryDot(plugin.globals.get(), 3);
  else if (kind == 2)
    result = LoadCachedSettings(plugin.globals.get());
  else
    result = LoadStateFile(plugin.globals.get(), &record);
  FUZZ_CHECK(EffectSettingsInRange(plugin.block.get()));
  if (kind != 1 && result != kPresetFileDone) {
    FUZZ_CHECK(std::memcmp(&before, plugin.block.get(), sizeof before) == 0);
    FUZZ_CHECK(ImagePixels(&plugin.globals->thumbnail) == thumbnail);
  }
  return 0;
}
