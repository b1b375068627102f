// The records with a host output buffer and a preset thumbnail, for the
// thumbnail and picture-block tests, in a scratch folder that is also the
// temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/module_variant.h"
#include "sdk/rect16.h"
#include "jpeg_test_support.h"
#include "tests/support/native_files.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_records.h"

inline OSErr QB_HOSTCALL AdvanceNothing() { return 0; }

class ThumbnailTest : public ::testing::Test, protected TestRecords {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch.path.empty());
    SetModuleVariant(ModuleVariant64);
    BuildKernelTables(&work->kernelTables);
    record.advanceState = AdvanceNothing;
    AttachImageBuffer(&globals.thumbnail, &globals, &work->kernelTables);
    ASSERT_TRUE(CreateImageBuffer(&globals.thumbnail, 128, 128, Rgba8, WrapModeClamp, false));
  }
  void TearDown() override {
    FreeImageBuffer(&globals.thumbnail);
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
    SetRect16(&record.outRect, 0, 0, width, height);
    record.outData = output.data();
    record.outRowBytes = width * planes;
    record.planes = int16_t(planes);
    record.imageMode = int16_t(mode);
    record.depth = 8;
  }

  void ThumbnailPixel(int x, int y, int32_t rgba[4]) { PixelOf(&globals.thumbnail, x, y, rgba); }

  ScratchFolder scratch;
  std::vector<uint8_t> output;
};
