/*
 * Cuts an inclusive index range or a rectangle into bands and writes one BandJob per band into the
 * queue's run buffer, setting queue->count. RunBandJobs then calls each job's handler in band
 * order. GetBandCount is 1, so every non-empty split yields one band over the whole input.
 */
#include "sdk/band_jobs.h"

#include <algorithm>
#include <cmath>

namespace {
// Truncates a non-negative value; a negative one is truncated after taking 1.
int32_t TruncateBandIndex(float x) { return x >= 0.0f ? static_cast<int32_t>(x) : static_cast<int32_t>(x - 1.0f); }

// Null outside a run. Both splits and RunBandJobs stop on null, but a split has already written
// queue->count by then.
BandJob* JobArray(BandJobQueue* queue) { return static_cast<BandJob*>(queue->buffer.data); }
}  // namespace

int32_t GetBandCount() { return 1; }

void SplitRangeIntoBands(BandJobQueue* queue, int32_t first, int32_t last, int32_t code, BandJobHandler run,
                         void* owner, void* data, int32_t intArgument, void* pointerArgument) {
  // Example: first 10 and last 19 give n = 10 and one band 10..19; with 3 bands the formula would
  // give 10..12, 13..15 and 16..19. An empty range (last < first) stores n, which is 0 or below,
  // as the count and fills nothing.
  const int32_t n = last - first + 1;
  const int32_t count = std::min(n, GetBandCount());
  queue->count = count;
  BandJob* jobs = JobArray(queue);
  if (count < 1 || !jobs) return;
  for (int32_t i = 0; i < count; ++i) {
    BandJob* job = &jobs[i];
    job->bandCount = count;
    job->bandIndex = i;
    job->first = first + TruncateBandIndex(static_cast<float>(i) * n / count);
    job->last = first + TruncateBandIndex(static_cast<float>(i + 1) * n / count) - 1;
    job->rangeFirst = first;
    job->rangeLast = last;
    job->code = code;
    job->run = run;
    job->owner = owner;
    job->intArgument = intArgument;
    job->pointerArgument = pointerArgument;
    job->data = data;
  }
}

void SplitRectIntoBands(BandJobQueue* queue, const Rect* rect, int32_t code, BandJobHandler run, void* owner,
                        void* data, void* pointerArgument) {
  const int32_t w = rect->right - rect->left;
  const int32_t h = rect->bottom - rect->top;
  // Bands follow the longer side, and a square splits across columns. Unlike the range split,
  // bottom and right here are one past the band, so the last band ends exactly at the rect's edge.
  const bool alongRows = h > w;
  const int32_t n = alongRows ? h : w;
  const int32_t count = std::min(n, GetBandCount());
  queue->count = count;
  BandJob* jobs = JobArray(queue);
  if (count < 1 || !jobs) return;
  const int32_t start = alongRows ? rect->top : rect->left;
  for (int32_t i = 0; i < count; ++i) {
    BandJob* job = &jobs[i];
    job->rect = *rect;
    const int16_t lo = static_cast<int16_t>(start + TruncateBandIndex(static_cast<float>(n) * i / count));
    const int16_t hi = static_cast<int16_t>(start + TruncateBandIndex(static_cast<float>(n) * (i + 1) / count));
    if (alongRows) {
      job->rect.top = lo;
      job->rect.bottom = hi;
    } else {
      job->rect.left = lo;
      job->rect.right = hi;
    }
    job->bandIndex = i;
    job->bandCount = count;
    job->owner = owner;
    job->code = code;
    job->run = run;
    job->data = data;
    job->pointerArgument = pointerArgument;
  }
}

void RunBandJobs(BandJobQueue* queue) {
  BandJob* jobs = JobArray(queue);
  if (!jobs) return;
  for (int32_t i = 0; i < queue->count; ++i) {
    if (jobs[i].run) jobs[i].run(&jobs[i]);
  }
}

void OnRenderFinished(BandJobQueue*) {}

// Example: BandFraction(3, 4) is 0.75, an a above b gives 1, and a b of 0 or below gives 0.
float BandFraction(int32_t a, int32_t b) {
  return static_cast<float>(std::clamp(a, 0, std::max(b, 0))) / static_cast<float>(std::max(b, 1));
}

// The range split's formula with floor in double: BandFirstIndex(1, 0, 9, 3) is 3 and
// BandLastIndex(1, 0, 9, 3) is 5. A d of 0 or below counts as 1.
int32_t BandFirstIndex(int32_t a, int32_t b, int32_t c, int32_t d) {
  return b + static_cast<int32_t>(std::floor(static_cast<double>(c - b + 1) * a / std::max(d, 1)));
}

int32_t BandLastIndex(int32_t a, int32_t b, int32_t c, int32_t d) {
  return b + static_cast<int32_t>(std::floor(static_cast<double>(c - b + 1) * (a + 1) / std::max(d, 1))) - 1;
}

int32_t BandCountOfRange(int32_t first, int32_t last) { return std::min(last - first + 1, 1); }
