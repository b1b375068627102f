// Cell texture evaluation: one colour per point of texture space, from
// jittered feature points in the 5 x 5 cells around the noise-warped point.
#pragma once

#include <cstdint>

#include "effect/texture_render.h"

// What a centre cell gives every point in it: the candidate order and each
// candidate's feature point and per-channel cell level.
struct CellCandidates {
  const uint8_t* order;  // candidates in patch order (a row of candidateOrders)
  // By candidate k = 5a + b, the cell (cx - 2 + a, cy - 2 + b).
  float pointX[kCellCandidates];
  float pointY[kCellCandidates];
  float levels[kCellCandidates][3];  // red, green, blue
};

// One layer's centre cells, kept across the points of one row span. Along a
// row neighbouring pixels mostly share a centre cell, and neighbouring
// centre cells most candidates.
struct CellSortCache {
  // The latest centre cell's and the one before, which may still be painting.
  CellCandidates slots[2];
  int32_t latest;  // the slot of (cellX, cellY)
  int32_t cellX;
  int32_t cellY;
  // Every cell number is reachable, so emptiness is a flag of its own.
  bool valid;
};

void MarkCellSortCacheEmpty(CellSortCache* cache);

// candidateOrders from the already built latticeKeys: each centre cell's
// candidate keys sorted by the exact scheme. The keys do not change with the
// seed, so the orders are sorted again only when they were sorted from other
// keys.
void BuildCandidateOrders(TextureTables* tables);

// count points (1..kTextureSpan) at once: (x[n], y[n]), overwritten with the
// warped points, which the next layer starts from; colour[c][n] receives
// channel c of point n. Each point comes out exactly as it would alone.
// mergeIndex 0..3 and shapeIndex 0..6 (anything else acts as 0); the two
// flags are the bits of stripe kind - 1.
void EvaluateCellTextureSpan(const TextureScalars& scalars, const TextureTables& tables, int32_t count, float* x,
                             float* y, float* const colour[3], int32_t mergeIndex, int32_t triangleFlag,
                             int32_t smoothingFlag, int32_t shapeIndex, CellSortCache* cache);

// One point: (x, y), overwritten with the warped point; colour: three
// channels. As EvaluateCellTextureSpan.
void EvaluateCellTexture(const TextureScalars& scalars, const TextureTables& tables, float* point, float* colour,
                         int32_t mergeIndex, int32_t triangleFlag, int32_t smoothingFlag, int32_t shapeIndex,
                         CellSortCache* cache);

// The painting takes four points at a time, or up to eight where the
// processor has AVX2 (x86_64); every width gives the same bytes.
// SelectCellPaintLanes picks the widest width the processor has that is not
// above `lanes` (at least 4) and answers it; the widest is the first choice.
int32_t SelectCellPaintLanes(int32_t lanes);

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
