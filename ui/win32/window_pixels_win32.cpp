// The window side's pixel painting and browser opening in the Windows modules.
#include <windows.h>

#include <vector>

#include "platform/shell.h"
#include "records/window_side.h"
#include "ui/win32/gdi_guards.h"

void PaintWindowPixels(void* window, const Rect* rect, const uint8_t* rgb) {
  const int width = rect->right - rect->left, height = rect->bottom - rect->top;
  if (!window || !rgb || width <= 0 || height <= 0) return;
  // A top-down 24-bit device-independent bitmap: rows of blue, green, red,
  // each padded to four bytes.
  const int stride = (width * 3 + 3) & ~3;
  std::vector<uint8_t> rows(size_t(stride) * height);
  for (int y = 0; y < height; ++y) {
    const uint8_t* from = rgb + size_t(y) * width * 3;
    uint8_t* to = rows.data() + size_t(y) * stride;
    for (int x = 0; x < width; ++x) {
      to[3 * x] = from[3 * x + 2];
      to[3 * x + 1] = from[3 * x + 1];
      to[3 * x + 2] = from[3 * x];
    }
  }
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  WindowDcGuard dc(static_cast<HWND>(window));
  if (!dc.dc) return;
  SetDIBitsToDevice(dc.dc, rect->left, rect->top, width, height, 0, 0, 0, height, rows.data(), &info, DIB_RGB_COLORS);
}

intptr_t OpenInUserBrowser(const char* target) { return OpenWithShell(target); }
