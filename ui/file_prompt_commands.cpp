/*
 * Runs the file prompts of the dialog's commands and hands each chosen path to the worker that
 * saves, loads, exports or re-renders. A dialog counts as answered only when it returns 1. The two
 * HTML page commands share gPageCommandBusy, held by a BusyScope for the whole command, so a page
 * command started while one runs returns 0 at once. PSD exports run through RunProgressDialog as
 * kExportJobPsd.
 */
#include "ui/file_prompt_commands.h"

#include "files/batch_rerender.h"
#include "files/file_io.h"
#include "files/file_prompts.h"
#include "files/html_pages.h"
#include "files/psd_export.h"
#include "files/text_strings.h"
#include "records/plugin_records.h"
#include "records/window_side.h"
#include "ui/export_job.h"
#include "ui/file_dialogs.h"

namespace {
constexpr int16_t kNoFolderRecord = 97;
constexpr int32_t kCustomExportSize = 6;

// Set from the start of a page command to its end, whichever way it ends.
bool gPageCommandBusy = false;
// The destructor clears the flag on every return path, including a dismissed prompt.
struct BusyScope {
  explicit BusyScope(bool* flag) : flag(flag) { *flag = true; }
  ~BusyScope() { *flag = false; }
  bool* flag;
};

// "Save an HTML page" in the export folder; false when dismissed.
bool PromptForHtmlPage(PluginGlobals* globals, const char* defaultName, PathRecord* page) {
  char file[kPathSize];
  // The default name goes into the buffer the dialog overwrites with the chosen path.
  CopyText(file, defaultName);
  if (ShowSaveFileDialog(file, nullptr, GetParameterBlock(globals)->exportFolder, kHtmlFiles, "Save an HTML page") !=
      1) {
    return false;
  }
  CopyIntoPathRecord(page, file, kPathSize);
  return true;
}
}  // namespace

void SavePresetWithDialog(PluginGlobals* globals) {
  char file[kPathSize];
  GetSavePromptName(globals, file);
  if (ShowSaveFileDialog(file, nullptr, GetParameterBlock(globals)->settingsFolder, kPresetFiles,
                         "Save a settings file") == 1) {
    SavePresetToChosenPath(globals, file);
  }
}

bool OpenPresetWithDialog(PluginGlobals* globals) {
  char file[kPathSize] = "";
  // The dialog browses from a copy: the settings folder follows only a file that loads.
  char folder[kPathSize];
  CopyText(folder, GetParameterBlock(globals)->settingsFolder);
  if (ShowOpenFileDialog(file, nullptr, folder, kPresetFiles, "Open a settings file", globals) != 1) return false;
  return OpenPresetFromChosenPath(globals, file);
}

bool ChooseSourceFolder(PluginGlobals* globals, char* folderText, int32_t filterType) {
  char file[kPathSize] = "";
  // A null folder counts as a dismissed prompt.
  if (!folderText ||
      ShowOpenFileDialog(file, nullptr, folderText, filterType, "Choose any file in the source folder", globals) != 1) {
    return false;
  }
  return TakeSourceFolder(folderText, file);
}

int16_t ChooseFolderIntoRecord(PluginGlobals* globals, PathRecord* record) {
  if (!record) return kNoFolderRecord;
  // 0 when a folder was taken, kFileOpenError otherwise.
  return ChooseSourceFolder(globals, record->path, kAllFiles) ? 0 : kFileOpenError;
}

void StartPsdExport(PluginGlobals* globals) {
  // The PSD size dialog has no owner: the main dialog may have ended while
  // it ran, and then no export starts.
  if (globals->dialogEndCode != 0) return;
  // The custom size mode is set before the prompt, so it stays even when the prompt is dismissed.
  GetParameterBlock(globals)->slots[Slot::exportSizeMode] = kCustomExportSize;
  PromptAndExportPsd(globals, "Quillabrand result.psd");
}

int16_t PromptAndExportPsd(PluginGlobals* globals, const char* defaultName) {
  char file[kPathSize];
  CopyText(file, defaultName);
  if (ShowSaveFileDialog(file, nullptr, GetParameterBlock(globals)->exportFolder, kPsdFiles, "Save a PSD file") != 1) {
    return kExportCancelled;
  }
  PathRecord path;
  CopyIntoPathRecord(&path, file, kPathSize);
  uint8_t cancelled = 0;
  return RunProgressDialog(globals, &path, &cancelled, kExportJobPsd);
}

int16_t ExportPresetsPage(PluginGlobals* globals, void* dialog, int32_t kind) {
  // A page command already running gives 0 rather than kExportCancelled.
  if (gPageCommandBusy) return 0;
  BusyScope busy(&gPageCommandBusy);
  ParameterBlock* block = GetParameterBlock(globals);
  PathRecord page;
  // A chosen source folder stays in the block even when the page prompt that follows is dismissed.
  if (!ChooseSourceFolder(globals, block->sourceFolder, kPresetFiles) ||
      !PromptForHtmlPage(globals, "Quillabrand presets.html", &page)) {
    return kExportCancelled;
  }
  PathRecord folder;
  CopyIntoPathRecord(&folder, block->sourceFolder, kPathSize);
  // This calls the four-argument ExportPresetsPage, which takes path records, not this function
  // again.
  return ExportPresetsPage(globals, &folder, &page, kind);
}

int16_t ExportMemoryDotsPage(PluginGlobals* globals, void* dialog) {
  if (gPageCommandBusy) return 0;
  BusyScope busy(&gPageCommandBusy);
  PathRecord page;
  if (!PromptForHtmlPage(globals, "Quillabrand memory dots.html", &page)) return kExportCancelled;
  uint8_t cancel = 0;
  return ExportMemoryDotsPageAs(globals, &page, &cancel);
}

void RerenderTaggedPresets(PluginGlobals* globals, void* dialog) {
  char* folder = GetParameterBlock(globals)->sourceFolder;
  // The three-argument RerenderTaggedPresets does the work, with the folder just chosen.
  if (ChooseSourceFolder(globals, folder, kPresetFiles)) RerenderTaggedPresets(globals, dialog, folder);
}
