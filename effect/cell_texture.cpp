#include "effect/cell_texture.h"

#include <cstring>

#include "effect/cell_patches.h"
#include "effect/gradient_noise.h"

namespace {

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

// The feature point and levels of the cell (cellX, cellY) into entry k.
void FillCandidate(const TextureTables& tables, int32_t cellX, int32_t cellY, int32_t k, CellCandidates* cell) {
  const int32_t* permutation = tables.classicPermutation;
  const uint32_t ux = static_cast<uint32_t>(cellX);
  const uint32_t uy = static_cast<uint32_t>(cellY);
  const int32_t hx = LatticeIndex(31u * ux + 11u * uy + 742u);
  const int32_t hy = LatticeIndex(11u * ux + 31u * uy + 424u);
  cell->pointX[k] = static_cast<float>(tables.latticeBytes[hx] / 256.0) + static_cast<float>(cellX);
  cell->pointY[k] = static_cast<float>(tables.latticeBytes[hy] / 256.0) + static_cast<float>(cellY);
  const uint32_t base = static_cast<uint32_t>(permutation[ux & 255u]) + uy;
  for (int32_t j = 0; j < 3; ++j) {
    const int32_t hash = static_cast<int32_t>((base + 77u * static_cast<uint32_t>(j)) & 255u);
    cell->levels[k][j] = tables.cellLevels[permutation[hash]];
  }
}

// Makes (cx, cy) the cache's latest centre cell, in the other slot. A centre
// cell near the latest one shares most candidates: those are copied over,
// and only the others are computed.
void FillCellSortCache(const TextureTables& tables, int32_t cx, int32_t cy, CellSortCache* cache) {
  // An empty cache counts as far away.
  const int64_t dx = cache->valid ? int64_t{cx} - cache->cellX : 5;
  const int64_t dy = cache->valid ? int64_t{cy} - cache->cellY : 5;
  const bool near = dx > -5 && dx < 5 && dy > -5 && dy < 5;
  const CellCandidates& old = cache->slots[cache->latest];
  CellCandidates& cell = cache->slots[cache->latest ^ 1];
  for (int32_t k = 0; k < kCellCandidates; ++k) {
    const int32_t a = k / 5;
    const int32_t b = k % 5;
    const int64_t oldA = a + dx;
    const int64_t oldB = b + dy;
    if (near && oldA >= 0 && oldA < 5 && oldB >= 0 && oldB < 5) {
      const int64_t from = 5 * oldA + oldB;
      cell.pointX[k] = old.pointX[from];
      cell.pointY[k] = old.pointY[from];
      for (int32_t j = 0; j < 3; ++j) cell.levels[k][j] = old.levels[from][j];
    } else {
      FillCandidate(tables, cx - 2 + a, cy - 2 + b, k, &cell);
    }
  }
  cell.order = tables.candidateOrders[LatticeIndex(149u * static_cast<uint32_t>(cx) + static_cast<uint32_t>(cy))];
  cache->latest ^= 1;
  cache->cellX = cx;
  cache->cellY = cy;
  cache->valid = true;
}

int32_t WidestPaintLanes() {
#if defined(__x86_64__)
  // The processor is asked once; a module may load before the run-time
  // library has asked it.
  static const int32_t widest = (__builtin_cpu_init(), __builtin_cpu_supports("avx2")) ? 8 : 4;
  return widest;
#else
  return 4;
#endif
}

int32_t& ChosenPaintLanes() {
  static int32_t chosen = WidestPaintLanes();
  return chosen;
}

// Paints a pass of one group on four lanes, or of two groups on eight.
void PaintPass(const PatchPass& pass, int32_t shape, int32_t merge) {
#if defined(__x86_64__)
  if (pass.groups[1].count > 0) {
    PaintPatchesEightLanes(shape, merge, pass);
    return;
  }
#endif
  PatchPainters<Float4>::kByShape[shape][merge](pass);
}

}  // namespace

float MeasureCellShape(int32_t shapeIndex, float dx, float dy) { return MeasureShape<float>(shapeIndex, dx, dy); }

float ComputeStripeProfile(float s, int32_t triangleFlag, int32_t smoothingFlag) {
  return StripeProfile<float>(s, triangleFlag, smoothingFlag);
}

float MergeCellLevel(int32_t mergeIndex, float b, float c) { return MergeLevels<float>(mergeIndex, b, c); }

void MarkCellSortCacheEmpty(CellSortCache* cache) {
  cache->latest = 0;
  cache->valid = false;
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

void BuildCandidateOrders(TextureTables* tables) {
  if (std::memcmp(tables->orderedKeys, tables->latticeKeys, sizeof tables->orderedKeys) == 0) return;
  for (int32_t h = 0; h < kLatticeSize; ++h) {
    int32_t keys[kCellCandidates];
    int32_t order[kCellCandidates];
    for (int32_t k = 0; k < kCellCandidates; ++k) {
      // Candidate k = 5a + b is the cell (cx - 2 + a, cy - 2 + b).
      const int32_t offset = 149 * (k / 5 - 2) + (k % 5 - 2);
      keys[k] = tables->latticeKeys[LatticeIndex(static_cast<uint32_t>(h + offset))];
      order[k] = k;
    }
    SortKeysWithIndex(keys, order, 0, kCellCandidates - 1);
    for (int32_t i = 0; i < kCellCandidates; ++i) tables->candidateOrders[h][i] = static_cast<uint8_t>(order[i]);
  }
  std::memcpy(tables->orderedKeys, tables->latticeKeys, sizeof tables->orderedKeys);
}

void EvaluateCellTextureSpan(const TextureScalars& scalars, const TextureTables& tables, int32_t count, float* x,
                             float* y, float* const colour[3], int32_t mergeIndex, int32_t triangleFlag,
                             int32_t smoothingFlag, int32_t shapeIndex, CellSortCache* cache) {
  if (count < 1 || count > kTextureSpan) return;  // beyond the span's arrays
  // Domain warp by improved noise, four points at a time (a short last group
  // repeats its last point); the second noise moves u only.
  int32_t cellX[kTextureSpan], cellY[kTextureSpan];
  for (int32_t first = 0; first < count; first += 4) {
    float u[4], v[4], u70[4], g[4], h[4];
    for (int32_t l = 0; l < 4; ++l) {
      const int32_t n = first + l < count ? first + l : count - 1;
      u[l] = tables.latticeUnits[100] * 50.0f + x[n];
      v[l] = tables.latticeUnits[101] * 50.0f + y[n];
      u70[l] = u[l] + 70.0f;
    }
    ComputeImprovedNoise2DLanes(tables, u, v, g);
    ComputeImprovedNoise2DLanes(tables, u70, v, h);
    for (int32_t l = 0; l < 4 && first + l < count; ++l) {
      const int32_t n = first + l;
      x[n] = g[l] * scalars.warpAmount + x[n];
      y[n] = h[l] * scalars.warpAmount + y[n];
      cellX[n] = TruncateToCell(x[n]);
      cellY[n] = TruncateToCell(y[n]);
      for (int32_t c = 0; c < 3; ++c) colour[c][n] = 0.0f;
    }
  }

  // Everything but the measures depends only on the centre cell: the points
  // of a run in one centre cell go in groups of up to four, and with eight
  // lanes two groups, of one cell or of two, share a pass.
  const int32_t shape = shapeIndex >= 0 && shapeIndex < kShapeCount ? shapeIndex : 0;
  const int32_t merge = mergeIndex >= 0 && mergeIndex < kMergeCount ? mergeIndex : 0;
  const bool pairs = ChosenPaintLanes() == 8;
  PatchPass pass{&scalars, x, y, {colour[0], colour[1], colour[2]}, {}, triangleFlag, smoothingFlag};
  int32_t waiting = 0;  // groups in the pass so far
  for (int32_t first = 0; first < count;) {
    const int32_t cx = cellX[first];
    const int32_t cy = cellY[first];
    int32_t end = first + 1;
    while (end < count && cellX[end] == cx && cellY[end] == cy) ++end;
    if (!cache->valid || cache->cellX != cx || cache->cellY != cy) FillCellSortCache(tables, cx, cy, cache);
    while (first < end) {
      const int32_t size = end - first < 4 ? end - first : 4;
      pass.groups[waiting] = PatchGroup{&cache->slots[cache->latest], first, size};
      first += size;
      if (pairs && waiting == 0) {
        waiting = 1;
        continue;
      }
      PaintPass(pass, shape, merge);
      pass.groups[1].count = 0;
      waiting = 0;
    }
  }
  if (waiting == 1) PaintPass(pass, shape, merge);
}

void EvaluateCellTexture(const TextureScalars& scalars, const TextureTables& tables, float* point, float* colour,
                         int32_t mergeIndex, int32_t triangleFlag, int32_t smoothingFlag, int32_t shapeIndex,
                         CellSortCache* cache) {
  float channels[3][1];
  float* const pointers[3] = {channels[0], channels[1], channels[2]};
  EvaluateCellTextureSpan(scalars, tables, 1, &point[0], &point[1], pointers, mergeIndex, triangleFlag, smoothingFlag,
                          shapeIndex, cache);
  for (int32_t c = 0; c < 3; ++c) colour[c] = channels[c][0];
}

int32_t SelectCellPaintLanes(int32_t lanes) {
  ChosenPaintLanes() = lanes >= 8 && WidestPaintLanes() >= 8 ? 8 : 4;
  return ChosenPaintLanes();
}
