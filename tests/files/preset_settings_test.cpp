// The preset file against the settings table: a setting added to the table
// without a place in the file fails here.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "params/effect_defaults.h"
#include "files/preset_file.h"
#include "params/effect_settings.h"

TEST(PresetSettings, TheFileKeepsEverySettingOfTheTable) {
  ParameterBlock block{};
  WriteEffectDefaults(&block);
  // The maxima: no default, and no value of a zeroed block, is one.
  for (const EffectSetting& setting : kEffectSettings) block.slots[setting.slot] = setting.maximum;
  uint8_t bytes[kPresetLayoutBytes + 4] = {};  // the layout, then "no thumbnail"
  WritePresetLayout(&block, bytes);
  const std::string path = (std::filesystem::path(::testing::TempDir()) / "every_setting.kv7").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);

  ParameterBlock loaded{};
  ASSERT_EQ(LoadPresetIntoParameterBlock(&loaded, path.c_str()), kPresetFileDone);
  for (const EffectSetting& setting : kEffectSettings)
    EXPECT_EQ(loaded.slots[setting.slot], setting.maximum) << setting.name;
  std::filesystem::remove(path);
}
