#include "files/batch_rerender.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "files/file_io.h"
#include "files/preset_file.h"
#include "files/preset_thumbnail.h"
#include "files/state_files.h"
#include "files/text_strings.h"
#include "params/effect_defaults.h"
#include "platform/files.h"
#include "records/plugin_records.h"
#include "records/window_side.h"
#include "resources/resource_ids.h"

namespace {

bool gBatchBusy = false;

bool CollectEntry(const FolderEntry* entry, void* context) {
  static_cast<std::vector<FolderEntry>*>(context)->push_back(*entry);
  return true;
}

bool IsTaggedName(const char* name) { return FindText("z7z", name, true) >= 0 || FindText("z3z", name, true) >= 0; }

// Loads, renders and saves one tagged file; true when it was saved again.
bool RerenderPreset(PluginGlobals* globals, void* dialog, const PathRecord* path, const char* name) {
  ClearThumbnail(globals);
  ResetEffectDefaults(globals);
  // Only a file that reads whole, its picture included, is saved again: a
  // text, an archive or a preset with a damaged picture keeps its bytes.
  if (LoadWholePresetFile(globals, path) != kPresetFileDone) return false;
  std::snprintf(GetParameterBlock(globals)->presetName, kPathFieldSize, "%s", name);
  ShowLoadedPresetInDialog(dialog, globals);
  CaptureDialogThumbnail(globals);
  return SavePresetFile(globals, path) == kPresetFileDone;
}

}  // namespace

bool MakeFinishedPresetName(char* out, int capacity, const char* name) {
  const int dot = FindLastDot(name);
  const int keep = dot >= 0 ? dot : int(std::strlen(name));
  const int written = std::snprintf(out, size_t(capacity), "%.*s.z3z", keep, name);
  if (written < 0 || written >= capacity) {
    if (capacity > 0) out[0] = '\0';
    return false;
  }
  return true;
}

bool IsBatchRerenderRunning() { return gBatchBusy; }

void RerenderTaggedPresets(PluginGlobals* globals, void* dialog, const char* folder) {
  if (gBatchBusy) return;
  gBatchBusy = true;
  ParameterBlock* block = GetParameterBlock(globals);
  std::vector<FolderEntry> entries;
  if (folder && *folder) {
    // The user's settings are kept in memory as well as in the spare dot, so
    // a spare file that cannot be written loses nothing.
    const ParameterBlock kept = *block;
    SaveMemoryDot(globals, kSpareMemoryDot);
    RequestDialogRepaint(dialog);
    // Names are taken first: renamed files must not come round again.
    if (ListPlatformFolder(folder, CollectEntry, &entries)) {
      SetWaitCursor();
      for (const FolderEntry& entry : entries) {
        PathRecord path;
        if (entry.isDirectory || entry.isReadOnly || !IsTaggedName(entry.name) ||
            JoinPath(&path, folder, entry.name, kPathSize) != 0) {
          continue;
        }
        if (!RerenderPreset(globals, dialog, &path, entry.name) || FindText("z7z", entry.name, true) < 0) continue;
        char finished[kPathSize];
        PathRecord finishedPath;
        if (MakeFinishedPresetName(finished, kPathSize, entry.name) &&
            JoinPath(&finishedPath, folder, finished, kPathSize) == 0) {
          RenamePlatformFile(path.path, finishedPath.path);  // an existing name keeps the file as it is
        }
      }
    }
    // Dot 25 brings back the thumbnail of the settings as they were; the copy
    // in memory brings the settings back even when dot 25 could not be kept.
    LoadMemoryDot(globals, kSpareMemoryDot);
    *block = kept;
    // The controls showed the last preset: the dialog's next read of them
    // must find the user's settings again.
    ShowLoadedPresetInDialog(dialog, globals);
  }
  ResetArrowCursor();
  gBatchBusy = false;
}
