// The progress dialog ZELTO_PROGRESS: its one-shot timer starts the export
// job a second after the box is shown, inside the box's modal loop; the box
// shows the percent done and closes itself when the job returns.
#include <windows.h>

#include <cstdio>

#include "records/plugin_records.h"
#include "records/window_side.h"
#include "resources/resource_ids.h"
#include "ui/dialog_seam.h"
#include "ui/export_job.h"
#include "ui/skin_paint.h"
#include "ui/win32/small_dialogs_shared.h"
#include "ui/win32/win32_dialog_support.h"

namespace {

constexpr UINT_PTR kProgressTimer = 993;
constexpr int16_t kProgressCancelled = 199;

void SetPercentText(HWND dialog, const char* text) {
  SetDlgItemTextA(dialog, QB_IDC_PROGRESS_PERCENT, text);
  // The job keeps the message loop busy: paint the text now.
  if (HWND control = GetDlgItem(dialog, QB_IDC_PROGRESS_PERCENT)) UpdateWindow(control);
}

void EndProgressDialog(HWND dialog) {
  KillTimer(dialog, kProgressTimer);
  RestoreArrowCursor();
  EndDialog(dialog, 1);
  SmallDialogs().progress = nullptr;
}

INT_PTR CALLBACK ProgressDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  SmallDialogState& state = SmallDialogs();
  switch (message) {
    case WM_INITDIALOG: {
      auto* globals = reinterpret_cast<PluginGlobals*>(lParam);
      state.progressGlobals = globals;
      state.progress = dialog;
      CenterDialog(dialog);
      ShowWindow(dialog, SW_SHOWNORMAL);
      BringDialogToTop(dialog);
      SetDialogWaitCursor();
      SetTimer(dialog, kProgressTimer, 1000, nullptr);
      GetWorkBlock(globals)->exportCancel = 0;
      return 0;
    }
    case WM_TIMER:
      if (wParam != kProgressTimer) return 0;
      KillTimer(dialog, kProgressTimer);
      if (!state.progressJobStarted) {
        state.progressJobStarted = true;
        RunExportJob(state.progressGlobals);
      }
      EndProgressDialog(dialog);
      return 1;
    case WM_CLOSE:
      // Closed before the job started: the job is cancelled, not done.
      if (!state.progressJobStarted) GetWorkBlock(state.progressGlobals)->exportCancel = 1;
      EndProgressDialog(dialog);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

int16_t RunProgressDialog(PluginGlobals* globals, void* argument, uint8_t* cancelled, int32_t kind) {
  *cancelled = 0;
  SmallDialogState& state = SmallDialogs();
  if (state.progress) {
    BringDialogToTop(state.progress);
    return kProgressCancelled;
  }
  WorkBlock* work = GetWorkBlock(globals);
  work->exportArgument = argument;
  work->exportKind = kind;
  work->exportCancel = 0;
  state.progressJobStarted = false;
  const INT_PTR result =
      RunModuleDialog("ZELTO_PROGRESS", nullptr, ProgressDialogProc, reinterpret_cast<LPARAM>(globals));
  state.progress = nullptr;
  work->exportArgument = nullptr;
  // A box that could not open ran no job.
  if (result == -1 || result == 0 || !state.progressJobStarted) work->exportCancel = 1;
  if (!work->exportCancel) return 0;
  *cancelled = 1;
  return kProgressCancelled;
}

bool IsProgressDialogOpen() { return SmallDialogs().progress != nullptr; }

void ShowProgressPercent(PluginGlobals* globals, int32_t done, int32_t total, int32_t pass) {
  HWND dialog = SmallDialogs().progress;
  if (!dialog) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d%%", ComputeProgressPercent(done, total, pass, globals->progressPasses));
  SetPercentText(dialog, text);
  BringDialogToTop(dialog);
}

void ShowProgressCancelling(PluginGlobals* globals) {
  HWND dialog = SmallDialogs().progress;
  if (!dialog) return;
  SetPercentText(dialog, "Cancelling...");
  GetWorkBlock(globals)->exportCancel = 1;
}
