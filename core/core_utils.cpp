/*
 * Gathers small free functions used across the plugin. Several read the shared globals: the zoom
 * and render-target slots of the parameter block, the filter record's rects and mask, the work
 * block's render-target image and the row buffer. When the render-target slot is 2, sizes come
 * from level 0 of the render-target image; otherwise they come from the filter record's rects. The
 * rest are plain arithmetic helpers, UTC clock reads, forwards to host procedures and random
 * 16-bit colours.
 */
#include "core/core_utils.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include "core/plugin_records.h"
#include "effect/random_numbers.h"

namespace {
int32_t RenderTarget(PluginGlobals* globals) { return GetParameterBlock(globals)->slots[Slot::renderTarget]; }
// A packed point keeps h in its high 16 bits and v in its low 16 bits, each read back as signed.
int32_t PointH(int32_t point) { return static_cast<int16_t>(static_cast<uint32_t>(point) >> 16); }
int32_t PointV(int32_t point) { return static_cast<int16_t>(point & 0xFFFF); }
// Yields 0 to 65280 in steps of 256, stored as int16_t, so values of 32768 and up read as
// negative.
int16_t RandomChannel16() { return static_cast<int16_t>((NextRandom() & 255) * 256); }
}  // namespace

// Zoom maps exponentially: 0 gives 2^1 * 100 = 200, 50 gives 2^-2 * 100 = 25, and 100 gives 2^-5 *
// 100, truncated to 3.
int32_t ZoomScaleFromZoom(int32_t zoom) {
  const float e = static_cast<float>(zoom * 6.0 / 100.0 + 6.0);
  return static_cast<int32_t>(std::pow(2.0, 7.0 - e) * 100.0);
}

int32_t ZoomScaleFromParameter(PluginGlobals* globals) {
  return ZoomScaleFromZoom(GetParameterBlock(globals)->slots[Slot::zoom]);
}

int32_t GetWorkingWidth(PluginGlobals* globals) {
  if (RenderTarget(globals) == 2) return globals->workBlock->renderTargetImage->levelWidth[0];
  const Rect& out = globals->filterRecord->outRect;
  return out.right - out.left;
}

int32_t GetWorkingHeight(PluginGlobals* globals) {
  if (RenderTarget(globals) == 2) return globals->workBlock->renderTargetImage->levelHeight[0];
  const Rect& out = globals->filterRecord->outRect;
  return out.bottom - out.top;
}

// Returns 0 outside columns 0 to lastColumn and rows firstRow to lastRow, 255 when there is no
// mask, 0 outside the mask rows, and otherwise the mask byte; the row offset is widened to int64_t
// before it is multiplied.
int32_t GetSelectionMaskValue(int32_t x, int32_t y, PluginGlobals* globals) {
  if (x < 0 || x > globals->lastColumn || y < globals->firstRow || y > globals->lastRow) return 0;
  const FilterRecord* record = globals->filterRecord;
  if (!record->haveMask || !record->maskData) return 255;
  if (y < globals->maskFirstRow || y > globals->maskLastRow) return 0;
  const auto* mask = static_cast<const uint8_t*>(record->maskData);
  return mask[int64_t{y - globals->maskFirstRow} * record->maskRowBytes + x];
}

// Uses the reentrant gmtime variants, which fill a caller's tm; tm counts years from 1900 and
// months from 0.
void GetUtcDateTime(int32_t* year, int32_t* month, int32_t* day, int32_t* hour, int32_t* minute, int32_t* second) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
#if defined(_WIN32)
  gmtime_s(&utc, &now);
#else
  gmtime_r(&now, &utc);
#endif
  *year = utc.tm_year + 1900;
  *month = utc.tm_mon + 1;
  *day = utc.tm_mday;
  *hour = utc.tm_hour;
  *minute = utc.tm_min;
  *second = utc.tm_sec;
}

void GetUtcDate(int32_t* year, int32_t* month, int32_t* day, int32_t* hour) {
  int32_t minute, second;
  GetUtcDateTime(year, month, day, hour, &minute, &second);
}

void GetUtcDateTimeTwin(int32_t* year, int32_t* month, int32_t* day, int32_t* hour, int32_t* minute, int32_t* second) {
  GetUtcDateTime(year, month, day, hour, minute, second);
}

OSErr CallHostProc(AdvanceStateProc proc) { return proc(); }
OSErr CallHostProcTwin(AdvanceStateProc proc) { return proc(); }
OSErr CallHostProcWithInts(HostProcTwoInts proc, int32_t a, int32_t b) { return proc(a, b); }

// e.g. 13 gives 1, 43 gives 3, and -20 gives -18 / 15 = -1, which clamps to 0.
int32_t ColourBucket(int32_t a) { return std::clamp((a + 2) / 15, 0, 3); }

int32_t Identity(int32_t a) { return a; }

void RandomColour16(int16_t colour[3]) {
  for (int i = 0; i < 3; ++i) colour[i] = RandomChannel16();
}

// Weight 256 gives the grey, weight 0 the raw channel; the uint16_t cast undoes RandomChannel16's
// sign.
void RandomDesaturatedColour16(int16_t colour[3], int32_t weight) {
  int32_t channel[3];
  for (int i = 0; i < 3; ++i) channel[i] = static_cast<uint16_t>(RandomChannel16());
  const int32_t grey = (77 * channel[0] + 150 * channel[1] + 28 * channel[2]) / 256;
  for (int i = 0; i < 3; ++i) {
    const int32_t mixed = (weight * grey + (256 - weight) * channel[i]) / 256;
    colour[i] = static_cast<int16_t>(std::clamp(mixed, -32768, 32767));
  }
}

int32_t SquareScale(int32_t a) { return a * a / 10 + 1; }

int32_t DirectionFromCentre(const Rect* rect, int32_t point) {
  const double width = rect->right - rect->left, height = rect->bottom - rect->top;
  // Each offset is multiplied by the other side's length, which normalises both by the rect's
  // size; 0° is straight up and the angle runs clockwise, so a point to the right is 90°, one
  // below 180° and one to the left 270°.
  const double dx = (PointH(point) - (rect->left + rect->right) / 2.0) * height;
  const double dy = ((rect->top + rect->bottom) / 2.0 - PointV(point)) * width;
  // The exact centre has no direction and returns 0.
  if (dx == 0.0 && dy == 0.0) return 0;
  int32_t degrees = static_cast<int32_t>(std::atan2(dx, dy) * 180.0 / M_PI);
  if (degrees < 0) degrees += 360;
  return degrees % 360;
}

// The geometric mean over 300, e.g. 300 and 300 give 1.
float MeanScale(float a, float b) { return std::sqrt(a * b) / 300.0f; }

FilterAspect GetFilterAspect(PluginGlobals* globals) {
  float width, height;
  if (RenderTarget(globals) == 2) {
    width = static_cast<float>(globals->workBlock->renderTargetImage->levelWidth[0]);
    height = static_cast<float>(globals->workBlock->renderTargetImage->levelHeight[0]);
  } else {
    width = static_cast<float>(globals->savedFilterRect.right - globals->savedFilterRect.left);
    height = static_cast<float>(globals->savedFilterRect.bottom - globals->savedFilterRect.top);
  }
  // Sides are held at least 1, so the inverses never divide by zero.
  width = std::max(width, 1.0f);
  height = std::max(height, 1.0f);
  return {width, height, height / width, 1.0f / width, 1.0f / height};
}

int32_t ReadRowBuffer16(PluginGlobals* globals, int32_t byteIndex) {
  // Out-of-range reads return 0; memcpy avoids an unaligned int16_t load, and the result is
  // sign-extended.
  if (byteIndex < 0 || !globals->rowBuffer.data || byteIndex + 2 > globals->rowBufferSize) return 0;
  int16_t value;
  std::memcpy(&value, static_cast<uint8_t*>(globals->rowBuffer.data) + byteIndex, 2);
  return value;
}

void WriteRowBuffer16(PluginGlobals* globals, int32_t byteIndex, int32_t value) {
  if (byteIndex < 0 || !globals->rowBuffer.data || byteIndex + 2 > globals->rowBufferSize) return;
  // Keeps only the low 16 bits, e.g. 70000 is stored as 4464.
  const auto stored = static_cast<int16_t>(value);
  std::memcpy(static_cast<uint8_t*>(globals->rowBuffer.data) + byteIndex, &stored, 2);
}

// An index outside 0 to count - 1 is ignored; the difference wraps to 16 bits.
void SubtractFromRowArray16(int16_t* array, int32_t count, int32_t index, int32_t value) {
  if (index < 0 || index >= count) return;
  array[index] = static_cast<int16_t>(array[index] - 2 * value);
}

// Odd rows run right to left, e.g. row 3 of width 10 starts at column 9 with step -1.
void AlternatingRowWalk(int32_t row, int32_t width, int32_t* startColumn, int32_t* step) {
  const bool backwards = (row & 1) != 0;
  *startColumn = backwards ? width - 1 : 0;
  *step = backwards ? -1 : 1;
}
