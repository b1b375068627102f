#include "effect/cell_texture.h"

#include <cmath>

#include "effect/effect_maths.h"
#include "effect/gradient_noise.h"

namespace {

constexpr int kCandidates = 25;

// Cells are found by truncation toward zero; points beyond any real texture
// coordinate are held inside the range where the cell arithmetic is defined.
int32_t TruncateToCell(float v) {
  constexpr float kLimit = 1073741824.0f;  // 2^30
  if (!(v > -kLimit)) return v != v ? 0 : -1073741824;
  if (v >= kLimit) return 1073741824;
  return static_cast<int32_t>(v);
}

// Low 11 bits of a two's-complement lattice hash.
int32_t LatticeIndex(uint32_t hash) { return static_cast<int32_t>(hash & kLatticeMask); }

// 1 - (3 - 2t) t^2, with t^2 in single and the rest in double.
float SmoothStepDown(float t) {
  const float t2 = t * t;
  return static_cast<float>(1.0 - (3.0 - 2.0 * static_cast<double>(t)) * static_cast<double>(t2));
}

void ExchangeEntries(int32_t* keys, int32_t* companion, int32_t a, int32_t b) {
  const int32_t key = keys[a];
  keys[a] = keys[b];
  keys[b] = key;
  const int32_t other = companion[a];
  companion[a] = companion[b];
  companion[b] = other;
}

}  // namespace

float MeasureCellShape(int32_t shapeIndex, float dx, float dy) {
  const float ax = std::fabs(dx);
  const float ay = std::fabs(dy);
  float m;
  switch (shapeIndex) {
    case 1:  // diamonds
      m = ay + ax;
      return m * m;
    case 2:  // squares
      m = ax > ay ? ax : ay;
      return m * m;
    case 3: {  // octagons
      const float p = ay * 0.5f + ax;
      const float q = ax * 0.5f + ay;
      m = p > q ? p : q;
      return m * m;
    }
    case 4:  // TVs
      m = ((dy * dy + dx * dx) + (ax > ay ? ax : ay)) * 0.5f;
      return m * m;
    case 5:  // fleurons
      m = (dy * dy + dx * dx) - 2.0f * (ax < ay ? ax : ay);
      return m * m;
    case 6:  // points
      m = ((ay * ax) * 3.0f + (ay + ax)) * 0.75f;
      return m * m;
    default:  // circles
      return dy * dy + dx * dx;
  }
}

float ComputeStripeProfile(float s, int32_t triangleFlag, int32_t smoothingFlag) {
  float p;
  if (triangleFlag) {
    if (s < 0.333333f) {
      p = 1.0f - 3.0f * s;
    } else if (s < 0.6666667f) {
      p = 3.0f * s - 1.0f;
    } else {
      p = 3.0f - 3.0f * s;
    }
  } else {
    p = SmoothStepDown(s);
  }
  if (smoothingFlag) p = SmoothStepDown(p);
  return p;
}

// Hard-light of the cell level b over the current value c; merges 1 and 2
// invert the level, 2 and 3 the current value.
float MergeCellLevel(int32_t mergeIndex, float b, float c) {
  switch (mergeIndex) {
    case 1: {
      const float d = 1.0f - b;
      return d < 0.5f ? ((1.0f - c) * d) * 2.0f : 1.0f - ((1.0f - (1.0f - c)) * (1.0f - d)) * 2.0f;
    }
    case 2:
      return b < 0.5f ? ((1.0f - c) * b) * 2.0f : 1.0f - ((1.0f - (1.0f - c)) * (1.0f - b)) * 2.0f;
    case 3:
      return b < 0.5f ? (c * b) * 2.0f : 1.0f - ((1.0f - c) * (1.0f - b)) * 2.0f;
    default: {
      const float d = 1.0f - b;
      return d < 0.5f ? (d * c) * 2.0f : 1.0f - ((1.0f - d) * (1.0f - c)) * 2.0f;
    }
  }
}

void MarkCellSortCacheEmpty(CellSortCache* cache) {
  cache->cellX = kCellCacheEmpty;
  cache->cellY = kCellCacheEmpty;
}

void SortKeysWithIndex(int32_t* keys, int32_t* companion, int32_t lo, int32_t hi) {
  while (lo < hi) {
    if (hi == lo + 1) {
      if (keys[lo] > keys[hi]) ExchangeEntries(keys, companion, lo, hi);
      return;
    }
    const int32_t mid = (lo + hi) / 2;
    ExchangeEntries(keys, companion, mid, hi);
    const int32_t pivot = keys[hi];
    int32_t i = lo;
    int32_t j = hi;
    for (;;) {
      while (keys[i] <= pivot && i < j) ++i;
      while (keys[j] >= pivot && i < j) --j;
      if (i >= j) break;
      ExchangeEntries(keys, companion, i, j);
    }
    ExchangeEntries(keys, companion, j, hi);
    SortKeysWithIndex(keys, companion, lo, j - 1);
    lo = j + 1;
  }
}

void EvaluateCellTexture(const TextureScalars& scalars, const TextureTables& tables, float* point, float* colour,
                         int32_t mergeIndex, int32_t triangleFlag, int32_t smoothingFlag, int32_t shapeIndex,
                         CellSortCache* cache) {
  colour[0] = 0;
  colour[1] = 0;
  colour[2] = 0;

  // Domain warp by improved noise; the second noise moves u only.
  const float x = point[0];
  const float y = point[1];
  const float u = tables.latticeUnits[100] * 50.0f + x;
  const float v = tables.latticeUnits[101] * 50.0f + y;
  const float g = ComputeImprovedNoise2D(tables, u, v);
  const float wx = g * scalars.warpAmount + x;
  point[0] = wx;
  const float h = ComputeImprovedNoise2D(tables, u + 70.0f, v);
  const float wy = h * scalars.warpAmount + y;
  point[1] = wy;

  const int32_t cx = TruncateToCell(wx);
  const int32_t cy = TruncateToCell(wy);

  int32_t cellX[kCandidates];
  int32_t cellY[kCandidates];
  int32_t keys[kCandidates];
  float measure[kCandidates];
  for (int32_t a = 0; a < 5; ++a) {
    for (int32_t b = 0; b < 5; ++b) {
      const int32_t k = 5 * a + b;
      const int32_t cellCx = cx - 2 + a;
      const int32_t cellCy = cy - 2 + b;
      const uint32_t ux = static_cast<uint32_t>(cellCx);
      const uint32_t uy = static_cast<uint32_t>(cellCy);
      const int32_t hx = LatticeIndex(31u * ux + 11u * uy + 742u);
      const int32_t hy = LatticeIndex(11u * ux + 31u * uy + 424u);
      const int32_t hk = LatticeIndex(149u * ux + uy);
      const float px = static_cast<float>(tables.latticeBytes[hx] / 256.0) + static_cast<float>(cellCx);
      const float py = static_cast<float>(tables.latticeBytes[hy] / 256.0) + static_cast<float>(cellCy);
      cellX[k] = cellCx;
      cellY[k] = cellCy;
      keys[k] = tables.latticeKeys[hk];
      measure[k] = MeasureCellShape(shapeIndex, wx - px, wy - py);
    }
  }

  // The patch order depends only on the centre cell, so it is cached.
  if (cache->cellX != cx || cache->cellY != cy) {
    for (int32_t i = 0; i < kCandidates; ++i) cache->order[i] = i;
    SortKeysWithIndex(keys, cache->order, 0, kCandidates - 1);
    cache->cellX = cx;
    cache->cellY = cy;
  }

  const float radius = scalars.cellRadius;
  const float radiusSq = radius * radius;
  const float inverseRadius = 1.0f / radius;
  const float softness = scalars.edgeSoftness;
  const float inverseSoftness = 1.0f / softness;
  const int32_t* permutation = tables.classicPermutation;
  for (int32_t i = 0; i < kCandidates; ++i) {
    const int32_t c = cache->order[i];
    const float m = measure[c];
    if (!(m < radiusSq)) continue;
    // sqrt(m) / R; InvSqrtF(0) is infinite, so the centre is taken directly.
    const float dist = m == 0 ? 0.0f : InvSqrtF(m) * (m * inverseRadius);
    const float edge = dist > 1.0f - softness ? inverseSoftness - dist * inverseSoftness : 1.0f;
    const float fade = 1.0f - edge;
    const float weight = 1.0f - fade * fade;
    const float keep = 1.0f - weight;
    const float profile = ComputeStripeProfile(dist * scalars.stripeScale, triangleFlag, smoothingFlag);
    const uint32_t base = static_cast<uint32_t>(permutation[cellX[c] & 255]) + static_cast<uint32_t>(cellY[c]);
    for (int32_t j = 0; j < 3; ++j) {
      const int32_t hash = static_cast<int32_t>((base + 77u * static_cast<uint32_t>(j)) & 255u);
      const float level = tables.cellLevels[permutation[hash]];
      float bright = (profile * level) * scalars.doublureGain;
      if (bright > 1.0f) bright = 2.0f - bright;
      if (bright < 0.0f) bright = -bright;
      const float current = colour[j];
      const float merged = MergeCellLevel(mergeIndex, bright, current);
      colour[j] = merged * weight + keep * current;
    }
  }
}
