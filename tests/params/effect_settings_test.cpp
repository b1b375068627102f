#include "params/effect_settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "effect/name_tables.h"
#include "resources/resource_ids.h"

TEST(EffectSettings, EachSettingHasItsOwnSlotNameKeyAndField) {
  std::set<int> slots, controls;
  std::set<std::string> names;
  std::set<DescriptorKeyID> keys;
  const EffectSettingValues values{};
  std::set<const int32_t*> fields;
  for (const EffectSetting& setting : kEffectSettings) {
    EXPECT_TRUE(slots.insert(setting.slot).second) << setting.name;
    EXPECT_TRUE(names.insert(setting.name).second) << setting.name;
    EXPECT_TRUE(keys.insert(setting.scriptKey).second) << setting.name;
    EXPECT_TRUE(fields.insert(&(values.*setting.snapshotField)).second) << setting.name;
    for (int id : {setting.control, setting.numberBox}) {
      if (id != 0) {
        EXPECT_TRUE(controls.insert(id).second) << setting.name << " control " << id;
      }
    }
    EXPECT_EQ(FindSettingBySlot(setting.slot), &setting);
    EXPECT_EQ(FindSettingByName(setting.name), &setting);
    EXPECT_EQ(FindSettingByScriptKey(setting.scriptKey), &setting);
  }
}

TEST(EffectSettings, DefaultsLieInTheirRanges) {
  for (const EffectSetting& setting : kEffectSettings) {
    EXPECT_LE(setting.minimum, setting.maximum) << setting.name;
    if (setting.defaultValue == kNoSettingDefault) {
      EXPECT_EQ(setting.slot, Slot::randomSeed) << setting.name;
      continue;
    }
    EXPECT_GE(setting.defaultValue, setting.minimum) << setting.name;
    EXPECT_LE(setting.defaultValue, setting.maximum) << setting.name;
  }
}

// The host's names and the metadata keywords cover each list's whole range.
TEST(EffectSettings, ListRangesMatchTheirNameTables) {
  const struct {
    int slot;
    int32_t names;
  } cases[] = {{Slot::glue, kGlueModeCount},
               {Slot::shape, kShapeKindCount},
               {Slot::stripeKind, kStripeKindCount},
               {Slot::merge, kMergeKindCount}};
  for (const auto& c : cases) {
    const EffectSetting* setting = FindSettingBySlot(c.slot);
    ASSERT_NE(setting, nullptr) << "slot " << c.slot;
    EXPECT_EQ(setting->minimum, 1) << setting->name;
    EXPECT_EQ(setting->maximum, c.names) << setting->name;
  }
}

TEST(EffectSettings, ClampKeepsRangesAndTheSeedsLowElevenBits) {
  const struct {
    int slot;
    int32_t value, expected;
  } cases[] = {
      {Slot::overlap, -1, 0},
      {Slot::overlap, 0, 0},
      {Slot::overlap, 100, 100},
      {Slot::overlap, 101, 100},
      {Slot::glue, 0, 1},
      {Slot::glue, 62, 62},
      {Slot::glue, 63, 62},
      {Slot::shape, INT32_MIN, 1},
      {Slot::shape, INT32_MAX, 7},
      {Slot::stripeKind, 5, 4},
      {Slot::merge, 0, 1},
      {Slot::randomSeed, 2047, 2047},
      {Slot::randomSeed, 2048, 0},
      {Slot::randomSeed, 5000, 904},  // 5000 - 2 x 2048
      {Slot::randomSeed, -1, 2047},
      {Slot::randomSeed, INT32_MIN, 0},
      {Slot::randomSeed, INT32_MAX, 2047},
  };
  for (const auto& c : cases) {
    const EffectSetting* setting = FindSettingBySlot(c.slot);
    ASSERT_NE(setting, nullptr) << "slot " << c.slot;
    EXPECT_EQ(ClampSettingValue(*setting, c.value), c.expected) << setting->name << " " << c.value;
  }
}

TEST(EffectSettings, ControlsFindTheirSetting) {
  const struct {
    int control;
    const char* name;  // null: no setting
  } cases[] = {
      {QB_IDC_OVERLAP, "overlap"},
      {QB_IDC_OVERLAP_BOX, "overlap"},
      {QB_IDC_GLUE, "glue"},
      {QB_IDC_STRIPE_KIND, "stripekind"},
      {QB_IDC_LABEL_OVERLAP, nullptr},
      {0, nullptr},
      {-1, nullptr},
  };
  for (const auto& c : cases) {
    const EffectSetting* setting = FindSettingByControl(c.control);
    if (!c.name) {
      EXPECT_EQ(setting, nullptr) << "control " << c.control;
      continue;
    }
    ASSERT_NE(setting, nullptr) << "control " << c.control;
    EXPECT_STREQ(setting->name, c.name);
  }
}

TEST(EffectSettings, UnknownNamesAndKeysFindNothing) {
  EXPECT_EQ(FindSettingByName("Overlap"), nullptr);  // names are exact
  EXPECT_EQ(FindSettingByName(""), nullptr);
  EXPECT_EQ(FindSettingByName(nullptr), nullptr);
  EXPECT_EQ(FindSettingByScriptKey(FourCharCode("0001")), nullptr);
  EXPECT_EQ(FindSettingBySlot(Slot::panX), nullptr);
}

TEST(EffectSettings, ValuesTravelBetweenTheBlockAndARecord) {
  ParameterBlock block{};
  for (const EffectSetting& setting : kEffectSettings) block.slots[setting.slot] = 1000 + setting.slot;
  EffectSettingValues values{};
  ReadSettingValues(block, &values);
  EXPECT_EQ(values.overlap, 1000 + Slot::overlap);
  EXPECT_EQ(values.randomSeed, 1000 + Slot::randomSeed);
  EXPECT_EQ(values.stripeKind, 1000 + Slot::stripeKind);

  ParameterBlock copy{};
  WriteSettingValues(values, &copy);
  for (int slot = 0; slot < kIntegerSlotCount; ++slot)
    EXPECT_EQ(copy.slots[slot], block.slots[slot]) << "slot " << slot;
}
