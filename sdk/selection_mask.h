// The selection weight of a pixel of the work area, read from the host's
// mask rows.
#pragma once

#include <cstdint>

#include "sdk/host_interface.h"

// The rows and columns of the work area and the host's mask rows in hand.
struct SelectionMaskView {
  const FilterRecord* record;
  int32_t lastColumn, firstRow, lastRow;
  int32_t maskFirstRow, maskLastRow;
};

// 0 outside the work area or the mask rows in hand, 255 without a mask.
int32_t ReadSelectionMask(const SelectionMaskView& view, int32_t x, int32_t y);
