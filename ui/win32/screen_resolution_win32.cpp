/*
 * Reads a window's LOGPIXELSY through a device context that is released on return.
 */
#include "ui/win32/screen_resolution.h"

#include "ui/skin_layout.h"
#include "ui/win32/gdi_guards.h"

int QueryWindowResolution(HWND window) {
  WindowDcGuard dc(window);
  return UsableResolution(dc.dc ? GetDeviceCaps(dc.dc, LOGPIXELSY) : 0);
}
