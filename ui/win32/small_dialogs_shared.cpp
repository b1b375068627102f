#include "ui/win32/small_dialogs_shared.h"

#include <initializer_list>

#include "records/window_side.h"
#include "ui/dialog_seam.h"
#include "ui/window_geometry.h"

namespace {
SmallDialogState gState;
}  // namespace

SmallDialogState& SmallDialogs() { return gState; }

void BringDialogToTop(HWND dialog) {
  if (dialog) SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

void FillDialogWhite(HWND dialog, HDC dc) {
  RECT area;
  GetClientRect(dialog, &area);
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

void CenterWindowOverParent(HWND window, bool clampAtZero) {
  HWND parent = GetParent(window);
  if (!parent) parent = GetDesktopWindow();
  RECT area{}, own{};
  GetClientRect(parent, &area);
  MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&area), 2);
  GetWindowRect(window, &own);
  const bool systemMenu = (GetWindowLongA(window, GWL_STYLE) & WS_SYSMENU) != 0;
  const WindowPoint at = ComputeCenteredOrigin(
      WindowRect{area.left, area.top, area.right, area.bottom}, own.right - own.left, own.bottom - own.top, systemMenu,
      GetSystemMetrics(SM_CXSIZE), GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), clampAtZero);
  SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ClearOpenWindowFlags() {
  // The custom colours live as long as the module.
  COLORREF colours[16];
  CopyMemory(colours, gState.customColours, sizeof colours);
  gState = SmallDialogState{};
  CopyMemory(gState.customColours, colours, sizeof colours);
}

void CloseAuxiliaryWindows() {
  for (HWND* window : {&gState.about, &gState.info, &gState.psdSize}) {
    if (*window) PostMessageA(*window, WM_CLOSE, 0, 0);
  }
  gState.aboutOpen = gState.infoOpen = gState.psdSizeOpen = false;
}
