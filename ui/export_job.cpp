/*
 * Starts the WorkBlock's export job by kind, handing the PSD or JPEG exporter the stored path and
 * the WorkBlock's cancel flag; any other kind returns 0 at once.
 */
#include "ui/export_job.h"

#include "files/jpeg_files.h"
#include "files/psd_export.h"
#include "records/plugin_records.h"
#include "records/window_side.h"

int16_t RunExportJob(PluginGlobals* globals) {
  WorkBlock* work = GetWorkBlock(globals);
  const auto* path = static_cast<const PathRecord*>(work->exportArgument);
  switch (work->exportKind) {
    case kExportJobPsd:
      return ExportPsd(globals, path, &work->exportCancel);
    case kExportJobJpeg:
      return ExportJpeg(globals, path, &work->exportCancel);
    default:
      return 0;
  }
}
