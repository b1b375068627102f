// Speed of the image levels on one thread, for a 4096 x 4096 Rgba8 image, in
// megapixels per second: the whole level pyramid rebuilt (counted in level-0
// pixels) and a resample to another size (counted in destination pixels).
// Each sits next to a plain loop over flat arrays: the same arithmetic (6 x 6
// weighted reduction; 5 x 5 polyphase read) and the textbook one (2 x 2 box;
// bilinear), to show what the tiling and the accessors cost.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "records/plugin_records.h"
#include "image/image_buffer.h"
#include "image/image_operations.h"
#include "image/mip_levels.h"
#include "image/resample_kernels.h"

namespace {

// Level 0 is kSide pixels square, so each rebuild reduces 4096 x 4096 = 16,777,216 source pixels
// into the levels below.
constexpr int32_t kSide = 4096;
constexpr int32_t kResampledSide = 3072;  // ratio 4 : 3, read from level 0 alone

// XOR-mixes x, y and (x + y) >> 3 with a different factor per channel and keeps the low 8 bits,
// e.g. x = 1, y = 0, c = 0 gives 1; PatternImage and MakeFlatPattern both use it, so the tiled and
// flat benchmarks start from identical level-0 pixels.
uint8_t PatternByte(int32_t x, int32_t y, int32_t c) {
  return static_cast<uint8_t>((x * (c + 1)) ^ (y * (3 - c)) ^ ((x + y) >> 3));
}

// Built once on the first call and kept until the program exits; every PatternImage and
// ResamplePolyphase5x5 read the same tables.
const ResampleKernelTables& KernelTables() {
  static const std::unique_ptr<ResampleKernelTables> tables = [] {
    auto t = std::make_unique<ResampleKernelTables>();
    BuildKernelTables(t.get());
    return t;
  }();
  return *tables;
}

// A kSide x kSide Rgba8 image outside any run (global-memory tiles, level jobs
// run in place) with the pattern in level 0 and its levels built.
struct PatternImage {
  ImageBuffer buffer{};
  // AttachImageBuffer takes the tables through a non-const pointer, hence the const_cast on the
  // shared tables.
  PatternImage(int32_t side, int32_t wrapMode) {
    AttachImageBuffer(&buffer, nullptr, const_cast<ResampleKernelTables*>(&KernelTables()));
    // On failure the constructor returns early with tiles left null, which Made reports so each
    // benchmark can skip.
    if (!CreateImageBufferNoBorder(&buffer, side, side, Rgba8, wrapMode)) return;
    // Fills only level 0's tiles, treating each tile's data as width x height packed 4-byte pixels
    // and offsetting by tile.x0 and tile.y0 so the pattern is laid out in image coordinates.
    for (int32_t i = buffer.firstTile[0]; i <= buffer.lastTile[0]; ++i) {
      const ImageTile& tile = buffer.tiles[i];
      uint8_t* p = static_cast<uint8_t*>(tile.data);
      for (int32_t y = 0; y < tile.height; ++y)
        for (int32_t x = 0; x < tile.width; ++x, p += 4)
          for (int32_t c = 0; c < 4; ++c) p[c] = PatternByte(tile.x0 + x, tile.y0 + y, c);
    }
    // The image starts as a complete pyramid, so RebuildLevels times repeat rebuilds of an already
    // valid image.
    RebuildAllMipLevels(&buffer);
  }
  ~PatternImage() { FreeImageBuffer(&buffer); }
  bool Made() const { return buffer.tiles != nullptr; }
};

// A plain interleaved RGBA8 level.
struct FlatLevel {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> bytes;
  const uint8_t* At(int32_t x, int32_t y) const { return &bytes[(size_t(y) * width + x) * 4]; }
};

FlatLevel MakeFlatPattern(int32_t side) {
  FlatLevel level{side, side, std::vector<uint8_t>(size_t(side) * side * 4)};
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < side; ++x)
      for (int32_t c = 0; c < 4; ++c) level.bytes[(size_t(y) * side + x) * 4 + c] = PatternByte(x, y, c);
  return level;
}

// Edge replication: an index below 0 becomes 0 and one above high becomes high, e.g. Clamp(-2,
// 4095) = 0 and Clamp(4097, 4095) = 4095.
int32_t Clamp(int32_t i, int32_t high) { return i < 0 ? 0 : (i > high ? high : i); }

// kIsRate divides the megapixel count by the elapsed seconds, so the counter reads as megapixels
// per second.
void ReportRate(benchmark::State& state, int64_t pixelsPerIteration) {
  state.counters["Mpx"] =
      benchmark::Counter(double(state.iterations()) * double(pixelsPerIteration) * 1e-6, benchmark::Counter::kIsRate);
}

// Builds the pyramid below `levels[0]` (whose sizes follow the level rule)
// with reduce(source, destination).
template <typename Reduce>
void BuildFlatPyramid(std::vector<FlatLevel>& levels, Reduce reduce) {
  // Level n reads level n - 1, so the levels must be reduced in this top-down order within each
  // pass.
  for (size_t n = 1; n < levels.size(); ++n) reduce(levels[n - 1], levels[n]);
}

// Allocates zeroed levels 1 to FindLastMipLevel at the sizes ComputeLevelSize gives, so the flat
// pyramid has the same level count and sizes as the tiled image; only level 0 holds the pattern.
std::vector<FlatLevel> FlatPyramid(int32_t side) {
  std::vector<FlatLevel> levels;
  levels.push_back(MakeFlatPattern(side));
  for (int32_t n = 1; n <= FindLastMipLevel(side, side); ++n) {
    int32_t w, h;
    ComputeLevelSize(side, side, n, false, &w, &h);
    levels.push_back(FlatLevel{w, h, std::vector<uint8_t>(size_t(w) * h * 4)});
  }
  return levels;
}

// Destination pixel (x, y) sums the 6 x 6 source window starting at (2x - 2, 2y - 2) with
// kReduceWeights and scales by 1 / kReduceWeightTotal; at x = 0 the columns -2 to 3 clamp to 0, 0,
// 0, 1, 2, 3.
void ReduceWeighted6x6(const FlatLevel& from, FlatLevel& to) {
  const float inverseTotal = float(1.0 / kReduceWeightTotal);
  for (int32_t y = 0; y < to.height; ++y) {
    for (int32_t x = 0; x < to.width; ++x) {
      int32_t sums[4] = {0, 0, 0, 0};
      for (int32_t j = 0; j < 6; ++j) {
        // The clamped source row depends only on j, so it is computed once outside the column
        // loop.
        const int32_t sy = Clamp(2 * y - 2 + j, from.height - 1);
        for (int32_t i = 0; i < 6; ++i) {
          const int32_t w = kReduceWeights[j][i];
          const uint8_t* p = from.At(Clamp(2 * x - 2 + i, from.width - 1), sy);
          for (int32_t c = 0; c < 4; ++c) sums[c] += w * p[c];
        }
      }
      uint8_t* out = &to.bytes[(size_t(y) * to.width + x) * 4];
      for (int32_t c = 0; c < 4; ++c) {
        // The float-to-byte conversion truncates, and sums past 255 are held at 255.
        const float v = float(sums[c]) * inverseTotal;
        out[c] = uint8_t(v < 255.0f ? v : 255.0f);
      }
    }
  }
}

// Averages each 2 x 2 block, adding 2 so halves round up, e.g. 1, 2, 2, 2 gives (7 + 2) >> 2 = 2;
// Clamp repeats the last row or column when the source side is odd.
void ReduceBox2x2(const FlatLevel& from, FlatLevel& to) {
  for (int32_t y = 0; y < to.height; ++y) {
    const int32_t y0 = Clamp(2 * y, from.height - 1), y1 = Clamp(2 * y + 1, from.height - 1);
    for (int32_t x = 0; x < to.width; ++x) {
      const int32_t x0 = Clamp(2 * x, from.width - 1), x1 = Clamp(2 * x + 1, from.width - 1);
      const uint8_t *a = from.At(x0, y0), *b = from.At(x1, y0), *c = from.At(x0, y1), *d = from.At(x1, y1);
      uint8_t* out = &to.bytes[(size_t(y) * to.width + x) * 4];
      for (int32_t k = 0; k < 4; ++k) out[k] = uint8_t((a[k] + b[k] + c[k] + d[k] + 2) >> 2);
    }
  }
}

void RebuildLevels(benchmark::State& state) {
  // The image and its first pyramid are built once outside the timed loop, so each iteration times
  // only the in-place rebuild.
  PatternImage image(kSide, WrapModeClamp);
  if (!image.Made()) return state.SkipWithError("no memory for the image");
  for (auto _ : state) {
    RebuildAllMipLevels(&image.buffer);
    // Touching the last tile of the last level keeps the compiler from discarding the rebuild.
    benchmark::DoNotOptimize(image.buffer.tiles[image.buffer.lastTile[image.buffer.lastLevel]].data);
  }
  ReportRate(state, int64_t(kSide) * kSide);
}
BENCHMARK(RebuildLevels)->Unit(benchmark::kMillisecond);

template <void (*Reduce)(const FlatLevel&, FlatLevel&)>
void FlatLevels(benchmark::State& state) {
  // The pyramid is allocated once, so the timed loop holds only the reductions.
  std::vector<FlatLevel> levels = FlatPyramid(kSide);
  for (auto _ : state) {
    BuildFlatPyramid(levels, Reduce);
    benchmark::DoNotOptimize(levels.back().bytes.data());
  }
  ReportRate(state, int64_t(kSide) * kSide);
}
BENCHMARK(FlatLevels<ReduceWeighted6x6>)->Name("FlatLevelsWeighted6x6")->Unit(benchmark::kMillisecond);
BENCHMARK(FlatLevels<ReduceBox2x2>)->Name("FlatLevelsBox2x2")->Unit(benchmark::kMillisecond);

// The destination keeps no levels, so only the resample itself is timed.
void ResampleToSize(benchmark::State& state) {
  PatternImage source(kSide, WrapModeClamp);
  // Both images are made before timing; the rate counts the 3072 x 3072 = 9,437,184 destination
  // pixels.
  PatternImage destination(kResampledSide, WrapModeNoLevels);
  if (!source.Made() || !destination.Made()) return state.SkipWithError("no memory for the images");
  // Both rects span the whole image; 4096 still fits in the int16_t fields.
  const Rect from{0, 0, int16_t(kSide), int16_t(kSide)};
  const Rect to{0, 0, int16_t(kResampledSide), int16_t(kResampledSide)};
  for (auto _ : state) {
    ResampleImageRect(&source.buffer, &destination.buffer, from, to, 0.5f);
    benchmark::DoNotOptimize(destination.buffer.tiles[0].data);
  }
  ReportRate(state, int64_t(kResampledSide) * kResampledSide);
}
BENCHMARK(ResampleToSize)->Unit(benchmark::kMillisecond);

// The public whole-image copy at half size: a read between two levels per
// pixel, then the destination's levels rebuilt.
void CopyToHalfSize(benchmark::State& state) {
  PatternImage source(kSide, WrapModeClamp);
  // The destination is 2048 pixels square, and the rate counts its 2048 x 2048 = 4,194,304 pixels.
  PatternImage destination(kSide / 2, WrapModeClamp);
  if (!source.Made() || !destination.Made()) return state.SkipWithError("no memory for the images");
  for (auto _ : state) {
    CopyImageBuffer(&source.buffer, &destination.buffer);
    benchmark::DoNotOptimize(destination.buffer.tiles[0].data);
  }
  ReportRate(state, int64_t(kSide / 2) * (kSide / 2));
}
BENCHMARK(CopyToHalfSize)->Unit(benchmark::kMillisecond);

// Source pixel coordinate of destination pixel i's centre, pixel k centred at k.
float SourceCoordinate(int32_t i, int32_t destinationSide, int32_t sourceSide) {
  // Maps the centre of destination pixel i to the matching fraction of the source side, then
  // subtracts 0.5; e.g. i = 0 with 3072 destination and 4096 source pixels gives 4096 / 6144 - 0.5
  // ≈ 0.167.
  return float(sourceSide) * (float(2 * i + 1) / (2.0f * float(destinationSide))) - 0.5f;
}

// Adds back 0.5 so floor gives the base tap and the remaining fraction times 128 gives a phase
// from 0 to 127; for y = 0 above, sy ≈ 0.667, so by = 0 and py = 85.
void ResamplePolyphase5x5(const FlatLevel& from, FlatLevel& to) {
  const int32_t* weights = KernelTables().weights11;
  for (int32_t y = 0; y < to.height; ++y) {
    const float sy = SourceCoordinate(y, to.height, from.height) + 0.5f;
    const int32_t by = int32_t(std::floor(sy)), py = int32_t((sy - std::floor(sy)) * 128.0f);
    for (int32_t x = 0; x < to.width; ++x) {
      const float sx = SourceCoordinate(x, to.width, from.width) + 0.5f;
      const int32_t bx = int32_t(std::floor(sx)), px = int32_t((sx - std::floor(sx)) * 128.0f);
      int64_t sums[4] = {0, 0, 0, 0};
      for (int32_t j = 0; j < 5; ++j) {
        // The table holds each tap's weights in a stride of kKernelPhases, indexed by phase.
        const int32_t wy = weights[j * kKernelPhases + py];
        const int32_t row = Clamp(by - 2 + j, from.height - 1);
        int32_t rowSums[4] = {0, 0, 0, 0};
        for (int32_t i = 0; i < 5; ++i) {
          const int32_t wx = weights[i * kKernelPhases + px];
          const uint8_t* p = from.At(Clamp(bx - 2 + i, from.width - 1), row);
          for (int32_t c = 0; c < 4; ++c) rowSums[c] += wx * p[c];
        }
        // The filter is separable: each row's horizontal sum is weighted vertically, and the
        // product is widened to int64 before it accumulates.
        for (int32_t c = 0; c < 4; ++c) sums[c] += int64_t(wy) * rowSums[c];
      }
      uint8_t* out = &to.bytes[(size_t(y) * to.width + x) * 4];
      for (int32_t c = 0; c < 4; ++c) {
        // Scales the double-weighted sum by 1 / 4194304, then clamps to 0 to 255.
        const int32_t v = int32_t(float(sums[c]) * (1.0f / 4194304.0f));
        out[c] = uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
      }
    }
  }
}

// The textbook reference: floor of the source coordinate, two clamped neighbours on each axis, a
// horizontal then a vertical lerp, with 0.5 added to round.
void ResampleBilinear(const FlatLevel& from, FlatLevel& to) {
  for (int32_t y = 0; y < to.height; ++y) {
    const float sy = SourceCoordinate(y, to.height, from.height);
    const int32_t y0 = int32_t(std::floor(sy));
    const float fy = sy - float(y0);
    const int32_t ya = Clamp(y0, from.height - 1), yb = Clamp(y0 + 1, from.height - 1);
    for (int32_t x = 0; x < to.width; ++x) {
      const float sx = SourceCoordinate(x, to.width, from.width);
      const int32_t x0 = int32_t(std::floor(sx));
      const float fx = sx - float(x0);
      const int32_t xa = Clamp(x0, from.width - 1), xb = Clamp(x0 + 1, from.width - 1);
      const uint8_t *a = from.At(xa, ya), *b = from.At(xb, ya), *c = from.At(xa, yb), *d = from.At(xb, yb);
      uint8_t* out = &to.bytes[(size_t(y) * to.width + x) * 4];
      for (int32_t k = 0; k < 4; ++k) {
        const float top = float(a[k]) + (float(b[k]) - float(a[k])) * fx;
        const float bottom = float(c[k]) + (float(d[k]) - float(c[k])) * fx;
        out[k] = uint8_t(top + (bottom - top) * fy + 0.5f);
      }
    }
  }
}

template <void (*Resample)(const FlatLevel&, FlatLevel&)>
void FlatResample(benchmark::State& state) {
  // The source and destination are allocated once, so only the resample is timed.
  const FlatLevel source = MakeFlatPattern(kSide);
  FlatLevel destination{kResampledSide, kResampledSide,
                        std::vector<uint8_t>(size_t(kResampledSide) * kResampledSide * 4)};
  for (auto _ : state) {
    Resample(source, destination);
    benchmark::DoNotOptimize(destination.bytes.data());
  }
  ReportRate(state, int64_t(kResampledSide) * kResampledSide);
}
BENCHMARK(FlatResample<ResamplePolyphase5x5>)->Name("FlatResamplePolyphase5x5")->Unit(benchmark::kMillisecond);
BENCHMARK(FlatResample<ResampleBilinear>)->Name("FlatResampleBilinear")->Unit(benchmark::kMillisecond);

}  // namespace
