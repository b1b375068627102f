// What the plug-in asks of its windows: the main dialog, alerts, the
// progress dialog, cursors, repainting, drawing the preview, painting pixels
// into a window and opening the browser. The window side implements it: the
// Windows modules with real windows, the native build and the tests with
// none (ui/headless/).
#pragma once

#include <cstdint>

#include "sdk/host_interface.h"

struct PluginGlobals;

// The main dialog. Runs it modally: OK leaves the result 0, Cancel puts back
// the opening settings and sets -128.
void RunMainDialog(PluginGlobals* globals);
// Forgets the module-wide main dialog window.
void ClearMainDialogWindow();
// Clears the open flags of the auxiliary windows and the info window handle.
void ClearOpenWindowFlags();

// Small modal messages and the about box. The refusals at Start: a host
// without advanceState, a multichannel image.
enum RefusalKind { RefusalNoAdvanceState = 2, RefusalMultichannel = 3 };
void ShowRefusalAlert(RefusalKind kind);
void ShowNotEnoughMemoryAlert();
void ShowAboutBox();

// The export progress dialog as the renderers see it.
void ShowProgressPercent(PluginGlobals* globals, int32_t done, int32_t total, int32_t pass);
bool IsProgressDialogOpen();
// Shows "Cancelling..." and sets the dialog's cancel request.
void ShowProgressCancelling(PluginGlobals* globals);

// The dialog's cursors; the module-wide state records the last one set.
void SetWaitCursor();
void ResetArrowCursor();

// Repaints the frame of a control of the main dialog (nothing without one).
void RepaintControlFrame(void* window, int controlId);

// Draws the host's preview tile into the dialog's preview control.
void DrawPreviewTileInDialog(PluginGlobals* globals, int32_t row);

// Sets the rectangle's pixels of a window from rows of RGB bytes
// (width x height x 3).
void PaintWindowPixels(void* window, const Rect* rect, const uint8_t* rgb);

// Opens a file or a web address in the user's browser; the shell's result
// (above 32 when the browser was started).
intptr_t OpenInUserBrowser(const char* target);
