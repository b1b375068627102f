/*
 * Holds the one table of the fourteen effect settings and the lookups over it. Each lookup scans
 * the table in order and returns the first entry its test accepts, or null. Clamping bounds a
 * value by the entry's minimum and maximum, except the seed, which is masked. The two copy
 * functions move every setting between ParameterBlock slots and a values record through each
 * entry's pointer-to-member field, so adding a row to the table is enough to carry a new setting.
 */
#include "params/effect_settings.h"

#include <algorithm>
#include <cstring>

#include "resources/resource_ids.h"

namespace {
// Eleven low bits: 2048 wraps to 0 and -1 becomes 2047, where clamping would pin them at the ends.
constexpr int32_t kSeedMask = 2047;
}  // namespace

// clang-format off
const EffectSetting kEffectSettings[kEffectSettingCount] = {
  // name          slot               min max  def  key                    type               snapshot field                    control                  number box
  {"glue",       Slot::glue,        1, 62,  1,  FourCharCode("GLUE"), kGlueEnumType,     &SettingsSnapshot::glue,       QB_IDC_GLUE,        0},
  {"overlap",    Slot::overlap,     0, 100, 75, FourCharCode("0002"), kScriptIntegerType, &SettingsSnapshot::overlap,    QB_IDC_OVERLAP,     QB_IDC_OVERLAP_BOX},
  {"stripes",    Slot::stripes,     0, 100, 70, FourCharCode("0003"), kScriptIntegerType, &SettingsSnapshot::stripes,    QB_IDC_STRIPES,     QB_IDC_STRIPES_BOX},
  {"warping",    Slot::warping,     0, 100, 25, FourCharCode("0004"), kScriptIntegerType, &SettingsSnapshot::warping,    QB_IDC_WARPING,     QB_IDC_WARPING_BOX},
  {"softness",   Slot::softness,    0, 100, 20, FourCharCode("0005"), kScriptIntegerType, &SettingsSnapshot::softness,   QB_IDC_SOFTNESS,    QB_IDC_SOFTNESS_BOX},
  {"doublure",   Slot::doublure,    0, 100, 20, FourCharCode("0006"), kScriptIntegerType, &SettingsSnapshot::doublure,   QB_IDC_DOUBLURE,    QB_IDC_DOUBLURE_BOX},
  {"color",      Slot::color,       0, 100, 50, FourCharCode("0007"), kScriptIntegerType, &SettingsSnapshot::color,      QB_IDC_COLOR,       QB_IDC_COLOR_BOX},
  {"zoom",       Slot::zoom,        0, 100, 50, FourCharCode("0008"), kScriptIntegerType, &SettingsSnapshot::zoom,       QB_IDC_ZOOM,        QB_IDC_ZOOM_BOX},
  {"complexity", Slot::complexity,  0, 100, 0,  FourCharCode("0009"), kScriptIntegerType, &SettingsSnapshot::complexity, QB_IDC_COMPLEXITY,  QB_IDC_COMPLEXITY_BOX},
  {"hue",        Slot::hue,         0, 100, 20, FourCharCode("0010"), kScriptIntegerType, &SettingsSnapshot::hue,        QB_IDC_HUE,         QB_IDC_HUE_BOX},
  {"merge",      Slot::merge,       1, 4,   1,  FourCharCode("0011"), kScriptIntegerType, &SettingsSnapshot::merge,      QB_IDC_MERGE,       0},
  {"shape",      Slot::shape,       1, 7,   1,  FourCharCode("Qsky"), kShapeEnumType,     &SettingsSnapshot::shape,      QB_IDC_SHAPE,       0},
  {"stripekind", Slot::stripeKind,  1, 4,   1,  FourCharCode("Qtky"), kStripeEnumType,    &SettingsSnapshot::stripeKind, QB_IDC_STRIPE_KIND, 0},
  {"seed",       Slot::randomSeed,  0, kSeedMask, kNoSettingDefault, FourCharCode("0014"), kScriptIntegerType, &SettingsSnapshot::randomSeed, 0, 0},
};
// clang-format on

namespace {
// The test is called on each entry in table order, so when two entries could match, the earlier
// row wins.
template <typename Match>
const EffectSetting* FindSetting(Match match) {
  for (const EffectSetting& setting : kEffectSettings)
    if (match(setting)) return &setting;
  return nullptr;
}
}  // namespace

const EffectSetting* FindSettingBySlot(int slot) {
  return FindSetting([slot](const EffectSetting& s) { return s.slot == slot; });
}

const EffectSetting* FindSettingByName(const char* name) {
  // A null name gives null before strcmp, which needs two strings; the comparison is byte-exact,
  // so "Stripes" finds nothing.
  return name ? FindSetting([name](const EffectSetting& s) { return std::strcmp(s.name, name) == 0; }) : nullptr;
}

const EffectSetting* FindSettingByScriptKey(DescriptorKeyID key) {
  return FindSetting([key](const EffectSetting& s) { return s.scriptKey == key; });
}

const EffectSetting* FindSettingByControl(int controlId) {
  // Zero is the number box of every list and of the seed, and the seed's control, so without this
  // test id 0 would find "glue", the first row.
  if (controlId <= 0) return nullptr;
  return FindSetting(
      [controlId](const EffectSetting& s) { return s.control == controlId || s.numberBox == controlId; });
}

int32_t ClampSettingValue(const EffectSetting& setting, int32_t value) {
  // The seed is tested before the clamp because its table range 0..2047 would turn 2048 into 2047
  // instead of 0.
  if (setting.slot == Slot::randomSeed) return value & kSeedMask;
  // For example, overlap 150 gives 100 and merge 0 gives 1.
  return std::clamp(value, setting.minimum, setting.maximum);
}

void ReadSettingValues(const ParameterBlock& block, EffectSettingValues* values) {
  // Every row is copied, the seed included, through the field its row names.
  for (const EffectSetting& setting : kEffectSettings) values->*setting.snapshotField = block.slots[setting.slot];
}

void WriteSettingValues(const EffectSettingValues& values, ParameterBlock* block) {
  // Values are written as given, with no clamping.
  for (const EffectSetting& setting : kEffectSettings) block->slots[setting.slot] = values.*setting.snapshotField;
}
