// Whole-image copies and resampling between ImageBuffers.
#pragma once

#include <cstdint>

#include "image/image_buffer.h"
#include "image/level_fills.h"
#include "sdk/host_interface.h"

// Pixel copy for equal sizes, otherwise a resample; the destination's levels are rebuilt.
void CopyImageBuffer(const ImageBuffer* source, ImageBuffer* destination);
// Fills destinationRect of the destination's level 0 from the whole source, read at
// the level that the width ratio (less bias) picks; every written pixel is opaque.
// The 32-bit module turns the source's unscaled values into bytes itself and
// writes only into Rgba8 images.
void ResampleImageRect(const ImageBuffer* source, ImageBuffer* destination, const Rect& sourceRect,
                       const Rect& destinationRect, float bias);
// Copies one level into another of a buffer of the same pixel type.
void CopyLevelPixels(const ImageBuffer* source, ImageBuffer* destination, int32_t sourceLevel,
                     int32_t destinationLevel);
// The mip level and fraction that ResampleImageRect reads for a width ratio.
float ResampleReadLevel(int32_t sourceWidth, int32_t destinationWidth, float bias, int32_t lastLevel);
