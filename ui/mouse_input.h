// The mouse over the main dialog's painted controls: hit testing, the press
// state (the ParameterBlock's active control and mouse points), slider drags,
// preview panning and the presses on memory dots.
#pragma once

#include <cstdint>

struct PluginGlobals;

constexpr int kNoActiveControl = -1;
constexpr uintptr_t kControlKeyFlag = 0x0008;  // MK_CONTROL

// The client point of a mouse message's lParam.
int32_t MouseX(intptr_t lParam);
int32_t MouseY(intptr_t lParam);

// The first enabled slider, logo, memory dot, thumbnail or preview frame under
// the point; -1 when none.
int HitTestControls(void* dialog, intptr_t lParam, PluginGlobals* globals);
// The modifier flags of the press, and the control hit.
void OnLeftButtonDown(int* id, void* dialog, uintptr_t wParam, intptr_t lParam, PluginGlobals* globals);
void OnRightButtonDown(int* id, void* dialog, uintptr_t wParam, intptr_t lParam, PluginGlobals* globals);
// A press on id takes the mouse: a slider, the logo, a memory dot, the
// thumbnail, or the preview when it can be panned.
bool IsPressTarget(int id, PluginGlobals* globals);
// The mouse captured for the press on id and the press recorded; a preview
// press keeps its point and shows the grab, any other gets its first move
// posted.
void BeginPress(int id, void* dialog, uintptr_t wParam, intptr_t lParam, PluginGlobals* globals);
void OnMouseMove(void* dialog, PluginGlobals* globals, uintptr_t wParam, intptr_t lParam);
// A button-up (right: WM_RBUTTONUP): the release of the button that started
// the press ends it as a click; the other button's release changes nothing.
void OnButtonUp(void* dialog, PluginGlobals* globals, bool right);
void DragSlider(void* dialog, PluginGlobals* globals, uintptr_t wParam, intptr_t lParam, int sliderId);
void PanPreview(void* dialog, PluginGlobals* globals, uintptr_t wParam, intptr_t lParam);
void TrackHover(void* dialog, PluginGlobals* globals, uintptr_t wParam, intptr_t lParam, int id, int32_t value);
void HoverMemoryDot(PluginGlobals* globals, void* dialog, bool holdsSettings, int index);
// The preview can be dragged: a preview exists and its reduction is not the
// one at which the whole image fits.
bool IsPreviewPannable(PluginGlobals* globals, int32_t fitReduction);
// The capture was taken away while a press was in progress (another window
// took it, or WM_CANCELMODE): the press ends without its click. The release
// that the end of a press makes itself is ignored.
void OnPressCaptureLost(void* dialog, PluginGlobals* globals);
