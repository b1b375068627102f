// Small fixtures for the image tests: images without a host (global-memory tiles),
// a built kernel table, and flat fills.
#pragma once

#include <memory>

#include "image/image_buffer.h"
#include "image/pixel_accessors.h"
#include "image/resample_kernels.h"
#include "records/plugin_records.h"

struct TestImage {
  ImageBuffer buffer{};
  TestImage() = default;
  TestImage(const TestImage&) = delete;
  TestImage& operator=(const TestImage&) = delete;
  ~TestImage() { FreeImageBuffer(&buffer); }
};

inline const ResampleKernelTables* SharedKernelTables() {
  static const std::unique_ptr<ResampleKernelTables> tables = [] {
    auto t = std::make_unique<ResampleKernelTables>();
    BuildKernelTables(t.get());
    return t;
  }();
  return tables.get();
}

// Attached without globals: tiles come from the global-memory fallback and level
// jobs run directly.
inline bool MakeImage(TestImage* image, int32_t width, int32_t height, int32_t pixelType,
                      int32_t wrapMode = WrapModeClamp) {
  AttachImageBuffer(&image->buffer, nullptr, const_cast<ResampleKernelTables*>(SharedKernelTables()));
  return CreateImageBufferNoBorder(&image->buffer, width, height, pixelType, wrapMode);
}

inline void FillChannels(ImageBuffer* buffer, int32_t level, int32_t c0, int32_t c1, int32_t c2, int32_t c3) {
  for (int32_t y = 0; y < buffer->levelHeight[level]; ++y)
    for (int32_t x = 0; x < buffer->levelWidth[level]; ++x) SetPixelChannels(x, y, buffer, level, c0, c1, c2, c3);
}
