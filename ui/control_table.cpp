/*
 * Answers what each control id is from fixed tables: the effect settings table decides sliders
 * (those with a number box) and drop-down lists. Then come the label kinds, the icons (where the
 * 32-bit variant's own three override), OK and Cancel as push buttons in the 64-bit variant only,
 * the logo, the memory dot range and the thumbnail. LookupControl writes defaults to every output
 * first, so callers can pass null for anything they do not need. GetControlEntry adds the
 * number-box role, and every predicate goes through GetControlKind. Nothing here keeps state.
 */
#include "ui/control_table.h"

#include "core/module_variant.h"
#include "params/effect_settings.h"
#include "resources/resource_ids.h"

namespace {
struct IdValue {
  int16_t id;
  int16_t value;
};

// The warm track picture; every other slider shows the cool one.
constexpr int16_t kWarmTrackSliders[] = {QB_IDC_STRIPES, QB_IDC_DOUBLURE, QB_IDC_COLOR, QB_IDC_HUE};

// The preset name counts as a label, with label kind -1.
constexpr IdValue kLabelKinds[] = {
    {QB_IDC_LABEL_SHAPE, 6},     {QB_IDC_LABEL_OVERLAP, 3},      {QB_IDC_LABEL_SOFTNESS, 11},
    {QB_IDC_LABEL_WARPING, 7},   {QB_IDC_LABEL_COMPLEXITY, 15},  {QB_IDC_LABEL_ZOOM, 14},
    {QB_IDC_LABEL_COLOR, 13},    {QB_IDC_LABEL_HUE, 16},         {QB_IDC_LABEL_STRIPES, 2},
    {QB_IDC_LABEL_DOUBLURE, 12}, {QB_IDC_LABEL_STRIPE_KIND, 18}, {QB_IDC_LABEL_MERGE, 17},
    {QB_IDC_LABEL_GLUE, 9},      {QB_IDC_PRESET_NAME, -1},
};

constexpr IdValue kIcons[] = {
    {QB_IDC_SAVE, QB_ICO_SAVE},
    {QB_IDC_RANDOMIZE, QB_ICO_RANDOMIZE},
    {QB_IDC_LOAD, QB_ICO_LOAD},
    {QB_IDC_ZOOM_IN, QB_ICO_ZOOM_IN},
    {QB_IDC_ZOOM_OUT, QB_ICO_ZOOM_OUT},
    {QB_IDC_NEXT_GLUE, QB_ICO_NEXT_GLUE},
    {QB_IDC_PRESETS_PAGE, QB_ICO_PRESETS_PAGE},
    {QB_IDC_UNDO, QB_ICO_UNDO},
    {QB_IDC_RANDOM_SEED, QB_ICO_RANDOM_SEED},
    {QB_IDC_DICE_THIRD, QB_ICO_DICE_THIRD},
    {QB_IDC_DICE_TENTH, QB_ICO_DICE_TENTH},
    {QB_IDC_RESET, QB_ICO_RESET},
    {QB_IDC_PSD, QB_ICO_PSD},
    {QB_IDC_INFO, QB_ICO_INFO},
};
// The 32-bit module's own icons.
constexpr IdValue kIcons32[] = {{QB_IDC_RANDOMIZE, QB_ICO_RANDOMIZE_32},
                                {QB_IDC_ZOOM_IN, QB_ICO_ZOOM_IN_32},
                                {QB_IDC_ZOOM_OUT, QB_ICO_ZOOM_OUT_32}};

// A linear search that returns the first entry with the id, or null.
template <size_t N>
const IdValue* FindId(const IdValue (&table)[N], int id) {
  for (const IdValue& entry : table)
    if (entry.id == id) return &entry;
  return nullptr;
}

// In the 32-bit variant, the three ids in kIcons32 take their own icon and every other id falls
// back to kIcons; -1 means the id is not an icon button.
int32_t IconOf(int id) {
  if (GetModuleVariant() == ModuleVariant32) {
    if (const IdValue* entry = FindId(kIcons32, id)) return entry->value;
  }
  const IdValue* entry = FindId(kIcons, id);
  return entry ? entry->value : -1;
}

int32_t TrackOf(int sliderId) {
  for (int16_t warm : kWarmTrackSliders)
    if (warm == sliderId) return QB_BMP_TRACK_WARM;
  return QB_BMP_TRACK_COOL;
}

// This is what lets every output of LookupControl be null.
template <typename T>
void Put(T* out, T value) {
  if (out) *out = value;
}
}  // namespace

void LookupControl(int16_t id, int16_t* editPartner, int16_t* ownId, int32_t* kind, int32_t* trackBitmap, int32_t* icon,
                   int32_t* labelKind, int32_t* minimum, int32_t* maximum) {
  // Defaults are written before any test, so a negative or unknown id still leaves every non-null
  // output set.
  Put<int16_t>(editPartner, -1);
  Put<int16_t>(ownId, -1);
  Put<int32_t>(kind, KindNone);
  Put<int32_t>(trackBitmap, -1);
  Put<int32_t>(icon, -1);
  Put<int32_t>(labelKind, -1);
  Put<int32_t>(minimum, 0);
  Put<int32_t>(maximum, 100);
  if (id < 0) return;

  // Sliders and lists are the settings table's controls: a setting with a
  // number box is a slider row, one without a list.
  if (const EffectSetting* setting = FindSettingByControl(id)) {
    if (setting->numberBox != 0) {
      Put<int16_t>(editPartner, static_cast<int16_t>(setting->numberBox));
      Put<int16_t>(ownId, static_cast<int16_t>(setting->control));
      Put<int32_t>(kind, KindSlider);
      Put<int32_t>(trackBitmap, TrackOf(setting->control));
      Put<int32_t>(minimum, setting->minimum);
      Put<int32_t>(maximum, setting->maximum);
    } else {
      Put<int16_t>(ownId, id);
      Put<int32_t>(kind, KindDropDownList);
    }
    return;
  }
  int32_t rowKind = KindNone;
  if (const IdValue* label = FindId(kLabelKinds, id)) {
    rowKind = KindLabel;
    Put<int32_t>(labelKind, label->value);
  } else if (const int32_t iconId = IconOf(id); iconId >= 0) {
    rowKind = KindIconButton;
    Put<int32_t>(icon, iconId);
  } else if ((id == QB_IDC_OK || id == QB_IDC_CANCEL) && GetModuleVariant() == ModuleVariant64) {
    rowKind = KindPushButton;
  } else if (id == QB_IDC_LOGO) {
    rowKind = KindLogo;
  } else if (id >= QB_IDC_FIRST_DOT && id <= QB_IDC_LAST_DOT) {
    rowKind = KindMemoryDot;
  } else if (id == QB_IDC_DOT_THUMBNAIL) {
    rowKind = KindDotThumbnail;
  }
  if (rowKind == KindNone) return;
  Put<int16_t>(ownId, id);
  Put<int32_t>(kind, rowKind);
}

void GetControlEntry(int id, ControlTableEntry* entry) {
  const int16_t id16 = static_cast<int16_t>(id);
  LookupControl(id16, &entry->editPartner, &entry->ownId, &entry->kind, &entry->trackBitmap, &entry->icon,
                &entry->labelKind, &entry->minimum, &entry->maximum);
  // The role is 2 only when the looked-up id is the row's number box itself; looking up the slider
  // gives role 0, because its editPartner is a different id.
  entry->role = (entry->kind == KindSlider && entry->editPartner == id16) ? KindNumberBox : 0;
}

ControlKind GetControlKind(int id) {
  ControlTableEntry entry;
  GetControlEntry(id, &entry);
  // Number boxes are reported as a kind of their own, even though their row is a slider row.
  if (entry.kind == KindSlider && entry.role == KindNumberBox) return KindNumberBox;
  return static_cast<ControlKind>(entry.kind);
}

bool IsSliderControl(int id) { return GetControlKind(id) == KindSlider; }
bool IsLabelControl(int id) { return GetControlKind(id) == KindLabel; }
bool IsNumberBoxControl(int id) { return GetControlKind(id) == KindNumberBox; }
bool IsPushButtonControl(int id) { return GetControlKind(id) == KindPushButton; }
bool IsIconButtonControl(int id) { return GetControlKind(id) == KindIconButton; }
bool IsDropDownControl(int id) { return GetControlKind(id) == KindDropDownList; }
bool IsListKindControl(int id) {
  const ControlKind kind = GetControlKind(id);
  // Of the kinds this table can return, only KindDropDownList (13) falls in this range.
  return kind >= 11 && kind <= 13;
}
bool IsMemoryDotControl(int id) { return GetControlKind(id) == KindMemoryDot; }

// These are the kinds on which a press captures the mouse.
bool IsDraggableKind(int id) {
  const ControlKind kind = GetControlKind(id);
  return kind == KindSlider || kind == KindLogo || kind == KindMemoryDot || kind == KindDotThumbnail;
}

bool IsPreviewOrFileCommand(int id) {
  switch (id) {
    case QB_IDC_PREVIEW_FRAME:
    case QB_IDC_SAVE:
    case QB_IDC_LOAD:
    case QB_IDC_ZOOM_IN:
    case QB_IDC_ZOOM_OUT:
    case QB_IDC_ZOOM_FULL:
    case 777:
      return true;
    default:
      return false;
  }
}
