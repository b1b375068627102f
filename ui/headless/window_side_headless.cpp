// Without a window system there is no dialog to show: these entries keep the
// selector flow whole. The file dialogs ask the answerer, the progress
// dialog runs its job at once, and the browser is the shell's.
#include "ui/headless/window_side_headless.h"

#include "platform/shell.h"
#include "records/plugin_records.h"
#include "records/window_side.h"
#include "render/preview_tiles.h"
#include "ui/export_job.h"
#include "ui/file_dialogs.h"

namespace {
WindowPixelPainter gWindowPainter = nullptr;
// Starts with the shell opener; SetBrowserOpener never leaves it null.
BrowserOpener gOpener = OpenWithShell;
FileDialogAnswerer gAnswerer = nullptr;
// Makes a file dialog asked for from inside the answerer count as dismissed.
bool gFileDialogOpen = false;
bool gProgressOpen = false;

int32_t AnswerFileDialog(char* file, char* fileTitle, char* folder, int32_t type, const char* title, bool forSave) {
  // Re-entry, a null buffer or no answerer all return 0, as a dismissed dialog does.
  if (gFileDialogOpen || !file || !gAnswerer) return 0;
  gFileDialogOpen = true;
  const bool chosen = gAnswerer(file, type, title, forSave);
  gFileDialogOpen = false;
  if (!chosen) return 0;
  // Whatever the answerer wrote, the path is cut to 260 bytes.
  file[259] = '\0';
  KeepChosenFile(file, fileTitle, folder);
  return 1;
}
}  // namespace

void SetFileDialogAnswerer(FileDialogAnswerer answerer) { gAnswerer = answerer; }

int32_t ShowSaveFileDialog(char* file, char* fileTitle, char* folder, int32_t type, const char* title) {
  return AnswerFileDialog(file, fileTitle, folder, type, title, true);
}

int32_t ShowOpenFileDialog(char* file, char* fileTitle, char* folder, int32_t type, const char* title, PluginGlobals*) {
  // The open dialog starts with an empty name, while save passes its default name to the answerer.
  if (file) file[0] = '\0';
  return AnswerFileDialog(file, fileTitle, folder, type, title, false);
}

int16_t RunProgressDialog(PluginGlobals* globals, void* argument, uint8_t* cancelled, int32_t kind) {
  *cancelled = 0;
  // A second run while one is open gives 199 with cancelled left at 0.
  if (gProgressOpen) return 199;
  WorkBlock* work = GetWorkBlock(globals);
  work->exportArgument = argument;
  work->exportKind = kind;
  work->exportCancel = 0;
  gProgressOpen = true;
  // The job runs to its end here; its result is dropped, and only the cancel flag decides between
  // 0 and 199.
  RunExportJob(globals);
  gProgressOpen = false;
  if (!work->exportCancel) return 0;
  *cancelled = 1;
  return 199;
}

bool IsProgressDialogOpen() { return gProgressOpen; }

void ShowProgressCancelling(PluginGlobals* globals) {
  // Has an effect only while a job runs, which sees the flag through the pointer RunExportJob
  // handed it.
  if (gProgressOpen) GetWorkBlock(globals)->exportCancel = 1;
}

// The size and colour dialogs report being dismissed.
bool RunPsdSizeDialog(PluginGlobals*) { return false; }
bool ChooseColour(PluginGlobals*, RgbColour16*, const char*) { return false; }
void ShowAlertDialog(const char*) {}
void RequestDialogRepaint(void*) {}
// Only the preview is rendered, with no controls involved.
void ShowLoadedPresetInDialog(void*, PluginGlobals* globals) { RenderPreview(globals); }

void SetWindowPixelPainter(WindowPixelPainter painter) { gWindowPainter = painter; }
void SetBrowserOpener(BrowserOpener opener) { gOpener = opener ? opener : OpenWithShell; }

void RunMainDialog(PluginGlobals*) {}
void ClearMainDialogWindow() {}
void ClearOpenWindowFlags() {}
void ShowRefusalAlert(RefusalKind) {}
void ShowNotEnoughMemoryAlert() {}
void ShowAboutBox() {}
void ShowProgressPercent(PluginGlobals*, int32_t, int32_t, int32_t) {}
void SetWaitCursor() {}
void ResetArrowCursor() {}
void RepaintControlFrame(void*, int) {}
void DrawPreviewTileInDialog(PluginGlobals*, int32_t) {}

void PaintWindowPixels(void* window, const Rect* rect, const uint8_t* rgb) {
  // Without a painter nothing is drawn.
  if (gWindowPainter) gWindowPainter(window, rect, rgb);
}

intptr_t OpenInUserBrowser(const char* target) { return gOpener(target); }
