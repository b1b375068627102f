#include "ui/main_dialog_model.h"

#include "files/batch_rerender.h"
#include "records/live_settings.h"
#include "records/plugin_records.h"
#include "records/window_side.h"
#include "render/preview_tiles.h"
#include "resources/resource_ids.h"
#include "ui/control_state.h"
#include "ui/control_table.h"
#include "ui/dialog_commands.h"
#include "ui/dialog_seam.h"
#include "ui/export_job.h"
#include "ui/memory_dots.h"
#include "ui/mouse_input.h"
#include "ui/preview_opening.h"
#include "ui/preview_pixels.h"
#include "ui/skin_layout.h"
#include "ui/skin_paint.h"

namespace {
PluginGlobals* gGlobals = nullptr;
void* gMainDialog = nullptr;
SettingsSnapshot gCancelSnapshot;

constexpr int kListSelectionChanged = 1;  // CBN_SELCHANGE
constexpr int kEditChanged = 0x300;       // EN_CHANGE
constexpr int kEndedWithOk = 3;
constexpr int kEndedWithCancel = 2;

bool IsPreviewPossible(PluginGlobals* globals) {
  return GetSlotByte(GetParameterBlock(globals), Slot::previewPossible, 1) != 0;
}

// The preview rendered with the settings as they are, and drawn again.
void RefreshPreview(void* dialog, PluginGlobals* globals) {
  if (CanDrawPreview(globals)) RenderPreview(globals);
  RedrawPreviewPane(globals, dialog, true);
}
}  // namespace

PluginGlobals* GetDialogGlobals() { return gGlobals; }
void* GetMainDialogWindow() { return gMainDialog; }
void SetMainDialogWindow(void* dialog) { gMainDialog = dialog; }
SettingsSnapshot* GetCancelSnapshot() { return &gCancelSnapshot; }
bool DidMainDialogEndWithOk(int dialogResult) { return dialogResult == kEndedWithOk; }

void OnInitDialog(void* dialog, PluginGlobals* globals) {
  gGlobals = globals;
  InitMainDialog(dialog, globals, &gCancelSnapshot);
}

void InitMainDialog(void* dialog, PluginGlobals* globals, SettingsSnapshot* cancelSnapshot) {
  ParameterBlock* block = GetParameterBlock(globals);
  globals->dialogWindow = dialog;
  LayoutMainDialog(dialog);
  CenterDialog(dialog);
  EnableAllControls(globals);
  block->slots[Slot::renderTarget] = 1;
  block->slots[Slot::activeControl] = kNoActiveControl;
  SaveSettingsSnapshot(cancelSnapshot, globals);
  CacheControlTable(dialog, globals);
  ClearComboRegistry();
  FillComboBoxes(dialog);
  InitSliderRanges(dialog, globals);
  ShowSettingsInControls(dialog, globals);
  ReadSettingsFromControls(dialog, globals);
  InitMemoryDotSlots(globals, dialog);
  DisableBlendControlsForFloat(dialog, globals);
  if (IsPreviewPossible(globals)) OpenDialogPreview(dialog, globals);
  PaintMemoryDots(dialog, globals);
  UpdateZoomButtons(dialog, globals);
  globals->dialogEndCode = 0;
  StoreOpeningSettingsInDot(dialog, globals);
}

void OnPaintDialog(void* dialog, void* dc) {
  if (!gGlobals) return;
  DrawPreviewPane(gGlobals, dialog, dc, true);  // nothing without a preview
  RepaintAllControls(dialog, dc, gGlobals);
}

void OnEraseDialogBackground(void* dialog, void* dc) { PaintDialogBackground(dialog, dc, true); }

void OnDialogCommand(void* dialog, int id, int code) {
  PluginGlobals* globals = gGlobals;
  if (!globals) return;
  const bool listChoice = IsDropDownControl(id) && code == kListSelectionChanged;
  const bool itemCommand = id >= kFirstComboCommand;
  if (!listChoice && !itemCommand) {
    if (code == kEditChanged) return ScheduleRefreshFromEdit(dialog, static_cast<int16_t>(id));
    if (code != 0) return;
  }
  // OK reads the boxes itself and Cancel puts the opening settings back;
  // every other command acts on the numbers the person sees.
  if (id != QB_IDC_OK && id != QB_IDC_CANCEL) EndEditPause(dialog, globals);
  if (listChoice) {
    ReadValueFromControl(dialog, id);  // stores the selection as the list's value
    PushUndoForCommand(globals, id, dialog);
    ApplyAndRefresh(dialog, globals);
    return;
  }
  if (itemCommand) {
    const int listId = ApplyComboItem(globals, id);
    if (listId < 0) return;  // no item has this command
    ReadSettingsFromControls(dialog, globals);
    PushUndoForCommand(globals, listId, dialog);
    ApplyAndRefresh(dialog, globals);
    return;
  }

  bool refresh = false;
  StepPreviewZoom(globals, dialog, id, &refresh);
  UpdateZoomButtons(dialog, globals);
  OnFileAndDotCommand(globals, dialog, id, &refresh);
  if (id == QB_IDC_LOGO) ShowAboutBox();
  if (id == QB_IDC_INFO) ShowInfoBox();
  // The about box, the info picture and the PSD size dialog have no owner,
  // so OK or Cancel may have ended this dialog while they ran: what that
  // took or put back stands, and the controls are not read again.
  if (globals->dialogEndCode != 0) return;
  OnUndoCommand(globals, dialog, id, &refresh);
  OnGlueStepAndDiceCommand(globals, dialog, id, &refresh);
  OnRandomSeedCommand(globals, dialog, id, &refresh);
  OnResetCommand(globals, dialog, id, &refresh);
  PushUndoForCommand(globals, id, dialog);
  if (refresh) ApplyAndRefresh(dialog, globals);
  EndMainDialog(globals, static_cast<int16_t>(id), &gCancelSnapshot, dialog);
}

void OnDialogTimer(void* dialog, uintptr_t timerId) {
  if (timerId == kEditRefreshTimer && gGlobals) EndEditPause(dialog, gGlobals);
}

void OnDialogButtonDown(void* dialog, bool right, uintptr_t wParam, intptr_t lParam) {
  PluginGlobals* globals = gGlobals;
  if (!globals) return;
  // A second button while a press is held belongs to that press, as in the
  // system's own controls: the press keeps its control, modifiers and capture.
  if (GetParameterBlock(globals)->slots[Slot::activeControl] != kNoActiveControl) return;
  int id = -1;
  if (right) {
    OnRightButtonDown(&id, dialog, wParam, lParam, globals);
  } else {
    OnLeftButtonDown(&id, dialog, wParam, lParam, globals);
  }
  if (!IsPressTarget(id, globals)) return;
  // A press acts on the numbers the person sees, as a command does.
  EndEditPause(dialog, globals);
  BeginPress(id, dialog, wParam, lParam, globals);
}

void OnDialogMouseMove(void* dialog, uintptr_t wParam, intptr_t lParam) {
  if (gGlobals) OnMouseMove(dialog, gGlobals, wParam, lParam);
}

void OnDialogButtonUp(void* dialog, bool right) {
  if (gGlobals) OnButtonUp(dialog, gGlobals, right);
}

void OnDialogCaptureChanged(void* dialog, void* newCapture) {
  // The dialog taking the capture again loses nothing: the press goes on.
  if (gGlobals && newCapture != dialog) OnPressCaptureLost(dialog, gGlobals);
}

void OnDialogCancelMode(void* dialog) {
  if (gGlobals) OnPressCaptureLost(dialog, gGlobals);
}

bool OnDialogSetCursor(void* dialog, void* window, bool clientArea) {
  // The class arrow would replace the hand or grab the model chose; a child
  // control keeps its own cursor.
  if (window != dialog || !clientArea || GetCursorState() == CursorArrow) return false;
  SeamShowCursor(GetCursorState());
  return true;
}

void ApplyAndRefresh(void* dialog, PluginGlobals* globals) {
  ReadSettingsFromControls(dialog, globals);
  RefreshPreview(dialog, globals);
}

void EndEditPause(void* dialog, PluginGlobals* globals) {
  if (!IsEditPausePending()) return;
  CancelEditPause(dialog);
  // Only the boxes: a list's notification comes with its new choice already
  // in the window, and that choice is its own command's change.
  ReadNumberBoxesIntoSettings(dialog, globals);
  PushUndoStateOfClass(globals, GetUndoClass(kEditRefreshCommand, globals));
  RefreshPreview(dialog, globals);
}

void ScheduleRefreshFromEdit(void* dialog, int16_t id) {
  ControlTableEntry entry;
  GetControlEntry(id, &entry);
  if (entry.kind != KindSlider || entry.role != KindNumberBox) return;
  const ControlStateTable* states = GetControlStates();
  double value = GetEditNumber(dialog, id);
  if (value < states->minimum[entry.ownId]) value = states->minimum[entry.ownId];
  if (value > states->maximum[entry.ownId]) value = states->maximum[entry.ownId];
  SetControlValue(dialog, entry.ownId, static_cast<int32_t>(value));
  StartEditPause(dialog);
}

bool EndMainDialog(PluginGlobals* globals, int16_t id, SettingsSnapshot* cancelSnapshot, void* dialog) {
  // An export in the progress dialog would otherwise go on after the dialog
  // ended, with the settings Cancel put back.
  if (IsBatchRerenderRunning() || IsProgressDialogOpen()) return false;
  if (id == QB_IDC_OK) {
    CancelEditPause(dialog);
    ReadSettingsFromControls(dialog, globals);
    SetMainDialogWindow(nullptr);
    CloseAuxiliaryWindows();
    *globals->result = noErr;
    SeamEndDialog(dialog, kEndedWithOk);
    globals->dialogEndCode = 1;
    return true;
  }
  if (id == QB_IDC_CANCEL) {
    CancelEditPause(dialog);
    RestoreSettingsSnapshot(cancelSnapshot, globals);
    *globals->result = userCanceledErr;
    SetMainDialogWindow(nullptr);
    CloseAuxiliaryWindows();
    SeamEndDialog(dialog, kEndedWithCancel);
    globals->dialogEndCode = 2;
    return true;
  }
  return false;
}
