// The about box and the info picture: ownerless, at most one of each; a
// click on a picture closes them, the about box's button opens the maker's
// web site, and the info picture closes itself once the main dialog is gone.
#include <windows.h>

#include "files/web_links.h"
#include "records/window_side.h"
#include "resources/resource_ids.h"
#include "ui/dialog_seam.h"
#include "ui/main_dialog_model.h"
#include "ui/win32/small_dialogs_shared.h"
#include "ui/win32/win32_dialog_support.h"

namespace {

constexpr UINT_PTR kInfoTimer = 997;
constexpr UINT kInfoTimerPeriod = 1000;

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  SmallDialogState& state = SmallDialogs();
  switch (message) {
    case WM_INITDIALOG:
      CenterDialog(dialog);
      state.about = dialog;
      state.aboutOpen = true;
      return 0;
    case WM_ERASEBKGND:
      FillDialogWhite(dialog, reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_CLOSE:
      EndDialog(dialog, 1);
      state.aboutOpen = false;
      return 1;
    case WM_COMMAND:
      if (HIWORD(wParam) != 0) return 0;
      if (LOWORD(wParam) == QB_IDC_ABOUT_WEBSITE) OpenMakerWebsite();
      EndDialog(dialog, LOWORD(wParam));
      state.aboutOpen = false;
      return 1;
    default:
      return 0;
  }
}

INT_PTR CALLBACK InfoBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  SmallDialogState& state = SmallDialogs();
  switch (message) {
    case WM_INITDIALOG:
      state.info = dialog;
      SetTimer(dialog, kInfoTimer, kInfoTimerPeriod, nullptr);
      CenterDialog(dialog);
      return 0;
    case WM_ERASEBKGND:
      FillDialogWhite(dialog, reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_COMMAND:
      if (HIWORD(wParam) != 0) return 0;
      EndDialog(dialog, LOWORD(wParam));
      state.infoOpen = false;
      return 1;
    case WM_TIMER:
      if (wParam != kInfoTimer) return 0;
      KillTimer(dialog, kInfoTimer);
      if (HWND main = static_cast<HWND>(GetMainDialogWindow()); main && IsWindow(main)) {
        SetTimer(dialog, kInfoTimer, kInfoTimerPeriod, nullptr);
      } else {
        EndDialog(dialog, 1);
        state.infoOpen = false;
      }
      return 1;
    default:
      return 0;
  }
}

}  // namespace

void ShowAboutBox() { ShowAboutBoxOwned(nullptr); }

void ShowAboutBoxOwned(HWND owner) {
  SmallDialogState& state = SmallDialogs();
  if (state.aboutOpen) return;
  RunSmallDialog("ABOUTBOX", owner, AboutDialogProc, 0);
  // Whichever way the box ended (or failed to open), it is closed now.
  state.aboutOpen = false;
  state.about = nullptr;
}

void ShowInfoBox() {
  SmallDialogState& state = SmallDialogs();
  if (state.infoOpen) return;
  state.infoOpen = true;
  RunSmallDialog("VIRNO_INFO_BOX", nullptr, InfoBoxProc, 0);
  state.infoOpen = false;
  state.info = nullptr;
}
