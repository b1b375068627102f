// Operations on whole levels: copies between levels, grey conversions, edge marks
// in alpha, averaging and reduction to a palette with error diffusion.
#pragma once

#include <cstdint>

#include "image/colour_records.h"
#include "image/image_buffer.h"
#include "sdk/host_interface.h"

// The palette record: a header followed by lastEntry + 1 entries.
struct PaletteHeader {
  int32_t reserved;
  int16_t reserved2;
  // Index of the last entry, not a count: 0 means one entry, and ReduceToPalette rejects values
  // that give more than 256.
  int16_t lastEntry;
};
struct PaletteEntry {
  int16_t reserved;
  uint16_t red, green, blue;  // the high byte is the 8-bit colour
};
// Always has room for 256 entries; only the first lastEntry + 1 are read.
struct PaletteRecord {
  PaletteHeader header;
  PaletteEntry entries[256];
};

// storeIndex writes the chosen palette index into the fourth channel; diffuse turns on serpentine
// error diffusion.
void ReduceToPalette(ImageBuffer* buffer, int32_t level, const PaletteRecord* palette, bool storeIndex, bool diffuse);
// Overwrites column 0 of each row of the level with that row's average.
void AverageLevel(ImageBuffer* buffer, int32_t level, int32_t averages[4]);

void CopyLevel(const ImageBuffer* source, ImageBuffer* destination, int32_t level);
void CopyGreyToAlpha(const ImageBuffer* source, ImageBuffer* destination, int32_t level);
void CopyRectWords(const ImageBuffer* source, const Rect& rect, ImageBuffer* destination, int32_t x0, int32_t y0,
                   int32_t level);
void CopyRectPixels(const ImageBuffer* source, const Rect& rect, ImageBuffer* destination, int32_t x0, int32_t y0,
                    int32_t level);
void ResampleLevelNearest(const ImageBuffer* source, int32_t sourceLevel, ImageBuffer* destination, int32_t level,
                          bool rebuild);
void ConvertToGreyFloat(const ImageBuffer* source, ImageBuffer* destination, const Rect& rect, int32_t level);
void ConvertRgba8ToGrey16(const ImageBuffer* source, ImageBuffer* destination);
void ConvertToGreyByColour(const ImageBuffer* source, ImageBuffer* destination, uint16_t red, uint16_t green,
                           uint16_t blue);

void MarkEdgesInAlpha(ImageBuffer* buffer, int32_t level, bool levelGain, int32_t gain, const Rect& rect);
// Whole-level form of MarkEdgesInAlpha with gain 1.
void MarkEdgesInAlphaOfLevel(ImageBuffer* buffer, int32_t level, bool levelGain);
void MarkGrey8EdgesInAlpha(const ImageBuffer* source, int32_t level, int32_t gain, const Rect& rect,
                           ImageBuffer* destination);

// Each channel cycles through 256 steps as n grows.
UnitRgba LevelTintColour(int32_t n);
void ImageTileRect(const ImageBuffer* buffer, int32_t i, Rect* rect);
