// Lines, pattern fills and value fills of ImageBuffer levels.
#pragma once

#include <cstdint>

#include "image/image_buffer.h"

// Row and column draws take one fixed coordinate and a span along the other axis. The 8-bit forms
// take one packed word; the 16-bit forms take four separate channel values.
void DrawRowRgba8(int32_t y, int32_t x0, int32_t x1, PackedRgba8 word, ImageBuffer* buffer);
void DrawRowRgba16(int32_t y, int32_t x0, int32_t x1, int32_t r, int32_t g, int32_t b, int32_t a, ImageBuffer* buffer);
void DrawColumnRgba8(int32_t x, int32_t y0, int32_t y1, PackedRgba8 word, ImageBuffer* buffer);
void DrawColumnRgba16(int32_t x, int32_t y0, int32_t y1, int32_t r, int32_t g, int32_t b, int32_t a,
                      ImageBuffer* buffer);

// The pattern fills that take a level act on that level. FillXorPattern and the grey pattern fills
// take only the buffer.
void FillXorPattern(ImageBuffer* buffer);
void FillBandPattern(ImageBuffer* buffer, int32_t level);
void FillStripePattern(ImageBuffer* buffer, int32_t level);
void FillRandomPattern(ImageBuffer* buffer, int32_t level);
void FillGrey8Xor(ImageBuffer* buffer);
void FillGrey8Grid(ImageBuffer* buffer);
void FillGrey16Xor(ImageBuffer* buffer);

// These two write count values into a plain array, not into an image level.
void FillPackedWords(int32_t r, int32_t g, int32_t b, int32_t a, PackedRgba8* words, int32_t count);
void FillFloats(float value, float* floats, int32_t count);
// The level fills take a level index and either one value per channel or a single value for grey
// layouts.
void FillLevelPacked(ImageBuffer* buffer, int32_t level, int32_t r, int32_t g, int32_t b, int32_t a);
void FillLevel(ImageBuffer* buffer, int32_t level, int32_t c0, int32_t c1, int32_t c2, int32_t c3);
void FillLevelGrey8(ImageBuffer* buffer, int32_t level, int32_t value);
void FillLevelGrey16(ImageBuffer* buffer, int32_t level, int32_t value);
void FillLevelGreyFloat(ImageBuffer* buffer, int32_t level, float value);
void ScaleLevelWords(ImageBuffer* buffer, int32_t level, float factor);
// Zero bytes in every pixel of the level (a new image holds whatever memory it got).
void ClearImageLevel(ImageBuffer* buffer, int32_t level);
