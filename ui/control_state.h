// The per-id state of the main dialog's controls (values, ranges, cached
// table columns), the registry of drop-down items, and the binding of the
// thirteen controls to their settings.
#pragma once

#include <cstdint>

struct PluginGlobals;

constexpr int kControlStateCount = 200;

struct ControlStateTable {
  int32_t value[kControlStateCount];  // slider position, list selection + 1; dots: bit 1 = pressed and inside
  int32_t minimum[kControlStateCount];
  int32_t maximum[kControlStateCount];
  int32_t trackBitmap[kControlStateCount];
  int32_t icon[kControlStateCount];
  int32_t labelKind[kControlStateCount];
  int32_t extra[3][kControlStateCount];  // three further values per id, for callers that keep them
};

constexpr int kComboItemCapacity = 400;
constexpr int kFirstComboCommand = 2000;

struct ComboItemRegistry {
  int32_t commandId[kComboItemCapacity];
  int32_t listId[kComboItemCapacity];
  int32_t value[kComboItemCapacity];  // 1-based
  int32_t count;                      // index of the last entry, -1 when empty
};

// Module-wide, refilled at every dialog start.
ControlStateTable* GetControlStates();
ComboItemRegistry* GetComboRegistry();

// The stored value of an id (0 outside 0..199).
int32_t GetControlValue(int id);
// Stores the value and, with a window, repaints the control.
void SetControlValue(void* dialog, int id, int32_t value);

void CacheControlTable(void* dialog, PluginGlobals* globals);
void EnableAllControls(PluginGlobals* globals);
void InitSliderRanges(void* dialog, PluginGlobals* globals);
void ClearComboRegistry();
void FillComboBoxes(void* dialog);
void AddComboItem(void* dialog, int listId, int32_t value);
// The text of item value of a list, as FillComboBoxes adds it; null when none.
const char* GetComboItemText(int listId, int32_t value);
// The registry index of a command id; -1 when absent.
int FindComboItem(int commandId);
// Sets the owning list's value from the registry; gives the list id, or -1
// for a command id that no item has (nothing changes then).
int ApplyComboItem(PluginGlobals* globals, int commandId);

void ShowValueInControl(void* dialog, int id, float value);
double ReadValueFromControl(void* dialog, int id);
int32_t ReadIntegerFromControl(void* dialog, int id);

enum SyncDirection : int32_t { SyncSettingsIntoControls = 0, SyncControlsIntoSettings = 1 };
void SyncSettingsWithControls(void* dialog, PluginGlobals* globals, int32_t direction);
void ShowSettingsInControls(void* dialog, PluginGlobals* globals);
void ReadSettingsFromControls(void* dialog, PluginGlobals* globals);
// Only the sliders' number boxes into their settings (the lists stay unread).
void ReadNumberBoxesIntoSettings(void* dialog, PluginGlobals* globals);

// The one-second pause after a keystroke in a number box (timer 8064).
// Typing starts it; its timer, or a command or press before that, ends it
// (EndEditPause, ui/main_dialog_model.h); every kill of the timer cancels it.
void StartEditPause(void* dialog);
void CancelEditPause(void* dialog);
bool IsEditPausePending();

// Number boxes. SetEditNumber cancels the edit pause its own change
// notification has just started.
void SetEditNumber(void* dialog, int id, double value);
double GetEditNumber(void* dialog, int id);
void SetEditInteger(void* dialog, int id, int32_t value);
int32_t GetEditInteger(void* dialog, int id);
void SetControlText(void* dialog, int id, const char* text);
// One of the three control-text strings of the ParameterBlock, then repaints
// control id.
void StoreControlText(void* dialog, PluginGlobals* globals, int which, int id, const char* text);

// The enable flag of an id, 0 outside 1..199.
int32_t IsControlEnabled(PluginGlobals* globals, int id);
void EnableControl(int id, void* dialog, PluginGlobals* globals);
void DisableBlendControlsForFloat(void* dialog, PluginGlobals* globals);
// Three further values kept per id for callers that need them.
void SetControlExtras(int id, int32_t first, int32_t second, int32_t third);
void GetControlExtras(int id, int32_t* first, int32_t* second, int32_t* third);
// The label colour as 16-bit RGB.
struct LabelColour {
  uint16_t red, green, blue;
};
LabelColour ChooseLabelColour(int id);
