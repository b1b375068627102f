// The main dialog's window procedure and its modal run. Each message goes to
// one entry of the portable model (ui/main_dialog_model.h); the procedure
// only decodes the message and returns what the message wants.
#include <windows.h>

#include <vector>

#include "platform/module_instance.h"
#include "records/plugin_records.h"
#include "records/window_side.h"
#include "ui/control_state.h"
#include "ui/main_dialog_model.h"
#include "ui/skin_paint.h"
#include "ui/win32/activation_context.h"
#include "ui/win32/small_dialogs_shared.h"
#include "ui/win32/win32_dialog_support.h"
#if !defined(_WIN64)
#include "ui/control_table.h"
#include "ui/win32/bitmap_push_button.h"
#endif

#if defined(_WIN64)
#define QB_DIALOG_EXPORT
#else
// The 32-bit module exports its dialog procedure by name.
#define QB_DIALOG_EXPORT __declspec(dllexport)
#endif

extern "C" QB_DIALOG_EXPORT INT_PTR CALLBACK DudaderoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

std::vector<HICON> gDialogIcons;

// A host's script asks the stored value of a painted control (wParam: its
// id) with this registered message; the answer is the message's result.
UINT StoredValueMessage() {
  static const UINT message = RegisterWindowMessageA("QuillabrandStoredValue");
  return message;
}

INT_PTR AnswerDialogMessage(HWND dialog, LONG_PTR result) {
  SetWindowLongPtrA(dialog, DWLP_MSGRESULT, result);
  return TRUE;
}

#if !defined(_WIN64)
// The 32-bit module's draw-item handling. It returns for push buttons
// (kind 4), kind 5 (no control has it) and icon buttons (kind 7) before it
// asks for kind 7, the kind the bitmap-button painter serves: the module
// carries the painter, which never runs.
INT_PTR OnDrawItem(HWND dialog, int controlId, const DRAWITEMSTRUCT* item) {
  const ControlKind kind = GetControlKind(controlId);
  if (kind == KindPushButton || kind == 5 || kind == KindIconButton) return 1;
  // Asked of the table again: a test of `kind` would be folded away, and the
  // painter with it.
  if (IsIconButtonControl(controlId)) DrawBitmapPushButton(dialog, controlId, item);
  return 1;
}
#endif

// The procedure handed to the dialog call passes every message on unchanged.
INT_PTR CALLBACK DudaderoForwarder(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return DudaderoProc(dialog, message, wParam, lParam);
}

}  // namespace

extern "C" INT_PTR CALLBACK DudaderoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == StoredValueMessage() && message != 0)
    return AnswerDialogMessage(dialog, GetControlValue(static_cast<int>(wParam)));
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(dialog, reinterpret_cast<PluginGlobals*>(lParam));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(dialog, &paint);
      OnPaintDialog(dialog, paint.hdc);
      EndPaint(dialog, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      OnEraseDialogBackground(dialog, reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_CTLCOLORSTATIC:
      // The logo draws its picture without a background.
      return reinterpret_cast<INT_PTR>(GetStockObject(HOLLOW_BRUSH));
    case WM_DRAWITEM:
#if defined(_WIN64)
      return 1;  // no control of the dialog is owner-drawn
#else
      return OnDrawItem(dialog, static_cast<int>(wParam), reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
#endif
    case WM_COMMAND:
      OnDialogCommand(dialog, LOWORD(wParam), HIWORD(wParam));
      return 1;
    case WM_TIMER:
      OnDialogTimer(dialog, wParam);
      return 1;
    case WM_MOUSEMOVE:
      OnDialogMouseMove(dialog, wParam, lParam);
      return 1;
    // The dialog class takes double clicks: the second of two quick clicks
    // comes as one and presses as the first did.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      OnDialogButtonDown(dialog, message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK, wParam, lParam);
      return 1;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      OnDialogButtonUp(dialog, message == WM_RBUTTONUP);
      return 1;
    case WM_CAPTURECHANGED:
      OnDialogCaptureChanged(dialog, reinterpret_cast<void*>(lParam));
      return 0;
    case WM_CANCELMODE:
      OnDialogCancelMode(dialog);
      return 0;
    case WM_SETCURSOR:
      if (!OnDialogSetCursor(dialog, reinterpret_cast<void*>(wParam), LOWORD(lParam) == HTCLIENT)) return 0;
      return AnswerDialogMessage(dialog, TRUE);
    default:
      return 0;
  }
}

void KeepDialogIcon(HICON icon) { gDialogIcons.push_back(icon); }

INT_PTR RunModuleDialog(const char* templateName, HWND owner, DLGPROC procedure, LPARAM parameter) {
  HMODULE module = static_cast<HMODULE>(QueryModuleInstance());
#if defined(_WIN64)
  ModuleActivationContext context(module);
#endif
  return DialogBoxParamA(module, templateName, owner, procedure, parameter);
}

void RunMainDialog(PluginGlobals* globals) {
  const PlatformData* platform = globals->filterRecord->platformData;
  HWND owner = platform ? reinterpret_cast<HWND>(platform->hwnd) : nullptr;
  INT_PTR result = RunModuleDialog("VEVAREDERAZIZERUD", owner, DudaderoForwarder, reinterpret_cast<LPARAM>(globals));
  SmallDialogs().fileDialogOpen = false;
  SetMainDialogWindow(nullptr);
  globals->dialogWindow = nullptr;
  for (HICON icon : gDialogIcons) DestroyIcon(icon);
  gDialogIcons.clear();
  // A dialog that could not open (or ended other than by OK or Cancel) ends
  // the run as a cancel would: a host that asked for the dialog never gets a
  // silent OK.
  if (!DidMainDialogEndWithOk(static_cast<int>(result)) && *globals->result == noErr)
    *globals->result = userCanceledErr;
}

void ClearMainDialogWindow() { SetMainDialogWindow(nullptr); }

void SetWaitCursor() { SetDialogWaitCursor(); }

void ResetArrowCursor() { RestoreArrowCursor(); }

void RepaintControlFrame(void* window, int controlId) { RepaintControl(window, controlId); }

void DrawPreviewTileInDialog(PluginGlobals* globals, int32_t row) {
  DrawPreviewTileRows(globals, globals->dialogWindow, row);
}
