/*
 * Turns the main dialog's commands into changes of the parameter block, undo states and control
 * updates. GetUndoClass classes a command id for undo, and PushUndoForCommand reads the controls
 * into the settings before pushing that class. The zoom helpers keep previewReduction between 1
 * and dialogFitReduction, rescaling the pan and requesting a tile on each step. The On...Command
 * handlers each act on their own ids; OnUndoCommand also unmarks the current dot after any
 * settings-changing command. Handlers that change settings mostly show them in the controls, set
 * *refresh and repaint the preset name.
 */
#include "ui/dialog_commands.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "effect/random_numbers.h"
#include "files/html_pages.h"
#include "files/preset_thumbnail.h"
#include "files/text_strings.h"
#include "params/effect_defaults.h"
#include "records/plugin_records.h"
#include "records/window_side.h"
#include "render/preview_tiles.h"
#include "resources/resource_ids.h"
#include "ui/control_state.h"
#include "ui/control_table.h"
#include "ui/file_prompt_commands.h"
#include "ui/memory_dots.h"
#include "ui/preview_pixels.h"
#include "ui/randomize.h"
#include "ui/skin_paint.h"
#include "ui/undo_state.h"

namespace {
constexpr char kPlainPresetName[] = "plain settings.kv7";
constexpr char kPresetExtension[] = ".kv7";
// Glue modes step from 1 up to this value, then wrap back to 1.
constexpr int32_t kLastGlueMode = 62;
// Masks a new random seed to the range 0 to 2047.
constexpr int32_t kSeedBits = 0x7FF;

// Zooming needs a preview at all and a host that sub-samples.
bool CanZoom(PluginGlobals* globals) { return CanDrawPreview(globals) && !PreviewCannotZoom(globals); }

// The pan is rescaled from the old reduction before the slot changes. Reaching the fit reduction
// recentres the pan, e.g. fit 4 and zooming out from 3 to 4 sets panX and panY to 0.
void ZoomTo(PluginGlobals* globals, int32_t from, int32_t to, bool* refresh) {
  ParameterBlock* block = GetParameterBlock(globals);
  RescalePreviewPan(globals, from, to);
  block->slots[Slot::previewReduction] = to;
  if (to == globals->dialogFitReduction) block->slots[Slot::panX] = block->slots[Slot::panY] = 0;
  RequestPreviewTile(globals, to);
  *refresh = true;
}
}  // namespace

// Fixed ids are decided first, then memory dots, then the control's kind, so a slider or icon
// button that is also a dot is classed as a dot.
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
      // A thumbnail click pushes a state with its file only while a dot is shown.
      return GetWorkBlock(globals)->shownDot >= 0 ? 2 : 0;
    default:
      break;
  }
  bool holds;
  int index;
  // A dot pushes a state with its file only when it holds settings and the click was not a
  // control-click.
  if (FindDotByControl(globals, id, &holds, &index)) return holds && !globals->controlClick ? 2 : 0;
  const ControlKind kind = GetControlKind(id);
  return kind == KindSlider || kind == KindIconButton || kind == KindDropDownList ? 1 : 0;
}

void PushUndoForCommand(PluginGlobals* globals, int id, void* dialog) {
  // The controls go into the settings first, so the pushed state holds what the user has just
  // typed or dragged.
  ReadSettingsFromControls(dialog, globals);
  PushUndoStateOfClass(globals, GetUndoClass(id, globals));
}

void PushUndoStateOfClass(PluginGlobals* globals, int32_t undoClass) {
  // Class 2 pushes the state with its file, class 1 without it, and class 0 pushes nothing.
  if (undoClass != 0) PushUndoState(globals, undoClass == 2);
}

void StepPreviewZoom(PluginGlobals* globals, void*, int id, bool* refresh) {
  if (!CanZoom(globals)) return;
  const int32_t k = GetParameterBlock(globals)->slots[Slot::previewReduction];
  const int32_t fit = globals->dialogFitReduction;
  // With k 3 and fit 4: zoom out gives 4, zoom in gives 2, and "%" gives 1; the bounds checks make
  // out stop at fit and in stop at 1.
  if (id == QB_IDC_ZOOM_OUT && k < fit) ZoomTo(globals, k, k + 1, refresh);
  if (id == QB_IDC_ZOOM_IN && k > 1) ZoomTo(globals, k, k - 1, refresh);
  if (id == QB_IDC_ZOOM_FULL) ZoomTo(globals, k, 1, refresh);
}

void FormatZoomCaption(char* out, int capacity, int32_t reduction) {
  // Reduction 3 gives 100 / 3 = 33, so "33%"; zero or a negative value is treated as 1, giving
  // "100%".
  std::snprintf(out, static_cast<size_t>(capacity), "%d%%", 100 / (reduction > 0 ? reduction : 1));
}

void UpdateZoomButtons(void* dialog, PluginGlobals* globals) {
  const int32_t k = GetParameterBlock(globals)->slots[Slot::previewReduction];
  const int32_t fit = globals->dialogFitReduction;
  const bool zoom = CanZoom(globals);
  int32_t* enabled = GetWorkBlock(globals)->controlEnabled;
  enabled[QB_IDC_ZOOM_OUT] = zoom && k < fit;
  enabled[QB_IDC_ZOOM_IN] = zoom && k > 1;
  // "%" stays enabled at 100% while fit is above 1, and is disabled only when both k and fit are
  // 1.
  enabled[QB_IDC_ZOOM_FULL] = zoom && !(k == 1 && fit == 1);
  char caption[16];
  FormatZoomCaption(caption, sizeof caption, k);
  // Controls are enabled before the caption changes, and all three are repainted only after that.
  for (int id : {QB_IDC_ZOOM_OUT, QB_IDC_ZOOM_IN, QB_IDC_ZOOM_FULL}) EnableControl(id, dialog, globals);
  SetControlText(dialog, QB_IDC_ZOOM_FULL, caption);
  for (int id : {QB_IDC_ZOOM_FULL, QB_IDC_ZOOM_OUT, QB_IDC_ZOOM_IN}) RepaintControl(dialog, id);
}

void SetPlainPresetName(PluginGlobals* globals) { CopyText(GetParameterBlock(globals)->presetName, kPlainPresetName); }

void NormalizePresetFileName(char* name) {
  // An empty name takes the default before the extension is cut, so it too ends in ".kv7".
  if (name[0] == '\0') CopyText(name, kDefaultPresetName);
  CutExtension(name);
  // The extension is appended only when the name, the extension and the terminator fit in
  // kPathFieldSize; otherwise the name is left without one.
  if (std::strlen(name) + std::strlen(kPresetExtension) < size_t(kPathFieldSize)) AppendText(name, kPresetExtension);
}

void ApplyRandomizedSettings(PluginGlobals* globals, void* dialog, bool* refresh) {
  ShowSettingsInControls(dialog, globals);
  *refresh = true;
  SetRandomSettingsName(globals);
  RepaintControl(dialog, QB_IDC_PRESET_NAME);
}

void OnUndoCommand(PluginGlobals* globals, void* dialog, int id, bool* refresh) {
  if (id == QB_IDC_UNDO) {
    SwapUndoState(globals);
    ShowSettingsInControls(dialog, globals);
    *refresh = true;
    RepaintControl(dialog, QB_IDC_PRESET_NAME);
  }
  // A command that changes the settings takes the mark from the current dot;
  // the dots and a recall through the thumbnail set the mark themselves.
  bool holds;
  int index;
  // Dot controls and the thumbnail manage the mark themselves, so they return before the
  // unmarking.
  if (id == QB_IDC_DOT_THUMBNAIL || FindDotByControl(globals, id, &holds, &index)) return;
  // Undo unmarks even though its own class is 0, because it replaces the live settings.
  if (id == QB_IDC_UNDO || GetUndoClass(id, globals) != 0) UnmarkCurrentDot(globals, dialog);
}

void OnResetCommand(PluginGlobals* globals, void* dialog, int id, bool* refresh) {
  if (id != QB_IDC_RESET) return;
  ResetEffectDefaults(globals);
  SetPlainPresetName(globals);
  ShowSettingsInControls(dialog, globals);
  *refresh = true;
  RepaintControl(dialog, QB_IDC_PRESET_NAME);
}

void OnGlueStepAndDiceCommand(PluginGlobals* globals, void* dialog, int id, bool* refresh) {
  ParameterBlock* block = GetParameterBlock(globals);
  switch (id) {
    case QB_IDC_NEXT_GLUE:
      // 61 steps to 62, and 62 (or anything above it) wraps to 1.
      block->slots[Slot::glue] = block->slots[Slot::glue] >= kLastGlueMode ? 1 : block->slots[Slot::glue] + 1;
      ShowSettingsInControls(dialog, globals);
      *refresh = true;
      // Stepping the glue keeps the preset name, so it returns without ApplyRandomizedSettings.
      return;
    case QB_IDC_RANDOMIZE:
      RandomizeUntilAcceptable(globals);
      break;
    case QB_IDC_DICE_THIRD:
      RandomizeParameters(globals, 0.333f);
      break;
    case QB_IDC_DICE_TENTH:
      RandomizeParameters(globals, 0.1f);
      break;
    default:
      return;
  }
  ApplyRandomizedSettings(globals, dialog, refresh);
}

void OnRandomSeedCommand(PluginGlobals* globals, void* dialog, int id, bool* refresh) {
  if (id != QB_IDC_RANDOM_SEED) return;
  // Only the seed changes, yet the preset is still renamed as random settings.
  GetParameterBlock(globals)->slots[Slot::randomSeed] = NextRandom() & kSeedBits;
  ApplyRandomizedSettings(globals, dialog, refresh);
}

void OnFileAndDotCommand(PluginGlobals* globals, void* dialog, int id, bool* refresh) {
  ParameterBlock* block = GetParameterBlock(globals);
  bool holds;
  int index;
  switch (id) {
    case QB_IDC_SAVE:
      CaptureDialogThumbnail(globals);
      // The name is normalised before the save prompt offers it.
      NormalizePresetFileName(block->presetName);
      SavePresetWithDialog(globals);
      RepaintControl(dialog, QB_IDC_PRESET_NAME);
      return;
    case QB_IDC_LOAD:
      // A dismissed prompt or a failed load returns without refreshing.
      if (!OpenPresetWithDialog(globals)) return;
      ShowSettingsInControls(dialog, globals);
      *refresh = true;
      RepaintControl(dialog, QB_IDC_PRESET_NAME);
      return;
    case QB_IDC_PSD:
      RunPsdSizeDialog(globals);
      return;
    case QB_IDC_PRESETS_PAGE:
      ExportPresetsPage(globals, dialog, kPresetsPage);
      return;
    case QB_IDC_DOT_THUMBNAIL:
      OnDotThumbnailClick(globals, dialog, refresh);
      return;
    default:
      // Any other id is checked against the memory dots' controls; ids that are not dots do
      // nothing.
      if (FindDotByControl(globals, id, &holds, &index)) OnMemoryDotClick(globals, dialog, index, refresh);
      return;
  }
}
