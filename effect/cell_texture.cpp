#include "effect/cell_texture.h"

#include <array>
#include <cmath>
#include <cstring>

#include "effect/effect_maths.h"
#include "effect/gradient_noise.h"

// The three channels of a patch, and the measures of four candidates, run
// side by side in the lanes of one vector: each lane does exactly the single
// precision operations of the scalar rule, so the bytes do not change. The
// helpers that take vectors are always inlined, so no vector crosses a call
// (which would differ between the 64-bit and the 32-bit calling conventions).
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

typedef float Float4 __attribute__((vector_size(16)));
typedef int32_t Int4 __attribute__((vector_size(16)));

constexpr int kShapeCount = 7;
constexpr int kMergeCount = 4;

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

inline float StripeProfile(float s, int32_t triangleFlag, int32_t smoothingFlag) {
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

// Branch-free choice and magnitude, alike for one value and for four lanes.
inline float Select(bool m, float a, float b) { return m ? a : b; }
[[gnu::always_inline]] inline Float4 Select(Int4 m, Float4 a, Float4 b) { return m ? a : b; }
inline float Abs(float v) { return std::fabs(v); }
[[gnu::always_inline]] inline Float4 Abs(Float4 v) { return reinterpret_cast<Float4>(reinterpret_cast<Int4>(v) & 0x7FFFFFFF); }

template <typename V>
[[gnu::always_inline]] inline V MeasureShape(int32_t shapeIndex, V dx, V dy) {
  const V ax = Abs(dx);
  const V ay = Abs(dy);
  V m;
  switch (shapeIndex) {
    case 1:  // diamonds
      m = ay + ax;
      return m * m;
    case 2:  // squares
      m = Select(ax > ay, ax, ay);
      return m * m;
    case 3: {  // octagons
      const V p = ay * 0.5f + ax;
      const V q = ax * 0.5f + ay;
      m = Select(p > q, p, q);
      return m * m;
    }
    case 4:  // TVs
      m = ((dy * dy + dx * dx) + Select(ax > ay, ax, ay)) * 0.5f;
      return m * m;
    case 5:  // fleurons
      m = (dy * dy + dx * dx) - 2.0f * Select(ax < ay, ax, ay);
      return m * m;
    case 6:  // points
      m = ((ay * ax) * 3.0f + (ay + ax)) * 0.75f;
      return m * m;
    default:  // circles
      return dy * dy + dx * dx;
  }
}

// Hard-light of the cell level b over the current value c; merges 1 and 2
// invert the level, 2 and 3 the current value.
template <typename V>
[[gnu::always_inline]] inline V MergeLevels(int32_t mergeIndex, V b, V c) {
  switch (mergeIndex) {
    case 1: {
      const V d = 1.0f - b;
      return Select(d < 0.5f, ((1.0f - c) * d) * 2.0f, 1.0f - ((1.0f - (1.0f - c)) * (1.0f - d)) * 2.0f);
    }
    case 2:
      return Select(b < 0.5f, ((1.0f - c) * b) * 2.0f, 1.0f - ((1.0f - (1.0f - c)) * (1.0f - b)) * 2.0f);
    case 3:
      return Select(b < 0.5f, (c * b) * 2.0f, 1.0f - ((1.0f - c) * (1.0f - b)) * 2.0f);
    default: {
      const V d = 1.0f - b;
      return Select(d < 0.5f, (d * c) * 2.0f, 1.0f - ((1.0f - d) * (1.0f - c)) * 2.0f);
    }
  }
}

// The centre cell's candidates: keys sorted by the exact scheme, then each
// candidate's feature point and levels laid out in patch order.
void FillCellSortCache(const TextureTables& tables, int32_t cx, int32_t cy, CellSortCache* cache) {
  int32_t cellX[kCellCandidates];
  int32_t cellY[kCellCandidates];
  int32_t keys[kCellCandidates];
  for (int32_t a = 0; a < 5; ++a) {
    for (int32_t b = 0; b < 5; ++b) {
      const int32_t k = 5 * a + b;
      cellX[k] = cx - 2 + a;
      cellY[k] = cy - 2 + b;
      keys[k] = tables.latticeKeys[LatticeIndex(149u * static_cast<uint32_t>(cellX[k]) + static_cast<uint32_t>(cellY[k]))];
      cache->order[k] = k;
    }
  }
  SortKeysWithIndex(keys, cache->order, 0, kCellCandidates - 1);
  const int32_t* permutation = tables.classicPermutation;
  for (int32_t i = 0; i < kCellCandidates; ++i) {
    const int32_t c = cache->order[i];
    const uint32_t ux = static_cast<uint32_t>(cellX[c]);
    const uint32_t uy = static_cast<uint32_t>(cellY[c]);
    const int32_t hx = LatticeIndex(31u * ux + 11u * uy + 742u);
    const int32_t hy = LatticeIndex(11u * ux + 31u * uy + 424u);
    cache->pointX[i] = static_cast<float>(tables.latticeBytes[hx] / 256.0) + static_cast<float>(cellX[c]);
    cache->pointY[i] = static_cast<float>(tables.latticeBytes[hy] / 256.0) + static_cast<float>(cellY[c]);
    const uint32_t base = static_cast<uint32_t>(permutation[ux & 255u]) + uy;
    for (int32_t j = 0; j < 3; ++j) {
      const int32_t hash = static_cast<int32_t>((base + 77u * static_cast<uint32_t>(j)) & 255u);
      cache->levels[i][j] = tables.cellLevels[permutation[hash]];
    }
    cache->levels[i][3] = 0.0f;
  }
  // The padding is measured with its group but never read.
  for (int32_t i = kCellCandidates; i < 28; ++i) {
    cache->pointX[i] = 0.0f;
    cache->pointY[i] = 0.0f;
  }
  cache->cellX = cx;
  cache->cellY = cy;
  cache->valid = true;
}

// The patches of one point, for a fixed shape and merge.
template <int32_t Shape, int32_t Merge>
void PaintPatches(const TextureScalars& scalars, const CellSortCache& cache, float wx, float wy, float* colour,
                  int32_t triangleFlag, int32_t smoothingFlag) {
  alignas(16) float measure[28];
  for (int32_t i = 0; i < 28; i += 4) {
    Float4 px, py;
    std::memcpy(&px, &cache.pointX[i], sizeof px);
    std::memcpy(&py, &cache.pointY[i], sizeof py);
    const Float4 m = MeasureShape<Float4>(Shape, wx - px, wy - py);
    std::memcpy(&measure[i], &m, sizeof m);
  }

  // The candidates within reach, in patch order, gathered without a branch
  // per candidate: which ones pass depends on the point.
  const float radius = scalars.cellRadius;
  const float radiusSq = radius * radius;
  int32_t reached[kCellCandidates];
  int32_t count = 0;
  for (int32_t i = 0; i < kCellCandidates; ++i) {
    reached[count] = i;
    count += measure[i] < radiusSq ? 1 : 0;
  }

  // Each patch's weight and profile: independent of one another, so the
  // edge test runs branch-free over groups of four.
  const float inverseRadius = 1.0f / radius;
  const float softness = scalars.edgeSoftness;
  const float inverseSoftness = 1.0f / softness;
  const float hardEdge = 1.0f - softness;
  alignas(16) float dists[28] = {};  // the lanes past count stay 0
  for (int32_t n = 0; n < count; ++n) {
    const float m = measure[reached[n]];
    // sqrt(m) / R; InvSqrtF(0) is infinite, so the centre is taken directly.
    dists[n] = m == 0 ? 0.0f : InvSqrtF(m) * (m * inverseRadius);
  }
  alignas(16) float weights[28];
  alignas(16) float keeps[28];
  alignas(16) float scaled[28];
  for (int32_t n = 0; n < count; n += 4) {
    Float4 dist;
    std::memcpy(&dist, &dists[n], sizeof dist);
    const Float4 edge = Select(dist > hardEdge, inverseSoftness - dist * inverseSoftness, Float4{} + 1.0f);
    const Float4 fade = 1.0f - edge;
    const Float4 weight = 1.0f - fade * fade;
    const Float4 keep = 1.0f - weight;
    const Float4 s = dist * scalars.stripeScale;
    std::memcpy(&weights[n], &weight, sizeof weight);
    std::memcpy(&keeps[n], &keep, sizeof keep);
    std::memcpy(&scaled[n], &s, sizeof s);
  }
  float profiles[kCellCandidates];
  for (int32_t n = 0; n < count; ++n) profiles[n] = StripeProfile(scaled[n], triangleFlag, smoothingFlag);

  // The patches over one another, in order.
  Float4 current = {0.0f, 0.0f, 0.0f, 0.0f};
  for (int32_t n = 0; n < count; ++n) {
    Float4 level;
    std::memcpy(&level, cache.levels[reached[n]], sizeof level);
    Float4 bright = (profiles[n] * level) * scalars.doublureGain;
    bright = Select(bright > 1.0f, 2.0f - bright, bright);
    bright = Select(bright < 0.0f, -bright, bright);
    const Float4 merged = MergeLevels<Float4>(Merge, bright, current);
    current = merged * weights[n] + keeps[n] * current;
  }
  colour[0] = current[0];
  colour[1] = current[1];
  colour[2] = current[2];
}

using PatchPainter = void (*)(const TextureScalars&, const CellSortCache&, float, float, float*, int32_t, int32_t);

template <int32_t... Merges>
struct PainterRow {
  template <int32_t Shape>
  static constexpr std::array<PatchPainter, kMergeCount> For() {
    return {&PaintPatches<Shape, Merges>...};
  }
};

// One painter per shape and merge, so neither is chosen per candidate.
constexpr std::array<std::array<PatchPainter, kMergeCount>, kShapeCount> kPainters = {
    PainterRow<0, 1, 2, 3>::For<0>(), PainterRow<0, 1, 2, 3>::For<1>(), PainterRow<0, 1, 2, 3>::For<2>(),
    PainterRow<0, 1, 2, 3>::For<3>(), PainterRow<0, 1, 2, 3>::For<4>(), PainterRow<0, 1, 2, 3>::For<5>(),
    PainterRow<0, 1, 2, 3>::For<6>()};

}  // namespace

float MeasureCellShape(int32_t shapeIndex, float dx, float dy) { return MeasureShape<float>(shapeIndex, dx, dy); }

float ComputeStripeProfile(float s, int32_t triangleFlag, int32_t smoothingFlag) {
  return StripeProfile(s, triangleFlag, smoothingFlag);
}

float MergeCellLevel(int32_t mergeIndex, float b, float c) { return MergeLevels<float>(mergeIndex, b, c); }

void MarkCellSortCacheEmpty(CellSortCache* cache) { cache->valid = false; }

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

  // Everything but the measures depends only on the centre cell.
  const int32_t cx = TruncateToCell(wx);
  const int32_t cy = TruncateToCell(wy);
  if (!cache->valid || cache->cellX != cx || cache->cellY != cy) FillCellSortCache(tables, cx, cy, cache);

  const int32_t shape = shapeIndex >= 0 && shapeIndex < kShapeCount ? shapeIndex : 0;
  const int32_t merge = mergeIndex >= 0 && mergeIndex < kMergeCount ? mergeIndex : 0;
  kPainters[shape][merge](scalars, *cache, wx, wy, colour, triangleFlag, smoothingFlag);
}
