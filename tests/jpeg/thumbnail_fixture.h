// Globals with a host output buffer and a preset thumbnail, for the
// thumbnail and picture-block tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "sdk/module_variant.h"
#include "params/effect_defaults.h"
#include "records/plugin_records.h"
#include "sdk/rect16.h"
#include "jpeg_test_support.h"

inline OSErr QB_HOSTCALL AdvanceNothing() { return 0; }

class ThumbnailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetModuleVariant(ModuleVariant64);
    work.reset(static_cast<WorkBlock*>(std::calloc(1, sizeof(WorkBlock))));
    BuildKernelTables(&work->kernelTables);
    block = std::make_unique<ParameterBlock>();
    WriteEffectDefaults(block.get());
    record = std::make_unique<FilterRecord>();
    record->advanceState = AdvanceNothing;
    globals = std::make_unique<PluginGlobals>();
    globals->result = &result;
    globals->filterRecord = record.get();
    globals->parameterBlock = block.get();
    globals->workBlock = work.get();
    AttachImageBuffer(&globals->thumbnail, globals.get(), &work->kernelTables);
    ASSERT_TRUE(CreateImageBuffer(&globals->thumbnail, 128, 128, Rgba8, WrapModeClamp, false));
  }
  void TearDown() override {
    FreeImageBuffer(&globals->thumbnail);
    SetModuleVariant(ModuleVariant64);
  }

  // An 8-bit host output of width x height with the given planes, filled
  // by f(x, y, plane).
  template <typename F>
  void SetHostOutput8(int width, int height, int planes, int mode, F f) {
    output.assign(size_t(width) * height * planes, 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        for (int p = 0; p < planes; ++p) output[(size_t(y) * width + x) * planes + p] = uint8_t(f(x, y, p));
    SetRect16(&record->outRect, 0, 0, width, height);
    record->outData = output.data();
    record->outRowBytes = width * planes;
    record->planes = int16_t(planes);
    record->imageMode = int16_t(mode);
    record->depth = 8;
  }

  void ThumbnailPixel(int x, int y, int32_t rgba[4]) { PixelOf(&globals->thumbnail, x, y, rgba); }

  struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
  };
  int16_t result = 0;
  std::unique_ptr<WorkBlock, FreeDeleter> work;
  std::unique_ptr<ParameterBlock> block;
  std::unique_ptr<FilterRecord> record;
  std::unique_ptr<PluginGlobals> globals;
  std::vector<uint8_t> output;
};
