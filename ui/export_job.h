// The jobs the progress dialog runs, and the percent it shows.
#pragma once

#include <cstdint>

struct PluginGlobals;

// The WorkBlock's export job kind.
enum ExportJobKind : int32_t { kExportJobPsd = 2, kExportJobJpeg = 5 };

// The job of the WorkBlock, as the progress dialog's timer starts it; the
// job's result.
int16_t RunExportJob(PluginGlobals* globals);

// The whole export's share done after row of rows in pass (counted from 0)
// of passes: 0 to 100, whatever the counts.
int32_t ComputeProgressPercent(int32_t row, int32_t rows, int32_t pass, int32_t passes);
