// Single-pixel reads and writes of an ImageBuffer, one per layout and access kind.
// Clamped reads clamp to the level, skipped writes ignore pixels outside it, and
// unchecked puts test nothing. Typed accessors also refuse a buffer of another
// pixel type, a buffer without tiles and a level that does not exist.
#pragma once

#include <cstdint>

#include "image/colour_records.h"
#include "image/image_buffer.h"

// Red occupies the top byte and alpha the low byte, so PackRgba8(0x12, 0x34, 0x56, 0x78) is
// 0x12345678.
PackedRgba8 PackRgba8(int32_t r, int32_t g, int32_t b, int32_t a);
void UnpackRgba8(PackedRgba8 word, int32_t* r, int32_t* g, int32_t* b, int32_t* a);

void SetPixelGrey8(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, int32_t value);
// Typed getters return 0 for a refused read; typed setters then do nothing.
int32_t GetPixelGrey8(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level);
int32_t GetPixelGrey16(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level);
void SetPixelGrey16(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, int32_t value);
// Returns the float's bit pattern as an integer; GetPixelGreyFloatValue returns the number.
int32_t GetPixelGreyFloat(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level);
float GetPixelGreyFloatValue(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level);
void SetPixelGreyFloat(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, float value);

void SetPixelRgba8(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, int32_t r, int32_t g, int32_t b,
                   int32_t a);
// Put variants skip every type, tile and range test, so the caller must pass an in-range pixel of
// a buffer of this layout.
void PutPixelRgba8(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, int32_t r, int32_t g, int32_t b,
                   int32_t a);
void GetPixelRgba8(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level, int32_t* r, int32_t* g, int32_t* b,
                   int32_t* a);
void GetPixelRgba8Word(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level, PackedRgba8* word);

void SetPixelRgba16(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, int32_t r, int32_t g, int32_t b,
                    int32_t a);
void PutPixelRgba16(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, int32_t r, int32_t g, int32_t b,
                    int32_t a);
void GetPixelRgba16(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level, int32_t* r, int32_t* g, int32_t* b,
                    int32_t* a);

void SetPixelRgbaFloat(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, float r, float g, float b, float a);
void GetPixelRgbaFloat(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level, float* r, float* g, float* b,
                       float* a);
// Channels are raw float bit patterns so they can pass unchanged through the integer dispatchers.
void GetPixelRgbaFloatAt(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level, int32_t* c0, int32_t* c1,
                         int32_t* c2, int32_t* c3);

// Only the low 16 bits of each channel are kept and read back sign-extended, so 65535 returns as
// -1.
void SetPixelRgb16(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, int32_t c0, int32_t c1, int32_t c2);
void GetPixelRgb16(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level, int32_t* c0, int32_t* c1,
                   int32_t* c2);

// Dispatchers by pixel type.
void SetPixelChannels(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, int32_t c0, int32_t c1, int32_t c2,
                      int32_t c3);
// Outputs are left untouched for a null buffer or a grey type, and c3 also for Rgb16Signed.
void GetPixelChannels(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level, int32_t* c0, int32_t* c1,
                      int32_t* c2, int32_t* c3);
void ReadPixelChannels(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level, int32_t* c0, int32_t* c1,
                       int32_t* c2, int32_t* c3);
// Handles only Rgba8 and Rgba16, with no null or range test.
void PutPixelChannels(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, int32_t c0, int32_t c1, int32_t c2,
                      int32_t c3);
// GreyFloat buffers give and take float bit patterns; other non-grey types read 0 and ignore
// writes.
int32_t GetPixelSingleChannel(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level);
void SetPixelSingleChannel(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, int32_t value);

// Conversions to and from 0..1.
void FetchPixelFloat(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level, UnitRgba* unit);
// Rgba8 and Rgba16 channels are multiplied by fullScale and truncated; grey buffers are not
// written.
void SetPixelFromUnit(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, const UnitRgba& unit);

// Addressing queries.
void PixelToUnitCoords(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level, float* u, float* v);
void PixelToUnitCoordsLevel0(int32_t x, int32_t y, const ImageBuffer* buffer, float* u, float* v);
void* PixelAddress(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level);
// -1 when the level cannot be read; PixelTileWidth then gives 0.
int32_t PixelTileIndex(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level);
int32_t PixelTileWidth(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level);

// Alpha of Rgba8 pixels.
void SetAlphaOpaque(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level);
void SetPixelAlpha8(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, int32_t value);
// The factor is clamped to 0..256 and alpha becomes alpha * factor / 256, rounded down.
void ScalePixelAlpha(int32_t x, int32_t y, ImageBuffer* buffer, int32_t level, int32_t factor);

// Reads and writes at normalised coordinates: x = sampleWidth * u - 0.5, truncated.
void SetPixelRgba8AtUnit(float u, float v, ImageBuffer* buffer, int32_t level, int32_t r, int32_t g, int32_t b,
                         int32_t a);
// For example, sampleWidth 256 and u = 0.5 give 127.5, truncated to column 127.
int32_t GetPixelGrey8AtUnit(const ImageBuffer* buffer, int32_t level, float u, float v);
void GetPixelChannelsAtUnit(float u, float v, const ImageBuffer* buffer, int32_t level, int32_t* c0, int32_t* c1,
                            int32_t* c2, int32_t* c3);
// x and y are in pixels of the level; buffers that are not GreyFloat sample as 0.
float SampleBilinearGreyFloat(float x, float y, const ImageBuffer* buffer, int32_t level);
