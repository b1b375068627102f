/*
 * Fills a host Rect white through the dialog seam, copied field by field into a skin rectangle.
 */
#include "ui/host_rect_fill.h"

#include "ui/dialog_seam.h"

void FillHostRectWhite(void* dc, const Rect* rect) {
  if (!dc || !rect) return;
  const SkinRect area{rect->top, rect->left, rect->bottom, rect->right};
  SeamFillRect(dc, &area, kColourWhite, nullptr);
}
