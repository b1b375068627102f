// Polyphase 5-tap resampling kernel tables and the single-level filtered reads.
#pragma once

#include <cstdint>

constexpr int kKernelTaps = 5;
constexpr int kKernelPhases = 128;
constexpr int kKernelEntries = kKernelTaps * kKernelPhases;  // 640

// Weight of tap t at phase p is element t * 128 + p of each array.
struct ResampleKernelTables {
  float floatWeights[kKernelEntries];
  int32_t weights11[kKernelEntries];  // each phase sums to exactly 2048
  int32_t weights15[kKernelEntries];  // each phase sums to exactly 32768
  float floatWeightsCopy[kKernelEntries];
};

struct ImageBuffer;

void BuildLanczosKernelTables(ResampleKernelTables* tables);
void BuildGaussianKernelTables(ResampleKernelTables* tables);
// The name the renderer and the thumbnail capture use; also called by core right
// after the WorkBlock is allocated so that no read ever meets an unbuilt table.
void BuildKernelTables(ResampleKernelTables* tables);
// kind 0 Lanczos, 1 Gaussian, anything else leaves the tables as they are.
void SelectKernelTables(ResampleKernelTables* tables, int32_t kind);

// x, y: pixel coordinates of the level, pixel k centred at k. Unclamped results.
float SampleFilteredGrey8(const ImageBuffer* buffer, int32_t level, float x, float y);
void SampleFilteredRgba8(const ImageBuffer* buffer, int32_t level, float x, float y, float* r, float* g, float* b,
                         float* a);
void SampleFilteredRgba16(const ImageBuffer* buffer, int32_t level, float x, float y, float* r, float* g, float* b,
                          float* a);
void SampleFilteredRgbaFloat(const ImageBuffer* buffer, int32_t level, float x, float y, float* r, float* g, float* b,
                             float* a);
// By pixel type; four zeros for types without a filtered read.
void SampleFiltered(const ImageBuffer* buffer, int32_t level, float x, float y, float* r, float* g, float* b, float* a);
