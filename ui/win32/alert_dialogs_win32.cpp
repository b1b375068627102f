// The small alert dialogs: a template of the module with an icon, a text
// and one button, shown without an owner.
#include <windows.h>

#include "records/window_side.h"
#include "ui/dialog_seam.h"
#include "ui/win32/win32_dialog_support.h"

namespace {

INT_PTR CALLBACK AlertDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CenterDialog(dialog);
      return 0;
    case WM_COMMAND:
      if (HIWORD(wParam) != 0) return 0;
      EndDialog(dialog, LOWORD(wParam));
      return 1;
    default:
      return 0;
  }
}

}  // namespace

void ShowAlertDialog(const char* templateName) { RunModuleDialog(templateName, nullptr, AlertDialogProc, 0); }

void ShowRefusalAlert(RefusalKind kind) { ShowAlertDialog(kind == RefusalNoAdvanceState ? "REFUSAL2" : "REFUSAL3"); }

void ShowNotEnoughMemoryAlert() { ShowAlertDialog("NOT_ENOUGH_MEMORY"); }
