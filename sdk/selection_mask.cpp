/*
 * Maps a work-area pixel to one byte of the host's mask rows, at offset (y - maskFirstRow) *
 * maskRowBytes + x, computed in 64 bits.
 */
#include "sdk/selection_mask.h"

int32_t ReadSelectionMask(const SelectionMaskView& view, int32_t x, int32_t y) {
  if (x < 0 || x > view.lastColumn || y < view.firstRow || y > view.lastRow) return 0;
  const FilterRecord* record = view.record;
  if (!record->haveMask || !record->maskData) return 255;
  if (y < view.maskFirstRow || y > view.maskLastRow) return 0;
  const auto* mask = static_cast<const uint8_t*>(record->maskData);
  return mask[int64_t{y - view.maskFirstRow} * record->maskRowBytes + x];
}
