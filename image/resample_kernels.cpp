/*
 * Builds 5-tap resampling kernel tables, either a blurred Lanczos-2 or a Gaussian, and uses them
 * for 5 x 5 filtered reads of an ImageBuffer level at a fractional position. For every sub-pixel
 * phase a table holds five weights in float, 11-bit and 15-bit fixed point, stored tap-major at t
 * * kKernelPhases + phase. A read splits each coordinate into a base pixel and a phase, then finds
 * the 25 source pixels by direct tile addressing or by per-axis clamping and wrapping. It weights
 * each row by the x phase and the row sums by the y phase. The buffer's kernelTables must be built
 * before sampling; without them every read returns zeros.
 */
#include "image/resample_kernels.h"

#include <cmath>

#include "image/image_buffer.h"
#include "image/tile_addressing.h"

namespace {

const double kKernelPi = 3.141592653;

// Lanczos window with a = 2: sinc(x) times sinc(x / 2), zero outside (-2, 2) and 1 at 0, which
// avoids dividing by zero.
double Lanczos2(double x) {
  if (x <= -2.0 || x >= 2.0) return 0.0;
  if (x == 0.0) return 1.0;
  const double px = kKernelPi * x;
  const double half = px / 2.0;
  return std::sin(px) / px * (std::sin(half) / half);
}

// Stores one phase from its float weights w[0..3] (tap 4 is the remainder) into all
// four arrays; the fixed-point taps 4 also take the remainder so each phase sums exactly.
void StorePhase(ResampleKernelTables* tables, int p, const float w[5]) {
  int32_t i[5], k[5];
  for (int t = 0; t < 4; ++t) {
    // Truncates toward zero; tap 4 then takes the remainder so the integer weights sum to exactly
    // 2048 and 32768.
    i[t] = int32_t(w[t] * 2048.0f);
    k[t] = int32_t(w[t] * 32768.0f);
  }
  i[4] = 2048 - (i[0] + i[1] + i[2] + i[3]);
  k[4] = 32768 - (k[0] + k[1] + k[2] + k[3]);
  for (int t = 0; t < 5; ++t) {
    // Tap-major layout: tap t of every phase is contiguous, which is how TapWeight indexes it.
    const int e = t * kKernelPhases + p;
    tables->floatWeights[e] = w[t];
    tables->floatWeightsCopy[e] = w[t];
    tables->weights11[e] = i[t];
    tables->weights15[e] = k[t];
  }
}

}  // namespace

void BuildLanczosKernelTables(ResampleKernelTables* tables) {
  if (!tables) return;
  for (int p = 0; p < kKernelPhases; ++p) {
    // Tap t sits at p / 128 - 2 + t, so p = 64 puts the five taps at -1.5, -0.5, 0.5, 1.5 and 2.5.
    const float base = float(p / 128.0 - 2.0);
    float s[5] = {0, 0, 0, 0, 0};
    // Averaging over 20 sub-positions softens the kernel.
    for (int j = 0; j < 20; ++j) {
      // Offsets j / 21 for j = 0..19 cover 0 to 19/21 of a pixel, so the sum is a box average of
      // the kernel over just under one pixel.
      const float a = float(double(base) - j / 21.0);
      for (int t = 0; t < 5; ++t) s[t] = float(double(s[t]) + Lanczos2(double(a) + t));
    }
    float sum = s[1] + s[0];
    sum = sum + s[2];
    sum = sum + s[3];
    sum = sum + s[4];
    // Normalising by the five-tap sum makes the phase's weights total 1.
    const float n = float(1.0 / double(sum));
    float w[5];
    for (int t = 0; t < 4; ++t) w[t] = n * s[t];
    float partial = w[1] + w[0];
    partial = partial + w[2];
    partial = partial + w[3];
    // Tap 4 absorbs the float rounding so the stored weights sum to 1.
    w[4] = 1.0f - partial;
    StorePhase(tables, p, w);
  }
}

void BuildGaussianKernelTables(ResampleKernelTables* tables) {
  if (!tables) return;
  const float floor16 = 1.0f / 65536.0f;
  for (int p = 0; p < kKernelPhases; ++p) {
    // Tap t sits half a pixel lower than its Lanczos counterpart: for p = 0, tap t is at t - 2.5.
    const float c = float(p / 128.0 - 2.0) - 0.5f;
    float g[5];
    float sum = 0.0f;
    for (int t = 0; t < 5; ++t) {
      float x = c + float(t);
      if (x < -2.0f) x = -2.0f;
      if (x > 2.0f) x = 2.0f;
      // At the clamp |x| = 2 the term is 2^-16 - 2^-16 = 0, so taps beyond two pixels from the
      // centre get no weight.
      g[t] = std::pow(2.0f, -4.0f * x * x) - floor16;
      sum = sum + g[t];
    }
    const float n = float(1.0 / double(sum));
    float w[5];
    for (int t = 0; t < 4; ++t) w[t] = n * g[t];
    float partial = w[0] + w[1];
    partial = partial + w[2];
    partial = partial + w[3];
    w[4] = 1.0f - partial;
    StorePhase(tables, p, w);
  }
}

void BuildKernelTables(ResampleKernelTables* tables) { BuildLanczosKernelTables(tables); }

// Any kind other than 0 or 1 leaves the tables as they were.
void SelectKernelTables(ResampleKernelTables* tables, int32_t kind) {
  if (kind == 0)
    BuildLanczosKernelTables(tables);
  else if (kind == 1)
    BuildGaussianKernelTables(tables);
}

namespace {

// The 5 x 5 block of one filtered read: phases and where its pixels are.
struct FilterTaps {
  int32_t phaseX, phaseY;
  bool oneTile;
  const uint8_t* origin;  // oneTile: pixel (xi - 2, yi - 2)
  int64_t rowBytes;       // oneTile: tile row stride in bytes
  // When oneTile is false, the level's column and row indices of the five block columns and rows.
  int32_t columns[5];
  int32_t rows[5];
};

// Integer pixel base and phase of one axis. X is finite and bounded, so floor is safe;
// the phase is clamped so that rounding at the top of a pixel never indexes past 127.
void SplitCoordinate(float coordinate, int32_t* base, int32_t* phase) {
  // Adding 0.5 before flooring: x = 10.25 gives 10.75, so base 10 and phase 96. The block covers
  // columns 8 to 12.
  float shifted = float(double(coordinate) + 0.5);
  const float limit = 16777216.0f;  // beyond 2^24 floats carry no fraction
  if (shifted < -limit) shifted = -limit;
  if (shifted > limit) shifted = limit;
  const float whole = std::floor(shifted);
  int32_t p = int32_t((shifted - whole) * 128.0f);
  if (p < 0) p = 0;
  if (p > kKernelPhases - 1) p = kKernelPhases - 1;
  *base = int32_t(whole);
  *phase = p;
}

// Makes the remainder non-negative: -1 with extent 8 gives 7.
int32_t WrapIndex(int32_t i, int32_t extent) {
  const int32_t m = i % extent;
  return m < 0 ? m + extent : m;
}

void FillAxis(int32_t base, int32_t maxIndex, bool wrap, int32_t out[5]) {
  const int32_t extent = maxIndex + 1;
  // The base is wrapped into range first so each block index needs at most one extent of
  // correction; the final clamp covers levels narrower than the block.
  if (wrap) base = WrapIndex(base, extent);
  // For example, base 0 with maxIndex 7 gives 6, 7, 0, 1, 2 when wrapping and 0, 0, 0, 1, 2 when
  // clamping.
  for (int k = 0; k < 5; ++k) {
    int32_t i = base - 2 + k;
    if (wrap) {
      if (i < 0)
        i += extent;
      else if (i > maxIndex)
        i -= extent;
    }
    if (i < 0) i = 0;
    if (i > maxIndex) i = maxIndex;
    out[k] = i;
  }
}

// False when the read cannot be made (no table, no tiles, no such level, NaN):
// the caller then returns zeros.
bool PrepareFilterTaps(const ImageBuffer* buffer, int32_t level, float x, float y, int32_t pixelType,
                       FilterTaps* taps) {
  if (!LevelIsReadable(buffer, level) || buffer->pixelType != pixelType || !buffer->kernelTables) return false;
  if (std::isnan(x) || std::isnan(y)) return false;
  int32_t xi, yi;
  SplitCoordinate(x, &xi, &taps->phaseX);
  SplitCoordinate(y, &yi, &taps->phaseY);
  const int32_t maxX = buffer->maxX[level], maxY = buffer->maxY[level];
  const bool inside = xi >= 2 && xi <= maxX - 2 && yi >= 2 && yi <= maxY - 2;
  // The block must also not cross a tile edge: the start's offset within its tile must leave room
  // for five pixels.
  taps->oneTile = inside && ((xi - 2) & kTileMask) <= kTileSize - 5 && ((yi - 2) & kTileMask) <= kTileSize - 5;
  if (taps->oneTile) {
    const ImageTile& tile = TileOfPixel(buffer, level, xi - 2, yi - 2);
    taps->rowBytes = int64_t(tile.width) * buffer->bytesPerPixel;
    taps->origin = PixelInTile(tile, xi - 2, yi - 2, buffer->bytesPerPixel);
    return true;
  }
  // Wrapping applies only when the block is outside the level. WrapModeX wraps columns only; rows
  // wrap only when columns also do.
  const bool wrapX = !inside && buffer->wrapMode != WrapModeClamp;
  const bool wrapY = wrapX && buffer->wrapMode != WrapModeX;
  FillAxis(xi, maxX, wrapX, taps->columns);
  FillAxis(yi, maxY, wrapY, taps->rows);
  return true;
}

const uint8_t* TapPixel(const ImageBuffer* buffer, int32_t level, const FilterTaps& taps, int row, int column) {
  // Inside one tile the taps are plain strides from origin, with no per-tap tile lookup.
  if (taps.oneTile) return taps.origin + row * taps.rowBytes + column * buffer->bytesPerPixel;
  return PixelAt(buffer, level, taps.columns[column], taps.rows[row]);
}

// Weight of block column (or row) k: column xi - 2 + k takes tap 4 - k.
inline int32_t TapWeight(const int32_t* weights, int32_t phase, int k) {
  // Tap order runs opposite to block order, so column 0 (xi - 2) uses tap 4.
  return weights[(4 - k) * kKernelPhases + phase];
}

template <int Channels, typename Read>
void SumInteger11(const ImageBuffer* buffer, int32_t level, const FilterTaps& taps, Read read, int64_t sums[Channels]) {
  const int32_t* weights = buffer->kernelTables->weights11;
  for (int c = 0; c < Channels; ++c) sums[c] = 0;
  for (int row = 0; row < 5; ++row) {
    int64_t rowSum[Channels] = {};
    for (int column = 0; column < 5; ++column) {
      int32_t v[Channels];
      read(TapPixel(buffer, level, taps, row, column), v);
      const int32_t w = TapWeight(weights, taps.phaseX, column);
      for (int c = 0; c < Channels; ++c) rowSum[c] += int64_t(w) * v[c];
    }
    const int32_t w = TapWeight(weights, taps.phaseY, row);
    for (int c = 0; c < Channels; ++c) sums[c] += w * rowSum[c];
  }
}

}  // namespace

float SampleFilteredGrey8(const ImageBuffer* buffer, int32_t level, float x, float y) {
  FilterTaps taps;
  if (!PrepareFilterTaps(buffer, level, x, y, Grey8, &taps)) return 0.0f;
  int64_t sum[1];
  SumInteger11<1>(
      buffer, level, taps, [](const uint8_t* p, int32_t v[1]) { v[0] = p[0]; }, sum);
  // A uniform 255 region sums to 255 * 2^22 and returns 255, so results stay in stored 0..255
  // units, not 0..1.
  return float(sum[0]) * (1.0f / 4194304.0f);
}

void SampleFilteredRgba8(const ImageBuffer* buffer, int32_t level, float x, float y, float* r, float* g, float* b,
                         float* a) {
  *r = *g = *b = *a = 0.0f;
  FilterTaps taps;
  if (!PrepareFilterTaps(buffer, level, x, y, Rgba8, &taps)) return;
  int64_t sums[4];
  SumInteger11<4>(
      buffer, level, taps,
      [](const uint8_t* p, int32_t v[4]) {
        // Same channel order as UnpackRgba8: red in the top byte, alpha in the low byte.
        const PackedRgba8 word = *reinterpret_cast<const PackedRgba8*>(p);
        v[0] = int32_t(word >> 24);
        v[1] = int32_t((word >> 16) & 255);
        v[2] = int32_t((word >> 8) & 255);
        v[3] = int32_t(word & 255);
      },
      sums);
  const float scale = 1.0f / 4194304.0f;
  *r = float(sums[0]) * scale;
  *g = float(sums[1]) * scale;
  *b = float(sums[2]) * scale;
  *a = float(sums[3]) * scale;
}

void SampleFilteredRgba16(const ImageBuffer* buffer, int32_t level, float x, float y, float* r, float* g, float* b,
                          float* a) {
  *r = *g = *b = *a = 0.0f;
  FilterTaps taps;
  if (!PrepareFilterTaps(buffer, level, x, y, Rgba16, &taps)) return;
  // 64-bit sums: stored values may reach 65535 and the weights' absolute sums
  // exceed 32768, so 32-bit row sums could overflow.
  const int32_t* weights = buffer->kernelTables->weights15;
  int64_t sums[4] = {};
  for (int row = 0; row < 5; ++row) {
    int64_t rowSum[4] = {};
    for (int column = 0; column < 5; ++column) {
      const uint16_t* p = reinterpret_cast<const uint16_t*>(TapPixel(buffer, level, taps, row, column));
      const int64_t w = TapWeight(weights, taps.phaseX, column);
      for (int c = 0; c < 4; ++c) rowSum[c] += w * p[c];
    }
    const int64_t w = TapWeight(weights, taps.phaseY, row);
    // Dividing each row sum by 32768 returns it to stored units before the y weights; a uniform
    // 65535 region thus ends at 65535 after the final 1/32768.
    for (int c = 0; c < 4; ++c) sums[c] += w * (rowSum[c] / 32768);
  }
  const float scale = 1.0f / 32768.0f;
  *r = float(sums[0]) * scale;
  *g = float(sums[1]) * scale;
  *b = float(sums[2]) * scale;
  *a = float(sums[3]) * scale;
}

void SampleFilteredRgbaFloat(const ImageBuffer* buffer, int32_t level, float x, float y, float* r, float* g, float* b,
                             float* a) {
  *r = *g = *b = *a = 0.0f;
  FilterTaps taps;
  if (!PrepareFilterTaps(buffer, level, x, y, RgbaFloat, &taps)) return;
  // Float weights sum to 1, so results stay in the stored float units.
  const float* weights = buffer->kernelTables->floatWeightsCopy;
  float sums[4] = {0, 0, 0, 0};
  for (int row = 0; row < 5; ++row) {
    float rowSum[4] = {0, 0, 0, 0};
    for (int column = 0; column < 5; ++column) {
      const float* p = reinterpret_cast<const float*>(TapPixel(buffer, level, taps, row, column));
      const float w = weights[(4 - column) * kKernelPhases + taps.phaseX];
      for (int c = 0; c < 4; ++c) rowSum[c] = rowSum[c] + w * p[c];
    }
    const float w = weights[(4 - row) * kKernelPhases + taps.phaseY];
    for (int c = 0; c < 4; ++c) sums[c] = sums[c] + w * rowSum[c];
  }
  *r = sums[0];
  *g = sums[1];
  *b = sums[2];
  *a = sums[3];
}

void SampleFiltered(const ImageBuffer* buffer, int32_t level, float x, float y, float* r, float* g, float* b,
                    float* a) {
  // Grey8 buffers are not dispatched here and yield zeros, as do null buffers and other types;
  // SampleFilteredGrey8 serves Grey8.
  const int32_t type = buffer ? buffer->pixelType : -1;
  if (type == Rgba8)
    SampleFilteredRgba8(buffer, level, x, y, r, g, b, a);
  else if (type == RgbaFloat)
    SampleFilteredRgbaFloat(buffer, level, x, y, r, g, b, a);
  else if (type == Rgba16)
    SampleFilteredRgba16(buffer, level, x, y, r, g, b, a);
  else
    *r = *g = *b = *a = 0.0f;
}
