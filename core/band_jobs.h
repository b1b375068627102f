// Work over an index range or a rectangle, cut into bands that run one after
// another. The band count is 1, so a split yields one band over the whole.
#pragma once

#include <cstdint>

#include "sdk/host_interface.h"

struct PluginGlobals;

constexpr int32_t kJobTextureRow = 1;

struct BandJob {
  int32_t bandCount;
  int32_t bandIndex;
  int32_t first, last;            // this band, inclusive
  int32_t rangeFirst, rangeLast;  // the whole range
  int32_t code;
  Rect rect;
  PluginGlobals* owner;
  int32_t intArgument;    // a texture row job carries its row
  void* pointerArgument;  // ... and its render target image, or none
  void* data;             // a mip-level job carries its argument record
};

int32_t GetBandCount();
void SplitRangeIntoBands(int32_t first, int32_t last, int32_t code, PluginGlobals* globals, void* data,
                         int32_t intArgument, void* pointerArgument);
void SplitRectIntoBands(const Rect* rect, int32_t code, PluginGlobals* globals, void* data, void* pointerArgument);
void RunBandJobs(PluginGlobals* globals);
void OnRenderFinished(PluginGlobals* globals);

// The split formulas on their own.
float BandFraction(int32_t a, int32_t b);
int32_t BandFirstIndex(int32_t a, int32_t b, int32_t c, int32_t d);
int32_t BandLastIndex(int32_t a, int32_t b, int32_t c, int32_t d);
int32_t BandCountOfRange(int32_t first, int32_t last);
