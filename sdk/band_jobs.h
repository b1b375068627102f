// Work over an index range or a rectangle, cut into bands that run one after
// another. The band count is 1, so a split yields one band over the whole.
#pragma once

#include <cstdint>

#include "sdk/host_buffers.h"
#include "sdk/host_interface.h"

struct BandJob;
// Runs one band of a job; false when the job is not one it runs.
typedef bool (*BandJobHandler)(BandJob* job);

// The run's job array (a run buffer; none outside a run) and the number of
// bands the last split filled.
struct BandJobQueue {
  HostBuffer buffer;
  int32_t count;
};

struct BandJob {
  int32_t bandCount;
  int32_t bandIndex;
  int32_t first, last;            // this band, inclusive
  int32_t rangeFirst, rangeLast;  // the whole range
  int32_t code;                   // the job's kind, for its handler
  BandJobHandler run;             // what runs each band
  Rect rect;
  void* owner;            // the record the handler works on
  int32_t intArgument;    // a texture row job carries its row
  void* pointerArgument;  // ... and its render target image, or none
  void* data;             // a mip-level job carries its argument record
};

int32_t GetBandCount();
void SplitRangeIntoBands(BandJobQueue* queue, int32_t first, int32_t last, int32_t code, BandJobHandler run,
                         void* owner, void* data, int32_t intArgument, void* pointerArgument);
void SplitRectIntoBands(BandJobQueue* queue, const Rect* rect, int32_t code, BandJobHandler run, void* owner,
                        void* data, void* pointerArgument);
// Runs each band of the last split through its handler.
void RunBandJobs(BandJobQueue* queue);
void OnRenderFinished(BandJobQueue* queue);

// The split formulas on their own.
float BandFraction(int32_t a, int32_t b);
int32_t BandFirstIndex(int32_t a, int32_t b, int32_t c, int32_t d);
int32_t BandLastIndex(int32_t a, int32_t b, int32_t c, int32_t d);
int32_t BandCountOfRange(int32_t first, int32_t last);
