#include "effect/cell_texture.h"

#include <array>
#include <cmath>
#include <cstring>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "effect/gradient_noise.h"

// Four points of a row run side by side in the lanes of one vector: each lane
// does exactly the single (and where a step says so, double) precision
// operations of the rule, so the bytes do not change. The helpers that take
// vectors are always inlined, so no vector crosses a call (which would differ
// between the 64-bit and the 32-bit calling conventions).
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

typedef float Float4 __attribute__((vector_size(16)));
typedef int32_t Int4 __attribute__((vector_size(16)));
typedef double Double4 __attribute__((vector_size(32)));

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

void ExchangeEntries(int32_t* keys, int32_t* companion, int32_t a, int32_t b) {
  const int32_t key = keys[a];
  keys[a] = keys[b];
  keys[b] = key;
  const int32_t other = companion[a];
  companion[a] = companion[b];
  companion[b] = other;
}

// Branch-free choice and magnitude, alike for one value and for four lanes.
inline float Select(bool m, float a, float b) { return m ? a : b; }
[[gnu::always_inline]] inline Float4 Select(Int4 m, Float4 a, Float4 b) { return m ? a : b; }
inline float Abs(float v) { return std::fabs(v); }
[[gnu::always_inline]] inline Float4 Abs(Float4 v) {
  return reinterpret_cast<Float4>(reinterpret_cast<Int4>(v) & 0x7FFFFFFF);
}
[[gnu::always_inline]] inline bool AnyLane(Int4 m) {
#if defined(__SSE__)
  return _mm_movemask_ps(reinterpret_cast<__m128>(m)) != 0;
#else
  return (m[0] | m[1] | m[2] | m[3]) != 0;
#endif
}
// Single to double and back, alike for one value and for four lanes.
inline double Widen(float v) { return v; }
[[gnu::always_inline]] inline Double4 Widen(Float4 v) { return __builtin_convertvector(v, Double4); }
inline float Narrow(double v) { return static_cast<float>(v); }
[[gnu::always_inline]] inline Float4 Narrow(Double4 v) { return __builtin_convertvector(v, Float4); }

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
      keys[k] =
          tables.latticeKeys[LatticeIndex(149u * static_cast<uint32_t>(cellX[k]) + static_cast<uint32_t>(cellY[k]))];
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
  }
  cache->cellX = cx;
  cache->cellY = cy;
  cache->valid = true;
}

// sqrt(m) / R per lane: the square root in single, its reciprocal in double
// rounded to single, as InvSqrtF. InvSqrtF(0) is infinite, so the centre is
// taken directly.
[[gnu::always_inline]] inline Float4 NormalisedDistance(Float4 m, float inverseRadius) {
  Float4 root;
#if defined(__SSE__)
  root = _mm_sqrt_ps(m);
#else
  for (int l = 0; l < 4; ++l) root[l] = std::sqrt(m[l]);
#endif
  const Float4 inverse = Narrow(1.0 / Widen(root));
  return Select(m == 0.0f, Float4{}, inverse * (m * inverseRadius));
}

// 1 - (3 - 2t) t^2, with t^2 in single and the rest in double.
template <typename V>
[[gnu::always_inline]] inline V SmoothStepDown(V t) {
  const V t2 = t * t;
  return Narrow(1.0 - (3.0 - 2.0 * Widen(t)) * Widen(t2));
}

template <typename V>
[[gnu::always_inline]] inline V StripeProfile(V s, int32_t triangleFlag, int32_t smoothingFlag) {
  V p;
  if (triangleFlag) {
    p = Select(s < 0.333333f, 1.0f - 3.0f * s, Select(s < 0.6666667f, 3.0f * s - 1.0f, 3.0f - 3.0f * s));
  } else {
    p = SmoothStepDown(s);
  }
  if (smoothingFlag) p = SmoothStepDown(p);
  return p;
}

// The patches of four points that share the centre cell, one point per lane,
// for a fixed shape and merge. Lanes not marked in `lanes` (-1 marks) keep
// their colour.
template <int32_t Shape, int32_t Merge>
void PaintPatches(const TextureScalars& scalars, const CellSortCache& cache, const float* pointX, const float* pointY,
                  const int32_t* lanes, float (*colour)[4], int32_t triangleFlag, int32_t smoothingFlag) {
  Int4 active;
  std::memcpy(&active, lanes, sizeof active);
  Float4 wx, wy;
  std::memcpy(&wx, pointX, sizeof wx);
  std::memcpy(&wy, pointY, sizeof wy);
  const float radius = scalars.cellRadius;
  const float radiusSq = radius * radius;

  // The candidates some lane reaches, in patch order; which ones depends on
  // the points.
  Float4 measures[kCellCandidates];
  Int4 reaches[kCellCandidates];
  int32_t reached[kCellCandidates];
  int32_t count = 0;
  for (int32_t i = 0; i < kCellCandidates; ++i) {
    measures[i] = MeasureShape<Float4>(Shape, wx - cache.pointX[i], wy - cache.pointY[i]);
    reaches[i] = (measures[i] < radiusSq) & active;
    reached[count] = i;
    count += AnyLane(reaches[i]) ? 1 : 0;
  }

  // Each patch's weight and profile: independent of one another, so they are
  // all formed before the dependent chains over the patches.
  const float inverseRadius = 1.0f / radius;
  const float softness = scalars.edgeSoftness;
  const float inverseSoftness = 1.0f / softness;
  const float hardEdge = 1.0f - softness;
  Float4 weights[kCellCandidates];
  Float4 keeps[kCellCandidates];
  Float4 profiles[kCellCandidates];
  for (int32_t n = 0; n < count; ++n) {
    const Float4 dist = NormalisedDistance(measures[reached[n]], inverseRadius);
    // The patch is opaque inside (1 - E) R and fades to nothing at R.
    const Float4 edge = Select(dist > hardEdge, inverseSoftness - dist * inverseSoftness, Float4{} + 1.0f);
    const Float4 fade = 1.0f - edge;
    weights[n] = 1.0f - fade * fade;
    keeps[n] = 1.0f - weights[n];
    profiles[n] = StripeProfile<Float4>(dist * scalars.stripeScale, triangleFlag, smoothingFlag);
  }

  // The three channels are independent chains over the patches, in order.
  Float4 current[3];
  for (int32_t c = 0; c < 3; ++c) std::memcpy(&current[c], colour[c], sizeof current[c]);
  for (int32_t n = 0; n < count; ++n) {
    const int32_t i = reached[n];
    for (int32_t c = 0; c < 3; ++c) {
      Float4 bright = (profiles[n] * cache.levels[i][c]) * scalars.doublureGain;
      bright = Select(bright > 1.0f, 2.0f - bright, bright);
      bright = Select(bright < 0.0f, -bright, bright);
      const Float4 merged = MergeLevels<Float4>(Merge, bright, current[c]);
      current[c] = Select(reaches[i], merged * weights[n] + keeps[n] * current[c], current[c]);
    }
  }
  for (int32_t c = 0; c < 3; ++c) std::memcpy(colour[c], &current[c], sizeof current[c]);
}

using PatchPainter = void (*)(const TextureScalars&, const CellSortCache&, const float*, const float*, const int32_t*,
                              float (*)[4], int32_t, int32_t);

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
  return StripeProfile<float>(s, triangleFlag, smoothingFlag);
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

void EvaluateCellTextures(const TextureScalars& scalars, const TextureTables& tables, float (*points)[4],
                          float (*colours)[4], int32_t mergeIndex, int32_t triangleFlag, int32_t smoothingFlag,
                          int32_t shapeIndex, CellSortCache* cache) {
  // Domain warp by improved noise; the second noise moves u only.
  float u[4], v[4], u70[4], g[4], h[4];
  for (int32_t l = 0; l < 4; ++l) {
    u[l] = tables.latticeUnits[100] * 50.0f + points[0][l];
    v[l] = tables.latticeUnits[101] * 50.0f + points[1][l];
    u70[l] = u[l] + 70.0f;
  }
  ComputeImprovedNoise2DLanes(tables, u, v, g);
  ComputeImprovedNoise2DLanes(tables, u70, v, h);
  int32_t cellX[4], cellY[4];
  for (int32_t l = 0; l < 4; ++l) {
    points[0][l] = g[l] * scalars.warpAmount + points[0][l];
    points[1][l] = h[l] * scalars.warpAmount + points[1][l];
    cellX[l] = TruncateToCell(points[0][l]);
    cellY[l] = TruncateToCell(points[1][l]);
    for (int32_t c = 0; c < 3; ++c) colours[c][l] = 0.0f;
  }

  // Everything but the measures depends only on the centre cell: the points
  // are painted together, one pass per distinct centre cell among them.
  const int32_t shape = shapeIndex >= 0 && shapeIndex < kShapeCount ? shapeIndex : 0;
  const int32_t merge = mergeIndex >= 0 && mergeIndex < kMergeCount ? mergeIndex : 0;
  bool pending[4] = {true, true, true, true};
  for (int32_t first = 0; first < 4; ++first) {
    if (!pending[first]) continue;
    const int32_t cx = cellX[first];
    const int32_t cy = cellY[first];
    int32_t active[4] = {};
    for (int32_t l = first; l < 4; ++l) {
      if (!pending[l] || cellX[l] != cx || cellY[l] != cy) continue;
      active[l] = -1;
      pending[l] = false;
    }
    if (!cache->valid || cache->cellX != cx || cache->cellY != cy) FillCellSortCache(tables, cx, cy, cache);
    kPainters[shape][merge](scalars, *cache, points[0], points[1], active, colours, triangleFlag, smoothingFlag);
  }
}

void EvaluateCellTexture(const TextureScalars& scalars, const TextureTables& tables, float* point, float* colour,
                         int32_t mergeIndex, int32_t triangleFlag, int32_t smoothingFlag, int32_t shapeIndex,
                         CellSortCache* cache) {
  float points[2][4];
  float colours[3][4];
  for (int32_t l = 0; l < 4; ++l) {
    points[0][l] = point[0];
    points[1][l] = point[1];
  }
  EvaluateCellTextures(scalars, tables, points, colours, mergeIndex, triangleFlag, smoothingFlag, shapeIndex, cache);
  point[0] = points[0][0];
  point[1] = points[1][0];
  for (int32_t c = 0; c < 3; ++c) colour[c] = colours[c][0];
}
