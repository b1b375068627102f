// The export progress dialog as the renderers see it.
#pragma once

#include <cstdint>

struct PluginGlobals;

// The whole export's share done after row of rows in pass (counted from 0)
// of passes: 0 to 100, whatever the counts.
int32_t ComputeProgressPercent(int32_t row, int32_t rows, int32_t pass, int32_t passes);

// Shows the percent of the export, with the pass and the pass total of the
// globals, while the progress dialog is open.
void ShowProgressPercent(PluginGlobals* globals, int32_t done, int32_t total, int32_t pass);
bool IsProgressDialogOpen();
// Shows "Cancelling..." and sets the dialog's cancel request.
void ShowProgressCancelling(PluginGlobals* globals);

// The jobs the progress dialog runs (the WorkBlock's export job kind).
enum ExportJobKind : int32_t { kExportJobPsd = 2, kExportJobJpeg = 5 };

// Runs job kind on argument (the PathRecord of the file to write) in the
// progress dialog: 0 when the job ran to its end, 199 when a progress dialog
// is open already (it comes to the top) or the job was cancelled, which
// also sets *cancelled.
int16_t RunProgressDialog(PluginGlobals* globals, void* argument, uint8_t* cancelled, int32_t kind);
// The job of the WorkBlock, as the progress dialog's timer starts it; the
// job's result.
int16_t RunExportJob(PluginGlobals* globals);
