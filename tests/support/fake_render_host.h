// A host stand-in for the row renderer and the compositor, in tests and
// benchmarks: the three records and the host's pixel, mask and row buffers
// of one small image.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/band_jobs.h"
#include "effect/texture_render.h"
#include "tests/support/test_records.h"

struct FakeRenderHost : TestRecords {
  BandJob job{};
  std::vector<uint8_t> in, out, mask;
  int32_t width = 0, height = 0, channelBytes = 1;

  // An image of width x height in the given mode, depth and planes, rendered
  // into `target` (0 the filter run, 1 the preview, 2 an offscreen image).
  // The buffers hold every row for the preview and one row for the filter
  // run. The block is cleared but for the target, merge mode 1 and
  // reduction 1.
  void Set(int16_t imageMode, int32_t depth, int16_t planes, int32_t w, int32_t h, int32_t target);
  // Gives pixel (x, y) the mask value; the first call makes the mask.
  void SetMask(int32_t x, int32_t y, uint8_t value);
  // An offscreen target image of the given pixel type.
  void UseOffscreen(int32_t pixelType, int32_t w, int32_t h);
  // Clears the result and sets the texture up from the block.
  void SetUpRender();
  // Renders one row into the target.
  void RenderRow(int32_t row);
  // The texture set-up grows the row buffer; it comes from global memory here.
  ~FakeRenderHost();

  template <typename T>
  T* OutPixel(int32_t x, int32_t y) {
    return reinterpret_cast<T*>(out.data() + static_cast<size_t>(y) * record.outRowBytes) + x * record.planes;
  }
  template <typename T>
  T* InPixel(int32_t x, int32_t y) {
    return reinterpret_cast<T*>(in.data() + static_cast<size_t>(y) * record.inRowBytes) + x * record.planes;
  }
};

// Unit values that scale back to exactly v on a full scale.
inline float Unit8(int32_t v) { return (v + 0.5f) / 255.0f; }
inline float Unit16(int32_t v) { return (v + 0.5f) / 32768.0f; }

// The texture settings of a block with the effect defaults.
TextureSettings DefaultTextureSettings();
