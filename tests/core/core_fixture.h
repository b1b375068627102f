// Hand-built records for driving core routines without a host: three planes
// and a filter rectangle of the test's choosing.
#pragma once

#include <cstdint>

#include "tests/support/test_records.h"

struct CoreFixture : TestRecords {
  CoreFixture() { record.planes = 3; }
  void SetFilterRect(int top, int left, int bottom, int right) {
    record.filterRect = Rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                             static_cast<int16_t>(right)};
  }
};
