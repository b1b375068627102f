/*
 * Checks one button of a consecutive id range by its one-based value, or clears every button of
 * the range.
 */
#include "ui/win32/radio_group.h"

void SetRadioGroup(HWND dialog, int firstId, int lastId, int32_t value) {
  if (!dialog || lastId < firstId) return;
  if (value >= 1 && value <= lastId - firstId + 1) {
    CheckRadioButton(dialog, firstId, lastId, firstId + value - 1);
    return;
  }
  for (int id = firstId; id <= lastId; ++id) CheckDlgButton(dialog, id, BST_UNCHECKED);
}
