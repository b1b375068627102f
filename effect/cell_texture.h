// Cell texture evaluation: one colour per point of texture space, from
// jittered feature points in the 5 x 5 cells around the noise-warped point.
#pragma once

#include <cstdint>

#include "effect/texture_render.h"

constexpr int32_t kCellCacheEmpty = -99999;

// The candidate order of one layer's centre cell, kept across the pixels of
// one row span.
struct CellSortCache {
  int32_t order[25];
  int32_t cellX;  // kCellCacheEmpty: no order cached
  int32_t cellY;
};

void MarkCellSortCacheEmpty(CellSortCache* cache);

// point: (x, y), overwritten with the warped point, which the next layer
// starts from. colour: three channels. mergeIndex 0..3 and shapeIndex 0..6
// (anything else acts as 0); the two flags are the bits of stripe kind - 1.
void EvaluateCellTexture(const TextureScalars& scalars, const TextureTables& tables, float* point, float* colour,
                         int32_t mergeIndex, int32_t triangleFlag, int32_t smoothingFlag, int32_t shapeIndex,
                         CellSortCache* cache);

// The steps of one patch, by index (anything outside the range acts as 0).
// The shape's measure of the offset (dx, dy): always a square.
float MeasureCellShape(int32_t shapeIndex, float dx, float dy);
// Stripe profile of the scaled distance s.
float ComputeStripeProfile(float s, int32_t triangleFlag, int32_t smoothingFlag);
// Hard-light merge of the cell level b over the current value c.
float MergeCellLevel(int32_t mergeIndex, float b, float c);

// Sorts keys[lo..hi] ascending, applying every exchange to companion too.
// The exact scheme fixes the order of equal keys, and so the look.
void SortKeysWithIndex(int32_t* keys, int32_t* companion, int32_t lo, int32_t hi);
