// What the plug-in asks of its windows: the main dialog, alerts, the
// progress dialog, cursors, repainting, drawing the preview, painting pixels
// into a window and opening the browser. The window side implements it: the
// Windows modules with real windows, the native build and the tests with
// none (ui/headless/).
#pragma once

#include <cstdint>

#include "image/colour_records.h"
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
// Runs one of the module's alert templates without an owner; a template the
// module does not carry shows nothing, and the caller goes on as after it.
void ShowAlertDialog(const char* templateName);
void ShowNotEnoughMemoryAlert();
void ShowAboutBox();

// The export progress dialog. Runs job kind (ExportJobKind) on argument
// (the PathRecord of the file to write): 0 when the job ran to its end, 199
// when a progress dialog is open already (it comes to the top) or the job
// was cancelled, which also sets *cancelled.
int16_t RunProgressDialog(PluginGlobals* globals, void* argument, uint8_t* cancelled, int32_t kind);
// Shows the percent of the export, with the pass and the pass total of the
// globals, while the progress dialog is open.
void ShowProgressPercent(PluginGlobals* globals, int32_t done, int32_t total, int32_t pass);
bool IsProgressDialogOpen();
// Shows "Cancelling..." and sets the dialog's cancel request.
void ShowProgressCancelling(PluginGlobals* globals);

// The dialog's cursors; the module-wide state records the last one set.
void SetWaitCursor();
void ResetArrowCursor();

// Repaints the frame of a control of the main dialog (nothing without one).
void RepaintControlFrame(void* window, int controlId);
// Asks for the whole dialog to be painted again (nothing without one).
void RequestDialogRepaint(void* window);
// The batch re-render shows each preset it loads: the settings go into the
// controls and come back from them, the preview is rendered and the dialog
// painted again. Without a window only the preview is rendered.
void ShowLoadedPresetInDialog(void* window, PluginGlobals* globals);

// The PSD size dialog; OK starts the export (its save prompt, then the
// progress dialog). True when it ended with OK; false when dismissed or when
// it is open already (it comes to the top). It has no owner: the main dialog
// stays usable beside it and closes it when it ends.
bool RunPsdSizeDialog(PluginGlobals* globals);

// The colour chooser: the host's colour services when it offers them, else
// the system's colour dialog. True with the chosen colour; false when
// cancelled (the colour stays).
bool ChooseColour(PluginGlobals* globals, RgbColour16* colour, const char* prompt);

// The system's open and save dialogs (file_dialogs.h has their types and
// rules): 1 for OK, 0 for cancel or when a file dialog is already open.
// file: in, the default name (the open dialog starts empty); out, the full
// path (260 bytes). fileTitle (260 bytes) receives the chosen file's name
// and folder the chosen file's folder, each when given; folder is also
// where the dialog starts.
int32_t ShowSaveFileDialog(char* file, char* fileTitle, char* folder, int32_t type, const char* title);
int32_t ShowOpenFileDialog(char* file, char* fileTitle, char* folder, int32_t type, const char* title,
                           PluginGlobals* globals);

// Draws the host's preview tile into the dialog's preview control.
void DrawPreviewTileInDialog(PluginGlobals* globals, int32_t row);

// Sets the rectangle's pixels of a window from rows of RGB bytes
// (width x height x 3).
void PaintWindowPixels(void* window, const Rect* rect, const uint8_t* rgb);

// Opens a file or a web address in the user's browser; the shell's result
// (above 32 when the browser was started).
intptr_t OpenInUserBrowser(const char* target);
