// Pixel addressing inside the tiles of an ImageBuffer: shifts and masks by 512.
#pragma once

#include <cstdint>

#include "image/image_buffer.h"

// The buffer has tiles and the level exists.
inline bool LevelIsReadable(const ImageBuffer* buffer, int32_t level) {
  return buffer && buffer->tiles && buffer->tileCount > 0 && level >= 0 && level <= buffer->lastLevel &&
         level < kMaxImageLevels;
}

inline const ImageTile& TileOfPixel(const ImageBuffer* buffer, int32_t level, int32_t x, int32_t y) {
  return buffer->tiles[buffer->firstTile[level] + buffer->tilesPerRow[level] * (y >> kTileShift) + (x >> kTileShift)];
}

inline uint8_t* PixelInTile(const ImageTile& tile, int32_t x, int32_t y, int32_t bytesPerPixel) {
  return static_cast<uint8_t*>(tile.data) + (int64_t(y & kTileMask) * tile.width + (x & kTileMask)) * bytesPerPixel;
}

// No tests: the caller guarantees tiles, level and a pixel inside the level.
inline uint8_t* PixelAt(const ImageBuffer* buffer, int32_t level, int32_t x, int32_t y) {
  return PixelInTile(TileOfPixel(buffer, level, x, y), x, y, buffer->bytesPerPixel);
}

inline int32_t ClampIndex(int32_t i, int32_t maxIndex) { return i < 0 ? 0 : (i > maxIndex ? maxIndex : i); }

// Clamped read address; null without tiles or level.
inline uint8_t* ClampedPixelAt(const ImageBuffer* buffer, int32_t level, int32_t x, int32_t y) {
  if (!LevelIsReadable(buffer, level)) return nullptr;
  return PixelAt(buffer, level, ClampIndex(x, buffer->maxX[level]), ClampIndex(y, buffer->maxY[level]));
}

// Skipped write address; null outside the level, without tiles or level.
inline uint8_t* WritablePixelAt(const ImageBuffer* buffer, int32_t level, int32_t x, int32_t y) {
  if (!LevelIsReadable(buffer, level)) return nullptr;
  if (x < 0 || y < 0 || x > buffer->maxX[level] || y > buffer->maxY[level]) return nullptr;
  return PixelAt(buffer, level, x, y);
}
