// The wider sampling kit around ImageBuffer: edge modes on normalised coordinates,
// bilinear reads, footprint and anisotropic reads, reads at double resolution, the
// resampling level builder and small coordinate helpers.
#pragma once

#include <cstdint>

#include "image/colour_records.h"
#include "image/image_buffer.h"
#include "image/image_sampling.h"
#include "sdk/host_interface.h"

// Derivatives of a sample's footprint and how to scale and fold them.
struct SampleFootprintRecord {
  float scale;
  float uScale;
  float vScale;
  int32_t edgeMode;
  float dudx, dvdx, dudy, dvdy;
  bool discontinuous;
};

// The level a span of footprint reads settled on.
struct FootprintLevelCache {
  int32_t level;
  bool valid;
};

// Which neighbour of a pixel is missing for the footprint estimates.
enum FootprintNeighbourRule : int32_t {
  NeighboursBoth = 0,
  NeighbourRightMissing = 1,
  NeighbourBelowMissing = 2,
  NeighboursMissing = 3,
};

float WrapUnit(float x);
// Applies the edge mode to (u, v) and possibly the level; 1 when the sample is transparent.
int32_t ApplyEdgeMode(float* u, float* v, float* level, int32_t edgeMode, const ImageBuffer* buffer);
void SampleWithEdgeMode(float u, float v, float level, const ImageBuffer* buffer, int32_t edgeMode, float out[4]);

void SampleBilinear(float x, float y, const ImageBuffer* buffer, int32_t level, int32_t out[4]);
void SampleBilinearUnit(float u, float v, const ImageBuffer* buffer, int32_t level, int32_t out[4]);
void SampleBilinearTwoLevels(int32_t level, float fraction, float u, float v, const ImageBuffer* buffer,
                             int32_t out[4]);
void SampleBilinearRgbaFloat(float x, float y, const ImageBuffer* buffer, int32_t level, float out[4]);
// x, y in 17.15 fixed point.
void SampleBilinearFixed(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t level, int32_t out[4]);
UnitRgba SampleBilinearWrapped(float u, float v, const ImageBuffer* buffer, int32_t level);

void NormalizeSampleFootprint(SampleFootprintRecord* footprint);
float FootprintLevel(float dudx, float dvdx, float dudy, float dvdy, const ImageBuffer* buffer);
UnitRgba SampleFootprint(float dudx, float dvdx, float dudy, float dvdy, float u, float v, int32_t rule,
                         const ImageBuffer* buffer, FootprintLevelCache* cache);
UnitRgba SampleFootprintFromNeighbours(float u, float v, float rightU, float rightV, float belowU, float belowV,
                                       const ImageBuffer* buffer, FootprintLevelCache* cache);
int32_t ChooseFootprintLevel(float firstU, float firstV, float secondU, float secondV, float u, float v,
                             const ImageBuffer* buffer, float bias, FootprintLevelCache* cache);
float ComputeFootprintLevel(float firstU, float firstV, float secondU, float secondV, float u, float v,
                            const ImageBuffer* buffer);
UnitRgba SampleTrilinearWithEdgeMode(int32_t level, float fraction, float u, float v, const ImageBuffer* buffer);
UnitRgba SampleAnisotropic(float dudx, float dvdx, float dudy, float dvdy, float u, float v, int32_t rule,
                           const ImageBuffer* buffer, float bias, FootprintLevelCache* cache);
UnitRgba SampleAnisotropicFromNeighbours(float u, float v, float rightU, float rightV, float belowU, float belowV,
                                         const ImageBuffer* buffer, float bias, FootprintLevelCache* cache);

// Pixel (a, b) of a grid twice the size of the level.
void ReadDoubledRgba8(int32_t a, int32_t b, const ImageBuffer* buffer, int32_t level, int32_t out[4]);
void ReadDoubledRgba8Wrapped(int32_t a, int32_t b, const ImageBuffer* buffer, int32_t level, int32_t out[4]);
int32_t ReadDoubledGrey8Wrapped(int32_t a, int32_t b, const ImageBuffer* buffer, int32_t level);
void ReadDoubledSmooth(int32_t a, int32_t b, const ImageBuffer* buffer, int32_t level, int32_t out[4]);
int32_t ReadDoubledSmoothChannel(int32_t a, int32_t b, const ImageBuffer* buffer, int32_t level);

// Body of the -1001 job: level n + 1 from resampled bilinear reads of level n.
void ResampleReduceBand(ImageBuffer* buffer, int32_t n, Rect* band);

float FastLog2(float x);
float Log2Small(int32_t n);
bool IsOutsideLevel(int32_t x, int32_t y, const ImageBuffer* buffer, int32_t n);
void UnitToPixel(float* x, float* y, float u, float v, float width, float height);
void UnitToCentredAspect(float* u, float* v, const ImageBuffer* buffer);
// Gives the plain normalised position (u, v) and its centred, aspect-scaled form (cu, cv).
void PixelToCentredAspect(float x, float y, float scale, float offsetX, float offsetY, float offsetU, float offsetV,
                          const ImageBuffer* buffer, float* u, float* v, float* cu, float* cv);
void PixelCentreToCentredAspect(float x, float y, float scale, float offsetX, float offsetY, float offsetU,
                                float offsetV, const ImageBuffer* buffer, float* u, float* v, float* cu, float* cv);
