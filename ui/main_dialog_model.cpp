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
  if (IsDropDownControl(id) && code == kListSelectionChanged) {
    ReadValueFromControl(dialog, id);  // stores the selection as the list's value
    PushUndoForCommand(globals, id, dialog);
    SeamKillTimer(dialog, kEditRefreshTimer);
    ApplyAndRefresh(dialog, globals);
    return;
  }
  if (id >= kFirstComboCommand) {
    const int listId = ApplyComboItem(globals, id);
    if (listId < 0) return;  // no item has this command
    ReadSettingsFromControls(dialog, globals);
    PushUndoForCommand(globals, listId, dialog);
    SeamKillTimer(dialog, kEditRefreshTimer);
    ApplyAndRefresh(dialog, globals);
    return;
  }
  if (code == kEditChanged) return ScheduleRefreshFromEdit(dialog, static_cast<int16_t>(id));
  if (code != 0) return;

  bool refresh = false;
  StepPreviewZoom(globals, dialog, id, &refresh);
  UpdateZoomButtons(dialog, globals);
  OnFileAndDotCommand(globals, dialog, id, &refresh);
  if (id == QB_IDC_LOGO) ShowAboutBox();
  if (id == QB_IDC_INFO) ShowInfoBox();
  OnUndoCommand(globals, dialog, id, &refresh);
  OnGlueStepAndDiceCommand(globals, dialog, id, &refresh);
  OnRandomSeedCommand(globals, dialog, id, &refresh);
  OnResetCommand(globals, dialog, id, &refresh);
  PushUndoForCommand(globals, id, dialog);
  SeamKillTimer(dialog, kEditRefreshTimer);
  if (refresh) ApplyAndRefresh(dialog, globals);
  EndMainDialog(globals, static_cast<int16_t>(id), &gCancelSnapshot, dialog);
}

void OnDialogTimer(void* dialog, uintptr_t timerId) {
  if (timerId != kEditRefreshTimer || !gGlobals) return;
  PushUndoForCommand(gGlobals, kEditRefreshCommand, dialog);
  SeamKillTimer(dialog, kEditRefreshTimer);
  ApplyAndRefresh(dialog, gGlobals);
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
  if (!IsDraggableKind(id)) return;
  SeamCaptureMouse(dialog);
  GetParameterBlock(globals)->slots[Slot::activeControl] = id;
  SeamPostMouseMove(dialog, wParam, lParam);
  // The posted move must count as a movement, wherever the press was.
  SetSlotInt16(GetParameterBlock(globals), Slot::dragPoints, 1, -999);
}

void OnDialogMouseMove(void* dialog, uintptr_t wParam, intptr_t lParam) {
  if (gGlobals) OnMouseMove(dialog, gGlobals, wParam, lParam);
}

void OnDialogButtonUp(void* dialog) {
  if (gGlobals) OnButtonUp(dialog, gGlobals);
}

void OnDialogCaptureChanged(void* dialog, void* newCapture) {
  // The dialog taking the capture again loses nothing: the press goes on.
  if (gGlobals && newCapture != dialog) OnPressCaptureLost(dialog, gGlobals);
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
  if (CanDrawPreview(globals)) RenderPreview(globals);
  RedrawPreviewPane(globals, dialog, true);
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
  SeamSetTimer(dialog, kEditRefreshTimer, 1000);
}

bool EndMainDialog(PluginGlobals* globals, int16_t id, SettingsSnapshot* cancelSnapshot, void* dialog) {
  // An export in the progress dialog would otherwise go on after the dialog
  // ended, with the settings Cancel put back.
  if (IsBatchRerenderRunning() || IsProgressDialogOpen()) return false;
  if (id == QB_IDC_OK) {
    SeamKillTimer(dialog, kEditRefreshTimer);
    ReadSettingsFromControls(dialog, globals);
    SetMainDialogWindow(nullptr);
    CloseAuxiliaryWindows();
    *globals->result = noErr;
    SeamEndDialog(dialog, kEndedWithOk);
    globals->dialogEndCode = 1;
    return true;
  }
  if (id == QB_IDC_CANCEL) {
    SeamKillTimer(dialog, kEditRefreshTimer);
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
