/*
 * GDI helpers built on pixel reads and writes and on blits. They map control rectangles into
 * dialog coordinates, halve a region in place, and stretch with halftone. They also copy a
 * context's selected bitmap into an image buffer and load a bitmap file through a memory context
 * into an image, rebuilding its mip levels. CopyBitmapFromDc reads whichever bitmap is currently
 * selected, so LoadBitmapFile selects its bitmap before calling it.
 */
#include "ui/win32/dc_routines.h"

#include "files/preset_thumbnail.h"
#include "image/image_buffer.h"
#include "image/mip_levels.h"
#include "image/pixel_accessors.h"
#include "ui/colour_values.h"
#include "ui/win32/gdi_guards.h"

WindowRect GetControlRect(HWND dialog, int controlId) {
  RECT area{};
  // Without the control, area stays zeroed and the result is an empty rectangle.
  if (HWND control = GetDlgItem(dialog, controlId)) {
    GetWindowRect(control, &area);
    // Maps the rectangle's two corner points from screen coordinates into the dialog's client
    // coordinates.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
  }
  return WindowRect{area.left, area.top, area.right, area.bottom};
}

HBITMAP GetSelectedBitmap(HDC dc) { return static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP)); }

void HalveDcRegion(HDC dc, const WindowRect& region, bool horizontal) {
  const int32_t width = region.right - region.left, height = region.bottom - region.top;
  // Odd sizes drop the last column or row: a region 5 wide halved across gives 2 pixels, from
  // columns 0-1 and 2-3.
  const int32_t outWidth = horizontal ? width / 2 : width, outHeight = horizontal ? height : height / 2;
  for (int32_t y = 0; y < outHeight; ++y) {
    for (int32_t x = 0; x < outWidth; ++x) {
      const int32_t ax = region.left + (horizontal ? 2 * x : x), ay = region.top + (horizontal ? y : 2 * y);
      const COLORREF a = GetPixel(dc, ax, ay);
      const COLORREF b = GetPixel(dc, horizontal ? ax + 1 : ax, horizontal ? ay : ay + 1);
      // Writing in place is sound because output x (or y) never lies past input 2x (or 2y), so no
      // pixel is overwritten before it is read.
      SetPixel(dc, region.left + x, region.top + y, AveragePixelPair(a, b));
    }
  }
}

BOOL StretchBlitHalftone(HDC target, const WindowRect& to, HDC source, const WindowRect& from) {
  SavedDcGuard saved(target);
  SetStretchBltMode(target, HALFTONE);
  // HALFTONE mode needs the brush origin set after the mode change; the SavedDcGuard restores both
  // afterwards.
  SetBrushOrgEx(target, 0, 0, nullptr);
  return StretchBlt(target, to.left, to.top, to.right - to.left, to.bottom - to.top, source, from.left, from.top,
                    from.right - from.left, from.bottom - from.top, SRCCOPY);
}

bool CopyBitmapFromDc(HDC dc, ImageBuffer* image) {
  BITMAP size{};
  HBITMAP bitmap = GetSelectedBitmap(dc);
  if (!bitmap || !GetObjectA(bitmap, sizeof size, &size)) return false;
  if (!CreateImageBufferNoBorder(image, size.bmWidth, size.bmHeight, Rgba8, WrapModeClamp)) return false;
  for (int32_t y = 0; y < size.bmHeight; ++y) {
    for (int32_t x = 0; x < size.bmWidth; ++x) {
      const COLORREF colour = GetPixel(dc, x, y);
      SetPixelRgba8(x, y, image, 0, GetRValue(colour), GetGValue(colour), GetBValue(colour), 255);
    }
  }
  return true;
}

int16_t LoadBitmapFile(const PathRecord* path, ImageBuffer* image, int32_t maxWidth) {
  if (!path) return 1;
  if (!path->path[0]) return 3;
  if (!image) return 4;
  HDC memory = CreateCompatibleDC(nullptr);
  if (!memory) return 5;
  HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, path->path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  if (!bitmap) {
    DeleteDC(memory);
    return 6;
  }
  BITMAP size{};
  GetObjectA(bitmap, sizeof size, &size);
  // A maxWidth of zero or less turns scaling off.
  if (maxWidth > 0 && size.bmWidth > maxWidth) {
    int32_t width = size.bmWidth, height = size.bmHeight;
    FitSizeWithin(&width, &height, maxWidth);
    // LR_COPYDELETEORG deletes the original only when the copy succeeds; on failure the original
    // is kept at full size.
    if (HBITMAP scaled = static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, width, height, LR_COPYDELETEORG)))
      bitmap = scaled;
  }
  HGDIOBJ original = SelectObject(memory, bitmap);
  const bool copied = CopyBitmapFromDc(memory, image);
  if (copied) RebuildAllMipLevels(image);
  ReleaseMemoryDc(memory, original);  // deletes the bitmap with the context
  return copied ? 0 : 2;
}
