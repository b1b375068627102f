// What every fuzz target shares: a scratch folder of its own (the readers
// take paths, and the state files live in the temporary folder), the
// plug-in records the file readers take, and the checks that must hold
// after any input.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "sdk/module_variant.h"
#include "params/effect_defaults.h"
#include "records/plugin_records.h"
#include "files/paths.h"
#include "image/image_buffer.h"
#include "image/pixel_accessors.h"
#include "image/resample_kernels.h"
#include "params/effect_settings.h"

// A failed check is a finding: libFuzzer keeps the input that caused it.
#define FUZZ_CHECK(condition)                                                                  \
  do {                                                                                         \
    if (!(condition)) {                                                                        \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                            \
    }                                                                                          \
  } while (0)

// The scratch folder, made once and set as TMPDIR so that the state files
// land in it and never in the user's own; ends with "/". Removed at exit.
inline const std::string& FuzzScratchFolder() {
  static const std::string folder = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && base[0] == '/' ? base : "/tmp") + "/qb-fuzz-XXXXXX";
    if (!mkdtemp(&pattern[0])) std::abort();
    setenv("TMPDIR", pattern.c_str(), 1);
    return pattern + "/";
  }();
  static const int removed = std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
  (void)removed;
  return folder;
}

inline void WriteFuzzFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(file != nullptr);
  FUZZ_CHECK(size == 0 || std::fwrite(data, 1, size, file) == size);
  FUZZ_CHECK(std::fclose(file) == 0);
}

// The portable "\" form the plug-in's file helpers take.
inline PathRecord FuzzPathRecord(const std::string& native) {
  PathRecord record{};
  std::string portable = native;
  for (char& c : portable)
    if (c == '/') c = '\\';
  FUZZ_CHECK(portable.size() < sizeof record.path);
  std::strcpy(record.path, portable.c_str());
  return record;
}

// Every effect setting within its range.
inline bool EffectSettingsInRange(const ParameterBlock* block) {
  for (const EffectSetting& setting : kEffectSettings)
    if (ClampSettingValue(setting, block->slots[setting.slot]) != block->slots[setting.slot]) return false;
  return true;
}

// The globals of a run with its parameter block, work block and the
// 128 x 128 preset thumbnail, as Start leaves them.
struct FuzzPlugin {
  struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
  };
  int16_t result = 0;
  std::unique_ptr<WorkBlock, FreeDeleter> work{static_cast<WorkBlock*>(std::calloc(1, sizeof(WorkBlock)))};
  std::unique_ptr<ParameterBlock> block = std::make_unique<ParameterBlock>();
  std::unique_ptr<FilterRecord> record = std::make_unique<FilterRecord>();
  std::unique_ptr<PluginGlobals> globals = std::make_unique<PluginGlobals>();

  FuzzPlugin() {
    FuzzScratchFolder();  // before any state file is named
    SetModuleVariant(ModuleVariant64);
    BuildKernelTables(&work->kernelTables);
    WriteEffectDefaults(block.get());
    globals->result = &result;
    globals->filterRecord = record.get();
    globals->parameterBlock = block.get();
    globals->workBlock = work.get();
    AttachImageBuffer(&globals->thumbnail, globals.get(), &work->kernelTables);
    FUZZ_CHECK(CreateImageBuffer(&globals->thumbnail, 128, 128, Rgba8, WrapModeClamp, false));
  }
  ~FuzzPlugin() { FreeImageBuffer(&globals->thumbnail); }
  FuzzPlugin(const FuzzPlugin&) = delete;
  FuzzPlugin& operator=(const FuzzPlugin&) = delete;
};

// The pixels of an Rgba8 image's level 0, to tell whether a read changed it.
inline std::string ImagePixels(const ImageBuffer* image) {
  std::string pixels;
  for (int32_t y = 0; y < image->levelHeight[0]; ++y)
    for (int32_t x = 0; x < image->levelWidth[0]; ++x) {
      PackedRgba8 word = 0;
      GetPixelRgba8Word(x, y, image, 0, &word);
      pixels.append(reinterpret_cast<const char*>(&word), sizeof word);
    }
  return pixels;
}
