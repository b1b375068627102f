/*
 * Counts finished rows across passes: row 5 of 10 in pass 1 of 2 gives 15 * 100 / 20 = 75.
 */
#include <algorithm>

#include "records/window_side.h"
#include "ui/export_job.h"

int32_t ComputeProgressPercent(int32_t row, int32_t rows, int32_t pass, int32_t passes) {
  const int64_t done = int64_t(row) + int64_t(pass) * rows;
  const int64_t whole = std::max<int64_t>(int64_t(rows) * passes, 1);
  return int32_t(std::clamp<int64_t>(done * 100 / whole, 0, 100));
}
