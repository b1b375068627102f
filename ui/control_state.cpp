/*
 * Keeps the main dialog's module-wide control state: per-id values, ranges and cached table
 * columns for ids 0 to 199, the registry that maps drop-down command ids to lists and values, and
 * the edit-pause flag. A dialog start fills them through CacheControlTable, InitSliderRanges and
 * FillComboBoxes. ShowValueInControl and ReadValueFromControl choose their path by the id's
 * control-table row: a slider with its number box, a drop-down list storing selection + 1, or a
 * plain stored value. SyncSettingsWithControls walks the effect settings and moves values either
 * way between ParameterBlock slots and controls. A null dialog changes only stored values and
 * draws nothing.
 */
#include "ui/control_state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "records/plugin_records.h"
#include "effect/name_tables.h"
#include "files/text_strings.h"
#include "params/effect_settings.h"
#include "resources/resource_ids.h"
#include "ui/control_table.h"
#include "ui/dialog_seam.h"
#include "ui/number_text.h"
#include "ui/skin_paint.h"

namespace {
ControlStateTable gStates;
// A count of -1 marks the registry as empty.
ComboItemRegistry gRegistry = {{}, {}, {}, -1};
// Set by StartEditPause and cleared by CancelEditPause; the flag is not tied to whether the timer
// actually fired.
bool gEditPausePending = false;

constexpr int kTextBufferSize = 256;

// Every access to a gStates array goes through this check, so any other id reads 0 and writes
// nothing.
bool IsStateId(int id) { return id >= 0 && id < kControlStateCount; }

// A slider row whose number box is set, asked for by the slider or the box.
bool GetBoundSlider(int id, ControlTableEntry* entry) {
  // The entry is filled even when the result is false, and callers then go on to read entry.kind
  // for the list and plain cases.
  GetControlEntry(id, entry);
  return entry->kind == KindSlider && entry->editPartner != -1;
}

// A list without a selection reads 0, which is no setting: the settings
// take the nearest item and the list shows it, as a number box is rewritten
// with the number in use.
void ReadSetting(void* dialog, ParameterBlock* block, const EffectSetting& setting) {
  const int32_t read = ReadIntegerFromControl(dialog, setting.control);
  const int32_t value = ClampSettingValue(setting, read);
  // The control is rewritten only when clamping changed the value, so a control that already shows
  // a valid number is left alone.
  if (value != read) ShowValueInControl(dialog, setting.control, float(value));
  block->slots[setting.slot] = value;
}
}  // namespace

ControlStateTable* GetControlStates() { return &gStates; }
ComboItemRegistry* GetComboRegistry() { return &gRegistry; }

int32_t GetControlValue(int id) { return IsStateId(id) ? gStates.value[id] : 0; }

// Callers pass a null dialog to store a value without a repaint, as ShowValueInControl does for
// lists.
void SetControlValue(void* dialog, int id, int32_t value) {
  if (!IsStateId(id)) return;
  gStates.value[id] = value;
  if (dialog) RepaintControl(dialog, id);
}

// For each id from 0 to 199, copies the track picture, icon and label kind columns from the
// control table. LookupControl always writes kind, so it is defined even for ids that have no row.
// Icon buttons also get their icon set when a window exists.
void CacheControlTable(void* dialog, PluginGlobals*) {
  for (int id = 0; id < kControlStateCount; ++id) {
    int32_t kind;
    LookupControl(static_cast<int16_t>(id), nullptr, nullptr, &kind, &gStates.trackBitmap[id], &gStates.icon[id],
                  &gStates.labelKind[id], nullptr, nullptr);
    if (kind == KindIconButton && dialog) SeamSetButtonIcon(dialog, id, gStates.icon[id]);
  }
}

// Sets every flag, including index 0, which IsControlEnabled never reads.
void EnableAllControls(PluginGlobals* globals) {
  WorkBlock* work = GetWorkBlock(globals);
  std::fill(std::begin(work->controlEnabled), std::end(work->controlEnabled), 1);
}

// Only slider ids get a range; every other id keeps whatever its minimum and maximum already held.
void InitSliderRanges(void*, PluginGlobals*) {
  for (int id = 0; id < kControlStateCount; ++id) {
    if (GetControlKind(id) != KindSlider) continue;
    LookupControl(static_cast<int16_t>(id), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &gStates.minimum[id],
                  &gStates.maximum[id]);
  }
}

// The old entries stay in the arrays, but FindComboItem scans only indices 0 to count, so they can
// no longer be found.
void ClearComboRegistry() { gRegistry.count = -1; }

const char* GetComboItemText(int listId, int32_t value) {
  const char* text = "";
  switch (listId) {
    case QB_IDC_GLUE:
      text = GlueModeName(value);
      break;
    case QB_IDC_STRIPE_KIND:
      text = StripeKindName(value);
      break;
    case QB_IDC_MERGE:
      text = MergeKindName(value);
      break;
    case QB_IDC_SHAPE:
      text = ShapeName(value);
      break;
    default:
      break;
  }
  // An empty name and a list without a name table both give null, so callers can tell that no text
  // exists.
  return *text ? text : nullptr;
}

void AddComboItem(void* dialog, int listId, int32_t value) {
  // When count is 398, index 399 (the last slot) is still taken; when count is 399, the item is
  // dropped. Item n gets command id 2000 + n, so the first item after a clear gets 2000.
  if (gRegistry.count + 1 >= kComboItemCapacity) return;
  const int n = ++gRegistry.count;
  gRegistry.commandId[n] = kFirstComboCommand + n;
  gRegistry.listId[n] = listId;
  gRegistry.value[n] = value;
  char text[kTextBufferSize] = "";
  if (const char* name = GetComboItemText(listId, value)) std::snprintf(text, sizeof text, "%s", name);
  // An item without a name is still added, with empty text, so the items after it keep their
  // positions.
  if (dialog) SeamAddListItem(dialog, listId, text);
}

// The registry is cleared first, then the four lists are filled in a fixed order with values 1 to
// their count; the command ids depend on this order.
void FillComboBoxes(void* dialog) {
  ClearComboRegistry();
  const struct {
    int listId;
    int32_t count;
  } lists[] = {{QB_IDC_GLUE, kGlueModeCount},
               {QB_IDC_STRIPE_KIND, kStripeKindCount},
               {QB_IDC_MERGE, kMergeKindCount},
               {QB_IDC_SHAPE, kShapeKindCount}};
  for (const auto& list : lists)
    for (int32_t value = 1; value <= list.count; ++value) AddComboItem(dialog, list.listId, value);
}

int FindComboItem(int commandId) {
  for (int n = 0; n <= gRegistry.count; ++n)
    if (gRegistry.commandId[n] == commandId) return n;
  return -1;
}

// The value is stored without a repaint. A list id outside 0 to 199 is still returned even though
// nothing gets stored for it.
int ApplyComboItem(PluginGlobals*, int commandId) {
  const int n = FindComboItem(commandId);
  if (n < 0) return -1;
  const int listId = gRegistry.listId[n];
  if (IsStateId(listId)) gStates.value[listId] = gRegistry.value[n];
  return listId;
}

// On a bound slider, the saturated value goes to the slider and the unrounded float goes to its
// number box.
void ShowValueInControl(void* dialog, int id, float value) {
  ControlTableEntry entry;
  if (GetBoundSlider(id, &entry)) {
    SetControlValue(dialog, entry.ownId, SaturateToInt32(value));
    SetEditNumber(dialog, entry.editPartner, value);
  } else if (entry.kind == KindDropDownList) {
    // A value without an item (0 among them) leaves the list without selection.
    const int32_t shown = SaturateToInt32(value);
    SetControlValue(nullptr, id, shown);
    // For example, value 3 selects list position 2, and 0 or any negative value selects position
    // -1.
    if (dialog) SeamSetListSelection(dialog, id, shown >= 1 ? shown - 1 : -1);
  } else {
    SetControlValue(dialog, id, SaturateToInt32(value));
  }
}

// Example: with a range of 0 to 100, a box reading "150" gives 100, the box is rewritten to "100",
// and the function returns 100.
double ReadValueFromControl(void* dialog, int id) {
  ControlTableEntry entry;
  if (GetBoundSlider(id, &entry)) {
    // Without a window there is no box to read: the slider keeps its value.
    if (!dialog) return GetControlValue(entry.ownId);
    char typed[kTextBufferSize];
    SeamGetText(dialog, entry.editPartner, typed, sizeof typed);
    // The value is clamped to the row's range before it is saturated, so any number that was
    // parsed ends up inside minimum to maximum.
    const int32_t used = SaturateToInt32(
        std::clamp(ParseDecimalNumber(typed), static_cast<double>(entry.minimum), static_cast<double>(entry.maximum)));
    // The box shows the number in use: any other text ("42abc", " 50",
    // "1e3", "150") is rewritten with it.
    char shown[kTextBufferSize];
    FormatEditNumber(shown, sizeof shown, used);
    if (std::strcmp(typed, shown) != 0) SetEditNumber(dialog, entry.editPartner, used);
    return used;
  }
  if (entry.kind == KindDropDownList) {
    // Without a window there is no list to read: the value last shown stays.
    if (!dialog) return GetControlValue(id);
    // A list selection of -1 (no selection) is stored as 0.
    SetControlValue(nullptr, id, SeamGetListSelection(dialog, id) + 1);  // no selection gives 0
    return GetControlValue(id);
  }
  return GetControlValue(id);
}

int32_t ReadIntegerFromControl(void* dialog, int id) { return SaturateToInt32(ReadValueFromControl(dialog, id)); }

// Settings whose control is 0 have no control and are skipped in both directions.
void SyncSettingsWithControls(void* dialog, PluginGlobals* globals, int32_t direction) {
  ParameterBlock* block = GetParameterBlock(globals);
  for (const EffectSetting& setting : kEffectSettings) {
    if (setting.control == 0) continue;
    if (direction == SyncControlsIntoSettings) {
      ReadSetting(dialog, block, setting);
    } else {
      ShowValueInControl(dialog, setting.control, static_cast<float>(block->slots[setting.slot]));
    }
  }
}

void ShowSettingsInControls(void* dialog, PluginGlobals* globals) {
  SyncSettingsWithControls(dialog, globals, SyncSettingsIntoControls);
}

void ReadSettingsFromControls(void* dialog, PluginGlobals* globals) {
  SyncSettingsWithControls(dialog, globals, SyncControlsIntoSettings);
}

void ReadNumberBoxesIntoSettings(void* dialog, PluginGlobals* globals) {
  ParameterBlock* block = GetParameterBlock(globals);
  // A setting whose control is a list fails this test, so its slot keeps its value.
  for (const EffectSetting& setting : kEffectSettings)
    if (IsSliderControl(setting.control)) ReadSetting(dialog, block, setting);
}

void StartEditPause(void* dialog) {
  // The timer runs for 1000 ms; StartEditPause called again while a pause is pending starts the
  // same timer id anew.
  SeamSetTimer(dialog, kEditRefreshTimer, 1000);
  gEditPausePending = true;
}

void CancelEditPause(void* dialog) {
  SeamKillTimer(dialog, kEditRefreshTimer);
  gEditPausePending = false;
}

bool IsEditPausePending() { return gEditPausePending; }

void SetEditNumber(void* dialog, int id, double value) {
  // An id of -1 is the editPartner of a row that has no number box.
  if (!dialog || id == -1) return;
  char text[64];
  FormatEditNumber(text, sizeof text, value);
  SeamSetText(dialog, id, text);
  // The cancel must come after SeamSetText, because setting the text is what starts the pause it
  // removes.
  CancelEditPause(dialog);
}

double GetEditNumber(void* dialog, int id) {
  if (!dialog || id == -1) return 0.0;
  char text[kTextBufferSize];
  SeamGetText(dialog, id, text, sizeof text);
  return ParseDecimalNumber(text);
}

void SetEditInteger(void* dialog, int id, int32_t value) {
  if (!dialog) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  SeamSetText(dialog, id, text);
}

int32_t GetEditInteger(void* dialog, int id) {
  if (!dialog) return 0;
  char text[kTextBufferSize];
  SeamGetText(dialog, id, text, sizeof text);
  // Characters are filtered before parsing, and the result is saturated to the int32 range.
  FilterIntegerChars(text);
  return SaturateToInt32(ParseDecimalNumber(text));
}

void SetControlText(void* dialog, int id, const char* text) {
  if (dialog && text) SeamSetText(dialog, id, text);
}

void StoreControlText(void* dialog, PluginGlobals* globals, int which, int id, const char* text) {
  // Which selects one of the three strings, 0 to 2. The text is truncated to kPathFieldSize with a
  // terminator.
  if (which < 0 || which > 2 || !text) return;
  char* field = GetParameterBlock(globals)->controlTexts[which];
  std::snprintf(field, kPathFieldSize, "%s", text);
  RepaintControl(dialog, id);
}

int32_t IsControlEnabled(PluginGlobals* globals, int id) {
  // Id 0, negative ids and ids from kControlIdCount up all read as disabled.
  if (id < 1 || id >= kControlIdCount) return 0;
  return GetWorkBlock(globals)->controlEnabled[id];
}

namespace {
// Windows takes the keyboard focus from a control it disables and gives it to
// no other, and Enter and Escape then do nothing: the focus moves on first.
void EnableControlWindow(void* dialog, int id, bool enabled) {
  if (!enabled) SeamPassFocusOn(dialog, id);
  SeamEnableWindow(dialog, id, enabled);
}
}  // namespace

// Push buttons and the three zoom buttons are enabled or disabled as windows from their flag. Any
// other control is only repainted, and its flag is read when it is drawn.
void EnableControl(int id, void* dialog, PluginGlobals* globals) {
  const bool zoomButton = id == QB_IDC_ZOOM_IN || id == QB_IDC_ZOOM_OUT || id == QB_IDC_ZOOM_FULL;
  if (GetControlKind(id) == KindPushButton || zoomButton) {
    if (dialog) EnableControlWindow(dialog, id, IsControlEnabled(globals, id) != 0);
  } else {
    RepaintControl(dialog, id);
  }
}

void DisableBlendControlsForFloat(void* dialog, PluginGlobals* globals) {
  const FilterRecord* record = globals->filterRecord;
  // An RGB96 image, a Gray32 image, or any image with depth 32 counts as float.
  const bool floatImage =
      record->imageMode == plugInModeRGB96 || record->imageMode == plugInModeGray32 || record->depth == 32;
  if (!floatImage) return;
  WorkBlock* work = GetWorkBlock(globals);
  for (int id : {QB_IDC_GLUE, QB_IDC_NEXT_GLUE}) {
    // The flag is cleared even without a window, so later painting and reads see the control as
    // off.
    work->controlEnabled[id] = 0;
    if (dialog) EnableControlWindow(dialog, id, false);
  }
}

void SetControlExtras(int id, int32_t first, int32_t second, int32_t third) {
  if (!IsStateId(id)) return;
  gStates.extra[0][id] = first;
  gStates.extra[1][id] = second;
  gStates.extra[2][id] = third;
}

void GetControlExtras(int id, int32_t* first, int32_t* second, int32_t* third) {
  // An id outside 0 to 199 gives three zeros and writes nothing on the Set side.
  const bool known = IsStateId(id);
  *first = known ? gStates.extra[0][id] : 0;
  *second = known ? gStates.extra[1][id] : 0;
  *third = known ? gStates.extra[2][id] : 0;
}

LabelColour ChooseLabelColour(int id) {
  ControlTableEntry entry;
  GetControlEntry(id, &entry);
  // Labels with a positive label kind, except the zoom-full id, take the first colour. The preset
  // name (label kind -1) and every non-label take the second.
  if (id != QB_IDC_ZOOM_FULL && entry.kind == KindLabel && entry.labelKind > 0) return {0xD800, 0xD800, 0xC900};
  return {0xC500, 0xC500, 0xD300};
}
