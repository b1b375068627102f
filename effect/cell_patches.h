// The painting of a centre cell's patches over several points at once, one
// point per lane of a vector, written once for every lane width. Each lane
// does exactly the single (and where a step says so, double) precision
// operations of one point, so every width gives the same bytes.
//
// Everything here has internal linkage: the file is compiled once for the
// baseline processor and once more for AVX2, and the AVX2 copies must never
// stand in for the baseline ones. The helpers that take vectors are always
// inlined, so no vector crosses a call (which would differ between the 64-bit
// and the 32-bit calling conventions).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif
#if defined(__AVX2__)
#include <immintrin.h>
#endif

#include "effect/cell_texture.h"

#pragma GCC diagnostic ignored "-Wpsabi"

// Up to four points of a span, from `first` on, that share a centre cell.
struct PatchGroup {
  const CellCandidates* cell;
  int32_t first;
  int32_t count;  // 0..4
};

// What one pass of the painter reads and writes: the points of its groups in
// the span's x, y and colour[c]; lanes 0..3 take the first group, lanes 4..7
// (where there are eight) the second.
struct PatchPass {
  const TextureScalars* scalars;
  const float* x;
  const float* y;
  float* colour[3];
  PatchGroup groups[2];
  int32_t triangleFlag, smoothingFlag;
};

using PatchPainter = void (*)(const PatchPass&);

namespace {

constexpr int32_t kShapeCount = 7;
constexpr int32_t kMergeCount = 4;

typedef float Float4 __attribute__((vector_size(16)));
typedef int32_t Int4 __attribute__((vector_size(16)));
typedef double Double4 __attribute__((vector_size(32)));

// Branch-free choice and magnitude, alike for one value and for every width.
inline float Select(bool m, float a, float b) { return m ? a : b; }
template <typename M, typename V>
[[gnu::always_inline]] inline V Select(M m, V a, V b) {
  return m ? a : b;
}
inline float Abs(float v) { return std::fabs(v); }
template <typename V>
[[gnu::always_inline]] inline V Abs(V v) {
  using M = decltype(v < v);
  return reinterpret_cast<V>(reinterpret_cast<M>(v) & 0x7FFFFFFF);
}

// Single to double and back, alike for one value and for every width.
inline double Widen(float v) { return v; }
[[gnu::always_inline]] inline Double4 Widen(Float4 v) { return __builtin_convertvector(v, Double4); }
inline float Narrow(double v) { return static_cast<float>(v); }
[[gnu::always_inline]] inline Float4 Narrow(Double4 v) { return __builtin_convertvector(v, Float4); }

// Bit l set when lane l is marked.
[[gnu::always_inline]] inline int32_t LaneBits(Int4 m) {
#if defined(__SSE__)
  return _mm_movemask_ps(reinterpret_cast<__m128>(m));
#else
  return (m[0] & 1) | (m[1] & 2) | (m[2] & 4) | (m[3] & 8);
#endif
}
// Four lanes hold one value, or eight lanes two: a for lanes 0..3, b for 4..7.
[[gnu::always_inline]] inline Float4 FromGroups(Float4, float a, float) { return Float4{} + a; }
[[gnu::always_inline]] inline Float4 SquareRoot(Float4 v) {
#if defined(__SSE__)
  return _mm_sqrt_ps(v);
#else
  for (int l = 0; l < 4; ++l) v[l] = std::sqrt(v[l]);
  return v;
#endif
}

#if defined(__AVX2__)
typedef float Float8 __attribute__((vector_size(32)));
typedef int32_t Int8 __attribute__((vector_size(32)));
typedef double Double8 __attribute__((vector_size(64)));

[[gnu::always_inline]] inline Double8 Widen(Float8 v) { return __builtin_convertvector(v, Double8); }
[[gnu::always_inline]] inline Float8 Narrow(Double8 v) { return __builtin_convertvector(v, Float8); }
[[gnu::always_inline]] inline int32_t LaneBits(Int8 m) { return _mm256_movemask_ps(reinterpret_cast<__m256>(m)); }
[[gnu::always_inline]] inline Float8 FromGroups(Float8, float a, float b) { return Float8{a, a, a, a, b, b, b, b}; }
[[gnu::always_inline]] inline Float8 SquareRoot(Float8 v) { return _mm256_sqrt_ps(v); }
#endif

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

// sqrt(m) / R per lane: the square root in single, its reciprocal as
// InvSqrtF forms it, in double rounded to single. A quotient of two singles
// formed in double and rounded to single is the single quotient (double
// carries more than twice the digits), so the division runs in single.
// InvSqrtF(0) is infinite, so the centre is taken directly.
template <typename V>
[[gnu::always_inline]] inline V NormalisedDistance(V m, float inverseRadius) {
  const V inverse = 1.0f / SquareRoot(m);
  return Select(m == 0.0f, V{}, inverse * (m * inverseRadius));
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

// A candidate's value in every lane: from one cell, or from the cell of
// each group.
template <bool OneCell, typename V>
[[gnu::always_inline]] inline V Spread(float a, float b) {
  return OneCell ? V{} + a : FromGroups(V{}, a, b);
}

// The patches of the pass's points, one point per lane, for a fixed shape
// and merge. Each group of four lanes takes its own centre cell's
// candidates in that cell's order, skipping those none of its lanes reach;
// lanes beyond a group's count take part in nothing. When every group is in
// one cell, the lanes go through its candidates together.
template <typename V, int32_t Shape, int32_t Merge, bool OneCell>
[[gnu::always_inline]] inline void PaintPatchesOf(const PatchPass& pass) {
  using M = decltype(V{} < V{});
  constexpr int32_t kLanes = sizeof(V) / sizeof(float);
  constexpr int32_t kGroups = kLanes / 4;
  constexpr int32_t kLists = OneCell ? 1 : kGroups;
  float laneX[kLanes] = {}, laneY[kLanes] = {}, laneColour[3][kLanes] = {};
  int32_t laneActive[kLanes] = {}, laneFirstGroup[kLanes];
  for (int32_t l = 0; l < kLanes; ++l) {
    const PatchGroup& group = pass.groups[l / 4];
    laneFirstGroup[l] = l < 4 ? -1 : 0;
    if (l % 4 >= group.count) continue;
    const int32_t n = group.first + l % 4;
    laneX[l] = pass.x[n];
    laneY[l] = pass.y[n];
    for (int32_t c = 0; c < 3; ++c) laneColour[c][l] = pass.colour[c][n];
    laneActive[l] = -1;
  }
  V wx, wy;
  M active, firstGroup;
  std::memcpy(&wx, laneX, sizeof wx);
  std::memcpy(&wy, laneY, sizeof wy);
  std::memcpy(&active, laneActive, sizeof active);
  std::memcpy(&firstGroup, laneFirstGroup, sizeof firstGroup);
  const CellCandidates& cellA = *pass.groups[0].cell;
  const CellCandidates& cellB = *pass.groups[kGroups - 1].cell;
  const TextureScalars& scalars = *pass.scalars;
  const float radius = scalars.cellRadius;
  const float radiusSq = radius * radius;

  // Every lane's measure to its cell's candidate k.
  V measures[kCellCandidates];
  M reaches[kCellCandidates];
  for (int32_t k = 0; k < kCellCandidates; ++k) {
    const V dx = wx - Spread<OneCell, V>(cellA.pointX[k], cellB.pointX[k]);
    const V dy = wy - Spread<OneCell, V>(cellA.pointY[k], cellB.pointY[k]);
    measures[k] = MeasureShape<V>(Shape, dx, dy);
    reaches[k] = (measures[k] < radiusSq) & active;
  }
  // The reached candidates in cell order, of all lanes or of each group;
  // step n paints the n-th of each list.
  int32_t reached[kLists][kCellCandidates];
  int32_t counts[kLists] = {};
  for (int32_t g = 0; g < kLists; ++g) {
    const uint8_t* order = pass.groups[g].cell->order;
    const int32_t groupBits = OneCell ? -1 : 15 << (4 * g);
    for (int32_t i = 0; i < kCellCandidates; ++i) {
      const int32_t k = order[i];
      reached[g][counts[g]] = k;
      counts[g] += (LaneBits(reaches[k]) & groupBits) != 0 ? 1 : 0;
    }
  }
  const int32_t steps = counts[0] > counts[kLists - 1] ? counts[0] : counts[kLists - 1];

  // Each step's weight and profile: independent of one another, so they are
  // all formed before the dependent chains over the steps.
  const float inverseRadius = 1.0f / radius;
  const float softness = scalars.edgeSoftness;
  const float inverseSoftness = 1.0f / softness;
  const float hardEdge = 1.0f - softness;
  V weights[kCellCandidates];
  V keeps[kCellCandidates];
  V profiles[kCellCandidates];
  M paints[kCellCandidates];
  int32_t stepA[kCellCandidates], stepB[kCellCandidates];
  for (int32_t n = 0; n < steps; ++n) {
    // A list with fewer steps paints nothing in the rest.
    const bool inA = n < counts[0];
    const bool inB = n < counts[kLists - 1];
    stepA[n] = inA ? reached[0][n] : 0;
    stepB[n] = inB ? reached[kLists - 1][n] : 0;
    const M reachA = inA ? reaches[stepA[n]] : M{};
    const M reachB = inB ? reaches[stepB[n]] : M{};
    V measure = measures[stepA[n]];
    paints[n] = reachA;
    if (kLists > 1) {
      measure = Select(firstGroup, measure, measures[stepB[n]]);
      paints[n] = Select(firstGroup, reachA, reachB);
    }
    const V dist = NormalisedDistance<V>(measure, inverseRadius);
    // The patch is opaque inside (1 - E) R and fades to nothing at R.
    const V edge = Select(dist > hardEdge, inverseSoftness - dist * inverseSoftness, V{} + 1.0f);
    const V fade = 1.0f - edge;
    weights[n] = 1.0f - fade * fade;
    keeps[n] = 1.0f - weights[n];
    profiles[n] = StripeProfile<V>(dist * scalars.stripeScale, pass.triangleFlag, pass.smoothingFlag);
  }

  // The three channels are independent chains over the steps, in order.
  V current[3];
  for (int32_t c = 0; c < 3; ++c) std::memcpy(&current[c], laneColour[c], sizeof current[c]);
  for (int32_t n = 0; n < steps; ++n) {
    // Side by side, the three chains hide one another's latency.
#pragma GCC unroll 3
    for (int32_t c = 0; c < 3; ++c) {
      const V level = Spread<OneCell, V>(cellA.levels[stepA[n]][c], cellB.levels[stepB[n]][c]);
      V bright = (profiles[n] * level) * scalars.doublureGain;
      bright = Select(bright > 1.0f, 2.0f - bright, bright);
      bright = Select(bright < 0.0f, -bright, bright);
      const V merged = MergeLevels<V>(Merge, bright, current[c]);
      current[c] = Select(paints[n], merged * weights[n] + keeps[n] * current[c], current[c]);
    }
  }
  for (int32_t c = 0; c < 3; ++c) {
    std::memcpy(laneColour[c], &current[c], sizeof current[c]);
    for (int32_t l = 0; l < kLanes; ++l) {
      const PatchGroup& group = pass.groups[l / 4];
      if (l % 4 < group.count) pass.colour[c][group.first + l % 4] = laneColour[c][l];
    }
  }
}

template <typename V, int32_t Shape, int32_t Merge>
void PaintPatches(const PatchPass& pass) {
  if constexpr (sizeof(V) == 4 * sizeof(float)) {
    PaintPatchesOf<V, Shape, Merge, true>(pass);
  } else if (pass.groups[0].cell == pass.groups[1].cell) {
    PaintPatchesOf<V, Shape, Merge, true>(pass);
  } else {
    PaintPatchesOf<V, Shape, Merge, false>(pass);
  }
}

// One painter per shape and merge, so neither is chosen per candidate.
template <typename V, int32_t Shape, int32_t... Merges>
constexpr PatchPainter kPainterRow[kMergeCount] = {&PaintPatches<V, Shape, Merges>...};

template <typename V>
struct PatchPainters {
  static constexpr const PatchPainter* kByShape[kShapeCount] = {
      kPainterRow<V, 0, 0, 1, 2, 3>, kPainterRow<V, 1, 0, 1, 2, 3>, kPainterRow<V, 2, 0, 1, 2, 3>,
      kPainterRow<V, 3, 0, 1, 2, 3>, kPainterRow<V, 4, 0, 1, 2, 3>, kPainterRow<V, 5, 0, 1, 2, 3>,
      kPainterRow<V, 6, 0, 1, 2, 3>};
};

}  // namespace

// The eight-lane painters, built for AVX2 (x86_64 only): shape 0..6, merge 0..3.
void PaintPatchesEightLanes(int32_t shapeIndex, int32_t mergeIndex, const PatchPass& pass);
