#include "ui/win32/bitmap_push_button.h"

#if !defined(_WIN64)

#include "platform/module_instance.h"
#include "ui/control_table.h"
#include "ui/skin_paint.h"
#include "ui/win32/dc_routines.h"
#include "ui/win32/gdi_guards.h"
#include "ui/window_geometry.h"

namespace {

constexpr uint32_t kFrameGrey = 0x8C8C8C;
constexpr uint32_t kDisabledFill = 0xDEDEDE;
constexpr uint32_t kLightEdge = 0xF0F0F0;
constexpr uint32_t kDarkEdge = 0x808080;

SkinRect ToSkinRect(const WindowRect& r) { return SkinRect{r.top, r.left, r.bottom, r.right}; }

}  // namespace

void DrawBitmapPushButton(HWND dialog, int controlId, const DRAWITEMSTRUCT* item) {
  WindowDcGuard window(dialog);
  HDC dc = window.dc;
  if (!dc || !item) return;
  const WindowRect control = GetControlRect(dialog, controlId);
  // Everything stays inside the control, a larger bitmap included.
  SavedDcGuard saved(dc);
  IntersectClipRect(dc, control.left, control.top, control.right, control.bottom);
  const bool pressed = (item->itemState & ODS_SELECTED) != 0;
  ControlTableEntry entry;
  GetControlEntry(controlId, &entry);
  HBITMAP picture = entry.icon > 0
                        ? LoadBitmapA(static_cast<HINSTANCE>(QueryModuleInstance()), MAKEINTRESOURCEA(entry.icon))
                        : nullptr;
  BITMAP size{};
  if (picture) GetObjectA(picture, sizeof size, &size);
  const BitmapButtonLayout layout = LayoutBitmapButton(control, size.bmWidth, size.bmHeight, pressed);
  SkinRect frame = ToSkinRect(control);
  if (item->itemState & ODS_DISABLED) {
    DrawBevelFrame(dc, &frame, kFrameGrey, kFrameGrey, 0xFFFFFF);
    SkinRect inside = ToSkinRect(layout.disabledFill);
    SeamFillRect(dc, &inside, kDisabledFill, nullptr);
  } else {
    SkinRect inside = ToSkinRect(layout.disabledFill);
    SeamFillRect(dc, &inside, kDisabledFill, nullptr);
    DrawBevelFrame(dc, &frame, pressed ? kDarkEdge : kLightEdge, pressed ? kLightEdge : kDarkEdge, 0xFFFFFF);
  }
  if (picture) {
    MemoryDcGuard source(dc, picture);
    if (source.dc) {
      BitBlt(dc, layout.bitmap.left, layout.bitmap.top, size.bmWidth, size.bmHeight, source.dc, 0, 0, SRCCOPY);
    }
  }
  if (item->itemState & ODS_FOCUS) {
    RECT focus{layout.focus.left, layout.focus.top, layout.focus.right, layout.focus.bottom};
    DrawFocusRect(dc, &focus);
  }
}

#endif
