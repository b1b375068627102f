// The main dialog's behaviour, one entry per window message. The dialog
// procedure (DudaderoProc, ui/win32/) calls exactly one of these from each
// message handler and returns what the comment says; everything the entries
// do to windows goes through ui/dialog_seam.h.
#pragma once

#include <cstdint>

struct PluginGlobals;
struct SettingsSnapshot;

// WM_INITDIALOG (lParam is the PluginGlobals pointer): keeps the pointer and
// runs the opening sequence. The procedure returns 0 (no default focus).
void OnInitDialog(void* dialog, PluginGlobals* globals);
// WM_PAINT, between BeginPaint and EndPaint on dc: the preview pane (with the
// white margin, when there is a preview) and every painted control. Returns 0.
void OnPaintDialog(void* dialog, void* dc);
// WM_ERASEBKGND with its dc: white fill, then the skin bitmap. Returns 1.
void OnEraseDialogBackground(void* dialog, void* dc);
// WM_COMMAND: id = LOWORD(wParam), code = HIWORD(wParam). Returns 1.
void OnDialogCommand(void* dialog, int id, int code);
// WM_TIMER: the edit-box refresh timer (8064) ends the edit pause; other
// timers are not the dialog's. Returns 1.
void OnDialogTimer(void* dialog, uintptr_t timerId);
// WM_LBUTTONDOWN (right false) and WM_RBUTTONDOWN (right true), and their
// double-click messages: hit test; for a press, the edit pause ended, then
// capture and the posted first move; nothing while a press is held. Returns 1.
void OnDialogButtonDown(void* dialog, bool right, uintptr_t wParam, intptr_t lParam);
// WM_MOUSEMOVE. Returns 1.
void OnDialogMouseMove(void* dialog, uintptr_t wParam, intptr_t lParam);
// WM_LBUTTONUP (right false) and WM_RBUTTONUP (right true). Returns 1.
void OnDialogButtonUp(void* dialog, bool right);
// WM_CAPTURECHANGED (lParam: the window that takes the capture, none on a
// release): while a press is in progress and the capture goes to another
// window, ends the press without its click. Returns 0.
void OnDialogCaptureChanged(void* dialog, void* newCapture);
// WM_CANCELMODE: a press in progress ends without its click, as at a lost
// capture. The procedure returns 0, so the default handling runs on.
void OnDialogCancelMode(void* dialog);
// WM_SETCURSOR (window: wParam, clientArea: the hit test is HTCLIENT): true
// when the dialog shows its hand or grab itself (the procedure then answers
// TRUE); false leaves the cursor to the default handling.
bool OnDialogSetCursor(void* dialog, void* window, bool clientArea);

// The module-wide state of the open dialog.
PluginGlobals* GetDialogGlobals();
void* GetMainDialogWindow();                    // null when no dialog is open
void SetMainDialogWindow(void* dialog);         // the layout records it; null clears it
SettingsSnapshot* GetCancelSnapshot();          // the settings the dialog opened with
bool DidMainDialogEndWithOk(int dialogResult);  // RunMainDialog's answer: result 3

// The routines of the dialog that other parts of the dialog call.
void InitMainDialog(void* dialog, PluginGlobals* globals, SettingsSnapshot* cancelSnapshot);
// Ends the dialog for ids 3 (OK) and 2 (Cancel); false for every other id and
// while the batch re-render or the progress dialog runs.
bool EndMainDialog(PluginGlobals* globals, int16_t id, SettingsSnapshot* cancelSnapshot, void* dialog);
// Controls into settings, preview render, preview pane drawn again.
void ApplyAndRefresh(void* dialog, PluginGlobals* globals);
// A number box changed: the slider follows at once, the refresh one second
// after the last keystroke.
void ScheduleRefreshFromEdit(void* dialog, int16_t id);
// Ends a pending edit pause as its timer does: the number boxes read (each
// parsed, clamped and rewritten with the number in use), the pause's own undo
// state recorded, the preview rendered. Every command but OK and Cancel, and
// every press, calls it first, so that it acts on the numbers the person sees
// and Undo steps as if the person had waited; nothing when no pause is pending.
void EndEditPause(void* dialog, PluginGlobals* globals);
