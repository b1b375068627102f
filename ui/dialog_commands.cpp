#include "ui/dialog_commands.h"

#include <cstdio>
#include <initializer_list>

#include "core/plugin_records.h"
#include "core/preview_tiles.h"
#include "resources/resource_ids.h"
#include "ui/control_state.h"
#include "ui/control_table.h"
#include "ui/memory_dots.h"
#include "ui/preview_pixels.h"
#include "ui/skin_paint.h"
#include "ui/undo_state.h"

namespace {
// Zooming needs a preview at all and a host that sub-samples.
bool CanZoom(PluginGlobals* globals) { return CanDrawPreview(globals) && !PreviewCannotZoom(globals); }

void ZoomTo(PluginGlobals* globals, int32_t from, int32_t to, bool* refresh) {
  ParameterBlock* block = GetParameterBlock(globals);
  RescalePreviewPan(globals, from, to);
  block->slots[Slot::previewReduction] = to;
  if (to == globals->dialogFitReduction) block->slots[Slot::panX] = block->slots[Slot::panY] = 0;
  RequestPreviewTile(globals, to);
  *refresh = true;
}
}  // namespace

int32_t GetUndoClass(int id, PluginGlobals* globals) {
  switch (id) {
    case QB_IDC_CANCEL:
    case QB_IDC_OK:
    case QB_IDC_SAVE:
    case QB_IDC_ZOOM_IN:
    case QB_IDC_ZOOM_OUT:
    case QB_IDC_ZOOM_FULL:
    case QB_IDC_PRESETS_PAGE:
    case QB_IDC_UNDO:
      return 0;
    case QB_IDC_LOAD:
      return 2;
    case kEditRefreshCommand:
      return 1;
    case QB_IDC_DOT_THUMBNAIL:
      return GetWorkBlock(globals)->shownDot >= 0 ? 2 : 0;
    default:
      break;
  }
  bool holds;
  int index;
  if (FindDotByControl(globals, id, &holds, &index)) return holds && !globals->controlClick ? 2 : 0;
  const ControlKind kind = GetControlKind(id);
  return kind == KindSlider || kind == KindIconButton || kind == KindDropDownList ? 1 : 0;
}

void PushUndoForCommand(PluginGlobals* globals, int id, void* dialog) {
  ReadSettingsFromControls(dialog, globals);
  const int32_t undoClass = GetUndoClass(id, globals);
  if (undoClass != 0) PushUndoState(globals, undoClass == 2);
}

void StepPreviewZoom(PluginGlobals* globals, void*, int id, bool* refresh) {
  if (!CanZoom(globals)) return;
  const int32_t k = GetParameterBlock(globals)->slots[Slot::previewReduction];
  const int32_t fit = globals->dialogFitReduction;
  if (id == QB_IDC_ZOOM_OUT && k < fit) ZoomTo(globals, k, k + 1, refresh);
  if (id == QB_IDC_ZOOM_IN && k > 1) ZoomTo(globals, k, k - 1, refresh);
  if (id == QB_IDC_ZOOM_FULL) ZoomTo(globals, k, 1, refresh);
}

void FormatZoomCaption(char* out, int capacity, int32_t reduction) {
  std::snprintf(out, static_cast<size_t>(capacity), "%d%%", 100 / (reduction > 0 ? reduction : 1));
}

void UpdateZoomButtons(void* dialog, PluginGlobals* globals) {
  const int32_t k = GetParameterBlock(globals)->slots[Slot::previewReduction];
  const int32_t fit = globals->dialogFitReduction;
  const bool zoom = CanZoom(globals);
  int32_t* enabled = GetWorkBlock(globals)->controlEnabled;
  enabled[QB_IDC_ZOOM_OUT] = zoom && k < fit;
  enabled[QB_IDC_ZOOM_IN] = zoom && k > 1;
  enabled[QB_IDC_ZOOM_FULL] = zoom && !(k == 1 && fit == 1);
  char caption[16];
  FormatZoomCaption(caption, sizeof caption, k);
  for (int id : {QB_IDC_ZOOM_OUT, QB_IDC_ZOOM_IN, QB_IDC_ZOOM_FULL}) EnableControl(id, dialog, globals);
  SetControlText(dialog, QB_IDC_ZOOM_FULL, caption);
  for (int id : {QB_IDC_ZOOM_FULL, QB_IDC_ZOOM_OUT, QB_IDC_ZOOM_IN}) RepaintControl(dialog, id);
}

// The commands' own work arrives with the dialog commands; until then these
// handlers own their ids and do nothing.
void OnFileAndDotCommand(PluginGlobals*, void*, int, bool*) {}
void OnUndoCommand(PluginGlobals*, void*, int, bool*) {}
void OnGlueStepAndDiceCommand(PluginGlobals*, void*, int, bool*) {}
void OnRandomSeedCommand(PluginGlobals*, void*, int, bool*) {}
void OnResetCommand(PluginGlobals*, void*, int, bool*) {}
