/*
 * Turns mouse messages into presses on the dialog's painted controls. A button-down hit-tests the
 * enabled pressable controls, and BeginPress captures the mouse and writes the control into the
 * ParameterBlock's active-control slot. Moves then pan the preview, drag a slider or track a dot's
 * pressed look, and a button-up or a lost capture ends the press. The drag points hold the last
 * and current positions, so moves act only on a change. With no press active, moves choose the
 * cursor and show the thumbnail of the dot under the pointer.
 */
#include "ui/mouse_input.h"

#include "records/plugin_records.h"
#include "render/preview_tiles.h"
#include "resources/resource_ids.h"
#include "ui/control_state.h"
#include "ui/control_table.h"
#include "ui/dialog_commands.h"
#include "ui/dialog_seam.h"
#include "ui/memory_dots.h"
#include "ui/preview_pixels.h"
#include "ui/skin_layout.h"
#include "ui/skin_paint.h"

namespace {
// The press points in the ParameterBlock: int16 (y, x) of the last and of the
// current mouse position.
enum DragPoint { LastY = 0, LastX = 1, CurrentY = 2, CurrentX = 3 };

int32_t DragPointValue(PluginGlobals* globals, DragPoint which) {
  return GetSlotInt16(GetParameterBlock(globals), Slot::dragPoints, which);
}
// Values are stored as int16, so a coordinate outside -32768..32767 wraps when written.
void SetPoint(PluginGlobals* globals, DragPoint which, int32_t value) {
  SetSlotInt16(GetParameterBlock(globals), Slot::dragPoints, which, static_cast<int16_t>(value));
}

// Records the current position; true when it differs from the last one.
bool MoveCurrent(PluginGlobals* globals, int32_t x, int32_t y) {
  SetPoint(globals, CurrentX, x);
  SetPoint(globals, CurrentY, y);
  return DragPointValue(globals, CurrentX) != DragPointValue(globals, LastX) ||
         DragPointValue(globals, CurrentY) != DragPointValue(globals, LastY);
}
void CurrentBecomesLast(PluginGlobals* globals) {
  SetPoint(globals, LastX, DragPointValue(globals, CurrentX));
  SetPoint(globals, LastY, DragPointValue(globals, CurrentY));
}

// Returns a reference, so callers write the active control straight into the slot.
int32_t& ActiveControl(PluginGlobals* globals) { return GetParameterBlock(globals)->slots[Slot::activeControl]; }

SkinRect ItemRect(int id) {
  SkinRect rect;
  SkinItemRect(id, &rect);
  return rect;
}

// The preview frame is pressable for panning; any other control only when its kind is draggable.
bool IsPressable(int id) { return id == QB_IDC_PREVIEW_FRAME || IsDraggableKind(id); }

bool gReleasingCapture = false;

// The flag is set only while SeamReleaseMouse runs, so a capture-lost notification arriving during
// it is ignored by OnPressCaptureLost instead of ending the press a second time from inside
// EndPress.
void ReleasePressCapture(void* dialog) {
  gReleasingCapture = true;
  SeamReleaseMouse(dialog);
  gReleasingCapture = false;
}

// Ends the press: the capture goes and a dot loses its pressed look. With its
// click the logo, a dot or the thumbnail posts its command, which acts on
// release wherever the pointer is by then; without it they do nothing. A
// slider drag or a pan keeps what it reached either way, rendered once, now.
void EndPress(void* dialog, PluginGlobals* globals, bool click) {
  ReleasePressCapture(dialog);
  // active refers to the slot itself; id keeps the control while active is cleared below.
  int32_t& active = ActiveControl(globals);
  const int32_t id = active;
  // Value bit 2 is a dot's pressed look, set by TrackHover; it is cleared whether or not the press
  // clicks.
  if (IsMemoryDotControl(id) && (GetControlValue(id) & 2)) SetControlValue(dialog, id, GetControlValue(id) & ~2);
  const ControlKind kind = GetControlKind(id);
  // Clearing active here skips the undo, the read and the render below for these kinds.
  if (kind == KindLogo || kind == KindMemoryDot || kind == KindDotThumbnail) {
    if (click) SeamPostCommand(dialog, id);
    active = kNoActiveControl;
  }
  // Undo is pushed first. A pending edit pause is dropped because all controls are read right
  // after; during the drag the slider rendered nothing and the pan only ran RenderOriginalPreview.
  if (active != kNoActiveControl) {
    PushUndoForCommand(globals, id, dialog);
    CancelEditPause(dialog);
    ReadSettingsFromControls(dialog, globals);
    if (CanDrawPreview(globals)) RenderPreview(globals);
    RedrawPreviewPane(globals, dialog, true);
  }
  active = kNoActiveControl;
}
}  // namespace

// The low word of lParam, sign-extended through int16 so positions left of the client area come
// out negative: 0x0000FFF6 gives -10; MouseY does the same with the high word.
int32_t MouseX(intptr_t lParam) { return static_cast<int16_t>(static_cast<uint32_t>(lParam) & 0xFFFF); }
int32_t MouseY(intptr_t lParam) { return static_cast<int16_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF); }

bool IsPreviewPannable(PluginGlobals* globals, int32_t fitReduction) {
  return CanDrawPreview(globals) && GetParameterBlock(globals)->slots[Slot::previewReduction] != fitReduction;
}

// Scans ids upward and returns the first enabled, pressable control whose rectangle holds the
// point, so where rectangles overlap the lower id wins; -1 when none does.
int HitTestControls(void*, intptr_t lParam, PluginGlobals* globals) {
  const int32_t x = MouseX(lParam), y = MouseY(lParam);
  const int32_t* enabled = GetWorkBlock(globals)->controlEnabled;
  for (int id = 0; id < kControlIdCount; ++id) {
    if (!enabled[id] || !IsPressable(id)) continue;
    const SkinRect rect = ItemRect(id);
    if (SkinRectContains(&rect, x, y)) return id;
  }
  return -1;
}

// Both button-down handlers set the modifier flags that the press and its click read later; a
// right press never counts as a control-click.
void OnLeftButtonDown(int* id, void* dialog, uintptr_t wParam, intptr_t lParam, PluginGlobals* globals) {
  globals->rightClick = 0;
  globals->controlClick = (wParam & kControlKeyFlag) != 0;
  *id = HitTestControls(dialog, lParam, globals);
}

void OnRightButtonDown(int* id, void* dialog, uintptr_t, intptr_t lParam, PluginGlobals* globals) {
  globals->controlClick = 0;
  globals->rightClick = 1;
  *id = HitTestControls(dialog, lParam, globals);
}

bool IsPressTarget(int id, PluginGlobals* globals) {
  // At the fit reduction the whole image is visible: nothing to pan.
  if (id == QB_IDC_PREVIEW_FRAME) return IsPreviewPannable(globals, globals->fitReduction);
  return IsDraggableKind(id);
}

// Capture comes first so the button-up reaches the dialog wherever the pointer is. A pan records
// the press point as its last position and waits for real moves; every other press posts a move so
// the control reacts at once.
void BeginPress(int id, void* dialog, uintptr_t wParam, intptr_t lParam, PluginGlobals* globals) {
  SeamCaptureMouse(dialog);
  ActiveControl(globals) = id;
  if (id == QB_IDC_PREVIEW_FRAME) {
    SetPoint(globals, LastX, MouseX(lParam));
    SetPoint(globals, LastY, MouseY(lParam));
    SetGrabCursor();
    return;
  }
  SeamPostMouseMove(dialog, wParam, lParam);
  // The posted move must count as a movement, wherever the press was.
  SetPoint(globals, LastX, -999);
}

// The cursor starts as grab during a pan and as arrow otherwise; only with no press active can it
// become the hand.
void OnMouseMove(void* dialog, PluginGlobals* globals, uintptr_t wParam, intptr_t lParam) {
  const int32_t active = ActiveControl(globals);
  DialogCursor cursor = active == QB_IDC_PREVIEW_FRAME ? CursorGrab : CursorArrow;
  if (active == kNoActiveControl) {
    const int32_t x = MouseX(lParam), y = MouseY(lParam);
    Rect frame;
    GetPreviewFrameRect(dialog, &frame);
    const SkinRect frameRect{frame.top, frame.left, frame.bottom, frame.right};
    // The hover cursor tests against dialogFitReduction, while IsPressTarget tests against
    // fitReduction.
    if (SkinRectContains(&frameRect, x, y) && IsPreviewPannable(globals, globals->dialogFitReduction)) {
      cursor = CursorHand;
    }
    // Each dot under the pointer goes to HoverMemoryDot; over an empty dot this clears the
    // thumbnail.
    for (int i = 0; i < kMemoryDotCount; ++i) {
      const int dotId = GetWorkBlock(globals)->dotControlIds[i];
      const SkinRect dot = ItemRect(dotId);
      bool holds;
      int index;
      if (SkinRectContains(&dot, x, y) && FindDotByControl(globals, dotId, &holds, &index)) {
        HoverMemoryDot(globals, dialog, holds, index);
      }
    }
  }
  if (cursor == CursorHand) {
    SetHandCursor();
  } else if (cursor == CursorGrab) {
    SetGrabCursor();
  } else {
    RestoreArrowCursor();
  }
  // A dot press only updates its pressed look here; nothing acts until the release.
  if (active == QB_IDC_PREVIEW_FRAME) {
    PanPreview(dialog, globals, wParam, lParam);
  } else if (IsSliderControl(active)) {
    DragSlider(dialog, globals, wParam, lParam, active);
  } else if (IsMemoryDotControl(active)) {
    TrackHover(dialog, globals, wParam, lParam, active, GetControlValue(active));
  }
}

// The hoveredDot check keeps the dot's file from being read again on each move over the same dot.
void HoverMemoryDot(PluginGlobals* globals, void* dialog, bool holdsSettings, int index) {
  if (!holdsSettings) {
    ClearDotThumbnail(globals, dialog);
  } else if (GetWorkBlock(globals)->hoveredDot != index) {
    ShowDotThumbnail(globals, dialog, index);
  }
}

// Only a change of position recomputes. The number box gets the same value so box and slider
// agree, and DragSlider itself renders nothing.
void DragSlider(void* dialog, PluginGlobals* globals, uintptr_t, intptr_t lParam, int sliderId) {
  // The thumb is grabbed at its middle: the point 4 pixels to the left counts.
  const int32_t x = MouseX(lParam) - 4;
  if (!MoveCurrent(globals, x, MouseY(lParam))) return;
  const ControlStateTable* states = GetControlStates();
  const SkinRect rect = ItemRect(sliderId);
  const int32_t value = SliderValueAt(&rect, x, states->minimum[sliderId], states->maximum[sliderId]);
  SetControlValue(dialog, sliderId, value);
  ControlTableEntry entry;
  GetControlEntry(sliderId, &entry);
  SetEditNumber(dialog, entry.editPartner, value);
  CurrentBecomesLast(globals);
}

// The image moves against the pointer, scaled by the reduction: at reduction 4 a 10-pixel move
// right gives dx 40 and lowers panX by 40. ClampPreviewPan keeps the pan in range before the tile
// request.
void PanPreview(void* dialog, PluginGlobals* globals, uintptr_t, intptr_t lParam) {
  if (!CanDrawPreview(globals)) return;
  ParameterBlock* block = GetParameterBlock(globals);
  const int32_t x = MouseX(lParam), y = MouseY(lParam);
  const int32_t k = block->slots[Slot::previewReduction];
  // In 32 bits: a large reduction times a long move would wrap in 16.
  const int32_t dx = k * (x - DragPointValue(globals, LastX));
  const int32_t dy = k * (y - DragPointValue(globals, LastY));
  // dx and dy already tell whether the pointer moved; MoveCurrent only records the position here.
  MoveCurrent(globals, x, y);
  if (dx != 0 || dy != 0) {
    block->slots[Slot::panX] -= dx;
    block->slots[Slot::panY] -= dy;
    ClampPreviewPan(globals, k);
    RequestPreviewTile(globals, k);  // one advanceState per move
    SetGrabCursor();
    RenderOriginalPreview(globals);
    RedrawPreviewPane(globals, dialog, false);
  }
  CurrentBecomesLast(globals);
}

// Sets or clears value bit 2 by whether the pointer is inside the dot; the repaint happens only
// when the pointer moved.
void TrackHover(void* dialog, PluginGlobals* globals, uintptr_t, intptr_t lParam, int id, int32_t value) {
  const int32_t x = MouseX(lParam), y = MouseY(lParam);
  const SkinRect rect = ItemRect(id);
  const bool inside = SkinRectContains(&rect, x, y);
  SetControlValue(nullptr, id, inside ? (value | 2) : (value & ~2));
  if (MoveCurrent(globals, x, y)) RepaintControl(dialog, id);
  CurrentBecomesLast(globals);
}

// During a press, a release of the other button is ignored, so a right release cannot end a left
// press. With no press active, any release goes through EndPress.
void OnButtonUp(void* dialog, PluginGlobals* globals, bool right) {
  // The right-button flag, set when the press began, names its button.
  if (ActiveControl(globals) != kNoActiveControl && right != (globals->rightClick != 0)) return;
  EndPress(dialog, globals, true);
}

// With no press active nothing happens, so capture changes outside a press are ignored.
void OnPressCaptureLost(void* dialog, PluginGlobals* globals) {
  if (gReleasingCapture || ActiveControl(globals) == kNoActiveControl) return;
  EndPress(dialog, globals, false);
}
