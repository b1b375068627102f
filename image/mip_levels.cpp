/*
 * Builds each smaller image level from the one above it. ReducePixel computes one pixel of level n
 * + 1 from a 6x6 weighted window of level n, or from a plain 2x2 sum for the signed three-channel
 * type. ReduceLevelBand runs ReducePixel over a band clamped to level n + 1. The rebuild,
 * propagate and reduce calls go through IssueLevelJob, which passes a rect and a job code to the
 * buffer's band-job queue or runs one job directly through RunImageBufferJob. Levels must be
 * rebuilt top down, and the rebuild and propagate calls record what they did in buffer->state.
 */
#include "image/mip_levels.h"

#include <cstring>

#include "image/tile_addressing.h"
#include "sdk/band_jobs.h"

// Weights of the 6x6 window around the 2x2 source block of each output pixel. Zero corners are
// skipped when summing, and sums are scaled by the inverse of kReduceWeightTotal.
const int32_t kReduceWeights[6][6] = {
    {0, 1, 4, 4, 1, 0},       {1, 16, 64, 64, 16, 1}, {4, 64, 256, 256, 64, 4},
    {4, 64, 256, 256, 64, 4}, {1, 16, 64, 64, 16, 1}, {0, 1, 4, 4, 1, 0},
};

namespace {

const float kInverseWeightTotal = float(1.0 / kReduceWeightTotal);

// Weighted window sum for integer layouts. load unpacks one source pixel's channels, so one loop
// serves Grey8, Grey16, Rgba8 and Rgba16.
template <int Channels, typename Load>
void SumBlockInteger(const ImageBuffer* buffer, int32_t n, const int32_t columns[6], const int32_t rows[6], Load load,
                     int32_t sums[Channels]) {
  for (int c = 0; c < Channels; ++c) sums[c] = 0;
  for (int j = 0; j < 6; ++j) {
    for (int i = 0; i < 6; ++i) {
      const int32_t w = kReduceWeights[j][i];
      if (w == 0) continue;
      int32_t v[Channels];
      load(PixelAt(buffer, n, columns[i], rows[j]), v);
      for (int c = 0; c < Channels; ++c) sums[c] += w * v[c];
    }
  }
}

// Float counterpart that copies Channels floats straight from each source pixel.
template <int Channels>
void SumBlockFloat(const ImageBuffer* buffer, int32_t n, const int32_t columns[6], const int32_t rows[6],
                   float sums[Channels]) {
  for (int c = 0; c < Channels; ++c) sums[c] = 0.0f;
  for (int j = 0; j < 6; ++j) {
    for (int i = 0; i < 6; ++i) {
      const int32_t w = kReduceWeights[j][i];
      if (w == 0) continue;
      float v[Channels];
      std::memcpy(v, PixelAt(buffer, n, columns[i], rows[j]), sizeof v);
      for (int c = 0; c < Channels; ++c) sums[c] = sums[c] + float(w) * v[c];
    }
  }
}

// Scales a weighted sum back to one pixel's range and truncates it, capped at cap: 255 for 8-bit
// layouts and 32768 for 16-bit ones.
int32_t ScaleCapped(int32_t sum, float cap) {
  const float value = float(sum) * kInverseWeightTotal;
  return int32_t(value < cap ? value : cap);
}

float LimitFloat(float value) {
  if (!(value >= 0.0f)) return 0.0f;  // also NaN
  return value > 65535.0f ? 65535.0f : value;
}

// Saturates to ±32767, so -32768 is never produced.
int32_t LimitSigned(int32_t value) { return value < -32767 ? -32767 : (value > 32767 ? 32767 : value); }

// Writes pixel (x, y) of level n + 1 from level n; maxX and maxY bound the source coordinates
// passed to ClampIndex.
void ReducePixel(ImageBuffer* buffer, int32_t n, int32_t x, int32_t y) {
  const int32_t maxX = buffer->maxX[n], maxY = buffer->maxY[n];
  uint8_t* out = PixelAt(buffer, n + 1, x, y);
  if (buffer->pixelType == Rgb16Signed) {
    // Signed three-channel pixels use a plain 2x2 sum: four values of 100 give 200 for the first
    // two components and 100 for the third.
    int32_t sums[3] = {0, 0, 0};
    for (int j = 0; j < 2; ++j) {
      for (int i = 0; i < 2; ++i) {
        int16_t v[3];
        std::memcpy(v, PixelAt(buffer, n, ClampIndex(2 * x + i, maxX), ClampIndex(2 * y + j, maxY)), 6);
        for (int c = 0; c < 3; ++c) sums[c] += v[c];
      }
    }
    // The first two components double at every level relative to the third.
    const int16_t result[3] = {int16_t(LimitSigned(sums[0] / 2)), int16_t(LimitSigned(sums[1] / 2)),
                               int16_t(LimitSigned(sums[2] / 4))};
    std::memcpy(out, result, 6);
    return;
  }
  int32_t columns[6], rows[6];
  // The window runs from 2x - 2 to 2x + 3, two pixels beyond each side of the 2x2 block, with each
  // index passed through ClampIndex; x = 0 asks for columns -2 to 3.
  for (int k = 0; k < 6; ++k) {
    columns[k] = ClampIndex(2 * x - 2 + k, maxX);
    rows[k] = ClampIndex(2 * y - 2 + k, maxY);
  }
  switch (buffer->pixelType) {
    case Grey8: {
      int32_t sum[1];
      SumBlockInteger<1>(
          buffer, n, columns, rows, [](const uint8_t* p, int32_t v[1]) { v[0] = p[0]; }, sum);
      *out = uint8_t(ScaleCapped(sum[0], 255.0f));
      break;
    }
    case Grey16: {
      int32_t sum[1];
      SumBlockInteger<1>(
          buffer, n, columns, rows,
          [](const uint8_t* p, int32_t v[1]) {
            uint16_t s;
            std::memcpy(&s, p, 2);
            v[0] = s;
          },
          sum);
      const uint16_t result = uint16_t(ScaleCapped(sum[0], 32768.0f));
      std::memcpy(out, &result, 2);
      break;
    }
    case Rgba8: {
      int32_t sums[4];
      SumBlockInteger<4>(
          buffer, n, columns, rows,
          [](const uint8_t* p, int32_t v[4]) {
            PackedRgba8 word;
            std::memcpy(&word, p, 4);
            // Channels sit high byte first in the word, and the result is packed back in the same
            // order.
            v[0] = int32_t(word >> 24);
            v[1] = int32_t((word >> 16) & 255);
            v[2] = int32_t((word >> 8) & 255);
            v[3] = int32_t(word & 255);
          },
          sums);
      const PackedRgba8 word = (uint32_t(ScaleCapped(sums[0], 255.0f)) << 24) |
                               (uint32_t(ScaleCapped(sums[1], 255.0f)) << 16) |
                               (uint32_t(ScaleCapped(sums[2], 255.0f)) << 8) | uint32_t(ScaleCapped(sums[3], 255.0f));
      std::memcpy(out, &word, 4);
      break;
    }
    case Rgba16: {
      int32_t sums[4];
      SumBlockInteger<4>(
          buffer, n, columns, rows,
          [](const uint8_t* p, int32_t v[4]) {
            uint16_t s[4];
            std::memcpy(s, p, 8);
            for (int c = 0; c < 4; ++c) v[c] = s[c];
          },
          sums);
      uint16_t result[4];
      for (int c = 0; c < 4; ++c) result[c] = uint16_t(ScaleCapped(sums[c], 32768.0f));
      std::memcpy(out, result, 8);
      break;
    }
    case RgbaFloat: {
      float sums[4];
      SumBlockFloat<4>(buffer, n, columns, rows, sums);
      for (int c = 0; c < 4; ++c) sums[c] = LimitFloat(sums[c] * kInverseWeightTotal);
      std::memcpy(out, sums, 16);
      break;
    }
    case GreyFloat: {
      float sum[1];
      SumBlockFloat<1>(buffer, n, columns, rows, sum);
      sum[0] = LimitFloat(sum[0] * kInverseWeightTotal);
      std::memcpy(out, sum, 4);
      break;
    }
    // Other pixel types leave the output pixel untouched.
    default:
      break;
  }
}

// Runs one mip-level job over rect as band jobs of the buffer's queue; without
// a queue that holds a job array (an image outside a run), the job runs here
// directly.
void IssueLevelJob(ImageBuffer* buffer, int32_t code, int32_t n, const Rect& rect) {
  ImageJobArgument argument{buffer, n};
  BandJobQueue* queue = buffer->bandJobs;
  if (queue && queue->buffer.data) {
    SplitRectIntoBands(queue, &rect, code, RunImageBufferJob, buffer->owner, &argument, nullptr);
    RunBandJobs(queue);
    return;
  }
  // Only this direct path skips an empty or inverted rect.
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  // A single band covering rect, run at once with the same callback and argument that queued bands
  // get.
  BandJob job{};
  job.bandCount = 1;
  job.code = code;
  job.rect = rect;
  job.run = RunImageBufferJob;
  job.owner = buffer->owner;
  job.data = &argument;
  RunImageBufferJob(&job);
}

// Rect fields run top, left, bottom, right, so this spans the whole level.
Rect WholeLevelRect(const ImageBuffer* buffer, int32_t level) {
  return Rect{0, 0, int16_t(buffer->levelHeight[level]), int16_t(buffer->levelWidth[level])};
}

}  // namespace

// band is in level n + 1 coordinates and is clamped in place to that level, so the caller sees the
// clamped rect. PixelTypeTwoByte and unknown types are refused.
void ReduceLevelBand(ImageBuffer* buffer, int32_t n, Rect* band) {
  if (!LevelIsReadable(buffer, n) || n + 1 > buffer->lastLevel || !band) return;
  if (buffer->pixelType == PixelTypeTwoByte || !IsKnownPixelType(buffer->pixelType)) return;
  if (band->left < 0) band->left = 0;
  if (band->top < 0) band->top = 0;
  if (band->right > buffer->levelWidth[n + 1]) band->right = int16_t(buffer->levelWidth[n + 1]);
  if (band->bottom > buffer->levelHeight[n + 1]) band->bottom = int16_t(buffer->levelHeight[n + 1]);
  for (int32_t y = band->top; y < band->bottom; ++y)
    for (int32_t x = band->left; x < band->right; ++x) ReducePixel(buffer, n, x, y);
}

void RebuildMipLevels(ImageBuffer* buffer, int32_t n) {
  if (!buffer) return;
  if (buffer->tiles && n >= 0) {
    // Top down: reducing level into level + 1 reads the level just rebuilt, so the order matters.
    for (int32_t level = n; level < buffer->lastLevel; ++level)
      IssueLevelJob(buffer, JobReduceLevel, level, WholeLevelRect(buffer, level + 1));
  }
  // The state is set even when there are no tiles or n is negative.
  buffer->state = ImageStateLevelsRebuilt;
}

void RebuildAllMipLevels(ImageBuffer* buffer) {
  if (buffer && buffer->wrapMode != WrapModeNoLevels) RebuildMipLevels(buffer, 0);
}

// Maps a rect on level to the rect it touches on level + 1: it halves the rect, widens it by 2 on
// each side to cover the window's reach, then clips it. Left 10 and right 20 give 3 and 12. A
// level out of range leaves rect unchanged.
void ShrinkDirtyRect(const ImageBuffer* buffer, int32_t level, Rect* rect) {
  if (!buffer || level < 0 || level + 1 >= kMaxImageLevels) return;
  int32_t left = rect->left / 2 - 2, top = rect->top / 2 - 2;
  int32_t right = rect->right / 2 + 2, bottom = rect->bottom / 2 + 2;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > buffer->levelWidth[level + 1]) right = buffer->levelWidth[level + 1];
  if (bottom > buffer->levelHeight[level + 1]) bottom = buffer->levelHeight[level + 1];
  *rect = Rect{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
}

// rect is in fromLevel coordinates, and each step shrinks it into the next level and reduces that
// region. The steps run from max(fromLevel, 0), always at least one and ending at most at
// lastLevel, so fromLevel 0 with toLevel 0 still reduces level 0 into level 1.
void PropagateDirtyRect(ImageBuffer* buffer, const Rect& rect, int32_t fromLevel, int32_t toLevel) {
  if (!buffer || fromLevel >= buffer->lastLevel) return;
  Rect dirty = rect;
  const int32_t first = fromLevel < 0 ? 0 : fromLevel;
  const int32_t end = toLevel < first + 1 ? first + 1 : (toLevel > buffer->lastLevel ? buffer->lastLevel : toLevel);
  for (int32_t level = first; level < end; ++level) {
    ShrinkDirtyRect(buffer, level, &dirty);
    if (buffer->tiles) IssueLevelJob(buffer, JobReduceLevel, level, dirty);
  }
  buffer->state = ImageStateDirtyPropagated;
}

// Reduces level n into n + 1 over all of level n + 1; n must be below lastLevel.
void ReduceOneLevel(ImageBuffer* buffer, int32_t n) {
  if (!buffer || n < 0 || n >= buffer->lastLevel || !buffer->tiles) return;
  IssueLevelJob(buffer, JobReduceLevel, n, WholeLevelRect(buffer, n + 1));
}

// Neither n nor rect is checked here; the rect reaches the job as given.
void ReduceLevelRect(ImageBuffer* buffer, int32_t n, const Rect& rect) {
  if (buffer && buffer->tiles) IssueLevelJob(buffer, JobReduceLevel, n, rect);
}

// Same dispatch as ReduceLevelRect, with the JobResampleReduce code.
void ResampleReduceLevelRect(ImageBuffer* buffer, int32_t n, const Rect& rect) {
  if (buffer && buffer->tiles) IssueLevelJob(buffer, JobResampleReduce, n, rect);
}
