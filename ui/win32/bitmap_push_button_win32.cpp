/*
 * Paints owner-drawn push buttons that show a bitmap. DrawBitmapPushButton looks up the control's
 * bitmap id in the control table, loads the bitmap and hands it, with the control's rectangle, to
 * PaintBitmapPushButton. The painter lays out frame, face, bitmap and focus through
 * LayoutBitmapButton and draws them clipped to the control. Ownership of the bitmap passes to the
 * painter, which deletes it.
 */
#include "ui/win32/bitmap_push_button.h"

#include "platform/module_instance.h"
#include "ui/control_table.h"
#include "ui/skin_paint.h"
#include "ui/win32/dc_routines.h"
#include "ui/win32/gdi_guards.h"

namespace {

constexpr uint32_t kFrameGrey = 0x8C8C8C;
constexpr uint32_t kFaceGrey = 0xDEDEDE;
constexpr uint32_t kLightEdge = 0xF0F0F0;
constexpr uint32_t kDarkEdge = 0x808080;

SkinRect ToSkinRect(const WindowRect& r) { return SkinRect{r.top, r.left, r.bottom, r.right}; }

}  // namespace

void DrawBitmapPushButton(HWND dialog, int controlId, const DRAWITEMSTRUCT* item) {
  WindowDcGuard window(dialog);
  if (!window.dc || !item) return;
  ControlTableEntry entry;
  GetControlEntry(controlId, &entry);
  // An icon id of zero or less means no bitmap, and the painter then draws only the face, frame
  // and focus.
  HBITMAP picture = entry.icon > 0
                        ? LoadBitmapA(static_cast<HINSTANCE>(QueryModuleInstance()), MAKEINTRESOURCEA(entry.icon))
                        : nullptr;
  PaintBitmapPushButton(window.dc, GetControlRect(dialog, controlId), picture, item->itemState);
}

void PaintBitmapPushButton(HDC dc, const WindowRect& control, HBITMAP picture, UINT itemState) {
  BITMAP size{};
  if (picture) GetObjectA(picture, sizeof size, &size);
  // Everything stays inside the control, a larger bitmap included.
  SavedDcGuard saved(dc);
  IntersectClipRect(dc, control.left, control.top, control.right, control.bottom);
  const bool pressed = (itemState & ODS_SELECTED) != 0;
  // Without a bitmap, size stays all zero, so the layout is computed for a 0 x 0 bitmap.
  const BitmapButtonLayout layout = LayoutBitmapButton(control, size.bmWidth, size.bmHeight, pressed);
  SkinRect frame = ToSkinRect(layout.frame);
  SkinRect face = ToSkinRect(layout.face);
  // A disabled button gets a one-grey frame, with the face filled after it. An enabled one fills
  // the face first and swaps the light and dark edges when pressed.
  if (itemState & ODS_DISABLED) {
    DrawBevelFrame(dc, &frame, kFrameGrey, kFrameGrey, 0xFFFFFF);
    SeamFillRect(dc, &face, kFaceGrey, nullptr);
  } else {
    SeamFillRect(dc, &face, kFaceGrey, nullptr);
    DrawBevelFrame(dc, &frame, pressed ? kDarkEdge : kLightEdge, pressed ? kLightEdge : kDarkEdge, 0xFFFFFF);
  }
  if (picture) {
    MemoryDcGuard source(dc, picture);  // deletes the bitmap
    if (source.dc) {
      BitBlt(dc, layout.bitmap.left, layout.bitmap.top, size.bmWidth, size.bmHeight, source.dc, 0, 0, SRCCOPY);
    }
  }
  if (itemState & ODS_FOCUS) {
    RECT focus{layout.focus.left, layout.focus.top, layout.focus.right, layout.focus.bottom};
    DrawFocusRect(dc, &focus);
  }
}
