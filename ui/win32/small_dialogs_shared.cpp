#include "ui/win32/small_dialogs_shared.h"

#include <initializer_list>

#include "records/window_side.h"
#include "ui/dialog_seam.h"
#include "ui/main_dialog_model.h"
#include "ui/window_geometry.h"
#include "ui/win32/win32_dialog_support.h"

namespace {
SmallDialogState gState;

// A dialog's keys come from IsDialogMessage in the modal loop that runs it,
// and that loop knows only its own dialog. The small dialogs have no owner:
// while the latest one's loop runs, the main dialog and the other small
// dialogs still take the focus, and their keys would reach their controls
// as plain keys. The system's dialog-message filter sees the messages of
// every dialog loop; it hands each key to the dialog it belongs to.
struct DialogKeyFilter {
  HHOOK hook = nullptr;
  int runs = 0;         // small dialogs running (their loops nest)
  bool inside = false;  // IsDialogMessage calls the filter again
};
DialogKeyFilter gKeys;

bool IsOpenPluginDialog(HWND window) {
  return window && (window == gState.about || window == gState.info || window == gState.psdSize ||
                    window == static_cast<HWND>(GetMainDialogWindow()));
}

LRESULT CALLBACK FilterDialogKeys(int code, WPARAM wParam, LPARAM lParam) {
  auto* message = reinterpret_cast<MSG*>(lParam);
  if (code == MSGF_DIALOGBOX && !gKeys.inside && message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST) {
    HWND dialog = GetAncestor(message->hwnd, GA_ROOT);
    if (IsOpenPluginDialog(dialog)) {
      gKeys.inside = true;
      const BOOL handled = IsDialogMessageA(dialog, message);
      gKeys.inside = false;
      if (handled) return 1;
    }
  }
  return CallNextHookEx(gKeys.hook, code, wParam, lParam);
}

// The filter stays while any small dialog runs.
struct DialogKeysScope {
  DialogKeysScope() {
    if (gKeys.runs++ == 0)
      gKeys.hook = SetWindowsHookExA(WH_MSGFILTER, FilterDialogKeys, nullptr, GetCurrentThreadId());
  }
  ~DialogKeysScope() {
    if (--gKeys.runs > 0 || !gKeys.hook) return;
    UnhookWindowsHookEx(gKeys.hook);
    gKeys.hook = nullptr;
  }
  DialogKeysScope(const DialogKeysScope&) = delete;
  DialogKeysScope& operator=(const DialogKeysScope&) = delete;
};
}  // namespace

SmallDialogState& SmallDialogs() { return gState; }

INT_PTR RunSmallDialog(const char* templateName, HWND owner, DLGPROC procedure, LPARAM parameter) {
  DialogKeysScope keys;
  return RunModuleDialog(templateName, owner, procedure, parameter);
}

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
