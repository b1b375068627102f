// What the memory dots do: store the settings with a thumbnail, recall
// them, show the thumbnail of the dot under the pointer, and the clicks on
// the dots and on the thumbnail.
#include "sdk/module_variant.h"
#include "records/plugin_records.h"
#include "files/preset_thumbnail.h"
#include "files/state_files.h"
#include "resources/resource_ids.h"
#include "ui/control_state.h"
#include "ui/file_prompt_commands.h"
#include "ui/memory_dots.h"
#include "ui/mouse_input.h"
#include "ui/skin_paint.h"

namespace {
// The size, in pixels, asked of the thumbnail read back from a dot's file.
constexpr int32_t kDotThumbnailPixels = 88;

// Guards the dot entries below, so an index of -1, as FindFreeDot or shownDot can give, changes
// nothing.
bool IsDotIndex(int index) { return index >= 0 && index < kMemoryDotCount; }

// Changes the state and repaints the dot's control so its bitmap follows; the kept flag is left
// alone.
void SetDotState(PluginGlobals* globals, void* window, int index, int16_t state) {
  GetWorkBlock(globals)->dotStates[index] = state;
  RepaintControl(window, GetWorkBlock(globals)->dotControlIds[index]);
}
}  // namespace

// InitMemoryDotSlots has just set every state to empty, so at dialog start only the kept dots come
// back as stored; the others stay empty.
void PaintMemoryDots(void* window, PluginGlobals* globals) {
  WorkBlock* work = GetWorkBlock(globals);
  for (int i = 0; i < kMemoryDotCount; ++i) {
    if (work->dotKept[i]) work->dotStates[i] = kDotStored;
    RepaintControl(window, work->dotControlIds[i]);
  }
}

// Sweeps every dot rather than tracking one index, so any dot left current becomes stored.
void UnmarkCurrentDot(PluginGlobals* globals, void* window) {
  for (int i = 0; i < kMemoryDotCount; ++i)
    if (GetWorkBlock(globals)->dotStates[i] == kDotCurrent) SetDotState(globals, window, i, kDotStored);
}

// An invalid index still clears the current mark and leaves no dot current.
void MarkCurrentDot(PluginGlobals* globals, void* window, int index) {
  UnmarkCurrentDot(globals, window);
  if (IsDotIndex(index)) SetDotState(globals, window, index, kDotCurrent);
}

int FindEmptyDot(PluginGlobals* globals) {
  for (int i = 0; i < kMemoryDotCount; ++i)
    if (GetWorkBlock(globals)->dotStates[i] == kDotEmpty) return i;
  return -1;
}

// Writes the state and the kept flag without a repaint, unlike SetDotState.
void KeepDotStored(PluginGlobals* globals, int index) {
  if (!IsDotIndex(index)) return;
  GetWorkBlock(globals)->dotStates[index] = kDotStored;
  GetWorkBlock(globals)->dotKept[index] = 1;
}

// The thumbnail is captured before SaveMemoryDot writes the file, so the file gets the fresh
// picture. hoveredDot is reset to -1 so that HoverMemoryDot sees a new index and reloads the
// thumbnail from the file just written.
void StoreMemoryDot(PluginGlobals* globals, void* window, int index) {
  if (!IsDotIndex(index)) return;
  CaptureDialogThumbnail(globals);
  SaveMemoryDot(globals, index);
  MarkCurrentDot(globals, window, index);
  GetWorkBlock(globals)->hoveredDot = -1;
  HoverMemoryDot(globals, window, true, index);
}

// The controls are rewritten so that a later read of the controls keeps the recalled values.
// Rendering is left to the caller through refresh, as OnDialogCommand does with ApplyAndRefresh.
void RecallMemoryDot(PluginGlobals* globals, void* window, int index, bool* refresh) {
  if (!IsDotIndex(index)) return;
  LoadMemoryDot(globals, index);
  MarkCurrentDot(globals, window, index);
  ShowSettingsInControls(window, globals);
  *refresh = true;
}

// Returns whether the file was read, not whether it held a picture. A readable file without a
// thumbnail gives true with the thumbnail emptied.
bool LoadDotThumbnail(PluginGlobals* globals, int index, void* window) {
  ClearThumbnail(globals);
  PathRecord path;
  bool fileRead = false;
  // A nonzero answer from MemoryDotPath skips the read and leaves fileRead false.
  if (MemoryDotPath(&path, index, 0) == 0 &&
      LoadMemoryDotThumbnail(&path, &GetWorkBlock(globals)->dotThumbnail, globals, kDotThumbnailPixels, &fileRead)) {
    RepaintControl(window, QB_IDC_DOT_THUMBNAIL);
  } else {
    ClearDotThumbnail(globals, window);  // no picture, not another dot's
  }
  return fileRead;
}

void ShowDotThumbnail(PluginGlobals* globals, void* window, int index) {
  if (!IsDotIndex(index)) return;
  WorkBlock* work = GetWorkBlock(globals);
  // A dot whose file cannot be read is not shown: a click on the empty
  // thumbnail then recalls nothing.
  work->shownDot = LoadDotThumbnail(globals, index, window) ? index : -1;
  // Set after the load because ClearDotThumbnail, reached on a failed load, resets hoveredDot to
  // -1. Keeping the index even for an unreadable file stops HoverMemoryDot from retrying the load
  // on every move over the same dot.
  work->hoveredDot = index;
}

// The modifier flags come from the button-down that began the press. For example, a control-click
// on an empty dot stores it with kept 0, so FindFreeDot may pick it again; a plain click stores it
// with kept 1.
void OnMemoryDotClick(PluginGlobals* globals, void* window, int index, bool* refresh) {
  if (!IsDotIndex(index)) return;
  WorkBlock* work = GetWorkBlock(globals);
  const int16_t state = work->dotStates[index];
  if (state != kDotStored && state != kDotCurrent) {
    work->dotKept[index] = globals->controlClick ? 0 : 1;
    StoreMemoryDot(globals, window, index);
  } else if (globals->rightClick) {
    // The right button empties and un-keeps the dot and clears the thumbnail, whichever dot it
    // showed.
    work->dotKept[index] = 0;
    SetDotState(globals, window, index, kDotEmpty);
    ClearDotThumbnail(globals, window);
  } else if (globals->controlClick) {
    // The control key on a dot with settings clears only the kept flag; the state stays, and the
    // repaint shows the unkept bitmap.
    work->dotKept[index] = 0;
    RepaintControl(window, work->dotControlIds[index]);
  } else {
    RecallMemoryDot(globals, window, index, refresh);
  }
}

// A recall uses shownDot, which is -1 when no readable dot is shown, and then changes nothing.
void OnDotThumbnailClick(PluginGlobals* globals, void* window, bool* refresh) {
  const bool anyClickRecalls = GetModuleVariant() == ModuleVariant32;
  if (!anyClickRecalls && globals->rightClick) {
    ExportMemoryDotsPage(globals, window);
  } else if (!anyClickRecalls && globals->controlClick) {
    RerenderTaggedPresets(globals, window);
  } else {
    RecallMemoryDot(globals, window, GetWorkBlock(globals)->shownDot, refresh);
  }
}

// Uses FindFreeDot, not FindEmptyDot, so the first unkept dot is overwritten even if it holds
// settings. Its kept flag stays unset.
void StoreOpeningSettingsInDot(void* dialog, PluginGlobals* globals) {
  const int index = FindFreeDot(globals);
  if (index < 0) return;
  StoreMemoryDot(globals, dialog, index);
  ShowDotThumbnail(globals, dialog, index);
}
