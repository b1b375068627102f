// Reads of an ImageBuffer at normalised coordinates across two mip levels, and the
// small conversions that go with them. u, v run 0..1 over every level; a level of
// width W maps u to the pixel coordinate W * u - 0.5.
#pragma once

#include <cstdint>

#include "image/colour_records.h"
#include "image/image_buffer.h"
#include "sdk/host_interface.h"

enum ImageEdgeMode : int32_t {
  EdgeTransparent = 1,
  EdgeClampAndBlur = 2,
  EdgeClamp = 3,
  EdgeWrapU = 4,
  EdgeWrapUV = 5,
  EdgeWrapUVKeep = 6,
  EdgeBrickMirror = 7,
};

float SampleTrilinearGrey8(const ImageBuffer* buffer, int32_t level, float fraction, float u, float v);
void SampleTrilinearRgba8(const ImageBuffer* buffer, int32_t level, float fraction, float u, float v, float* r,
                          float* g, float* b, float* a);
void SampleTrilinearRgba16(const ImageBuffer* buffer, int32_t level, float fraction, float u, float v, float* r,
                           float* g, float* b, float* a);
void SampleTrilinearRgbaFloat(const ImageBuffer* buffer, int32_t level, float fraction, float u, float v, float* r,
                              float* g, float* b, float* a);
// By pixel type, unscaled; Grey8 gives the grey in r, g, b and 255 in a (zeros
// in the 32-bit module); other types zeros.
void SampleTrilinear(const ImageBuffer* buffer, int32_t level, float fraction, float u, float v, float* r, float* g,
                     float* b, float* a);
// SampleTrilinear times the reciprocal full scale.
void SampleTrilinearUnit(const ImageBuffer* buffer, int32_t level, float fraction, float u, float v, UnitRgba* colour);

int32_t GetFloatExponent(float x);
int32_t ConvertUnitToByte(float x);
int32_t ConvertFloatToByteSqrt(float x);
void LevelRect(const ImageBuffer* buffer, int32_t n, Rect* rect);
void PixelCentreToUnit(int32_t i, int32_t j, float* u, float* v, float width, float height);
