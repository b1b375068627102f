// Mip levels: each level n + 1 is a 6 x 6 weighted half-size copy of level n,
// built as band jobs of the buffer's job queue.
#pragma once

#include <cstdint>

#include "image/image_buffer.h"
#include "sdk/host_interface.h"

// 6 x 6 reduction weights by source row and column (outer product of
// 1/4, 4, 16, 16, 4, 1/4 without the corner products), centred between source
// pixels 2x and 2x + 1; they total 1640.
extern const int32_t kReduceWeights[6][6];
constexpr int32_t kReduceWeightTotal = 1640;

// Builds level n + 1 inside band (clipped in place to that level) from level n.
void ReduceLevelBand(ImageBuffer* buffer, int32_t n, Rect* band);
void RebuildMipLevels(ImageBuffer* buffer, int32_t n);
void RebuildAllMipLevels(ImageBuffer* buffer);
void PropagateDirtyRect(ImageBuffer* buffer, const Rect& rect, int32_t fromLevel, int32_t toLevel);
// The rectangle of level L + 1 that a change inside rect of level L can reach.
void ShrinkDirtyRect(const ImageBuffer* buffer, int32_t level, Rect* rect);
void ReduceOneLevel(ImageBuffer* buffer, int32_t n);
void ReduceLevelRect(ImageBuffer* buffer, int32_t n, const Rect& rect);
void ResampleReduceLevelRect(ImageBuffer* buffer, int32_t n, const Rect& rect);
