#include "params/effect_defaults.h"

#include <algorithm>
#include <cstring>

#include "params/effect_settings.h"

const char kDefaultPresetName[] = "Quillabrand settings.kv7";

namespace {
// 0.7071 as the nearest float, not 1/sqrt(2).
constexpr float kFloatSettingDefaults[6] = {0.7071f, 0.7071f, 0.0f, 0.7071f, 0.7071f, 0.0f};
constexpr int16_t kGradientColourDefaults[6] = {245, 240, 222, 139, 99, 39};

void ClampSlot(ParameterBlock* block, int slot, int32_t lo, int32_t hi) {
  block->slots[slot] = std::clamp(block->slots[slot], lo, hi);
}

void Terminate(char* text) { text[kPathFieldSize - 1] = '\0'; }
}  // namespace

void WriteEffectDefaults(ParameterBlock* block) {
  for (const EffectSetting& setting : kEffectSettings)
    if (setting.defaultValue != kNoSettingDefault) block->slots[setting.slot] = setting.defaultValue;
  for (int i = 0; i < 6; ++i) SetSlotFloat(block, Slot::floatSettings + i, kFloatSettingDefaults[i]);
  for (int i = 0; i < 6; ++i) SetSlotInt16(block, Slot::gradientColours, i, kGradientColourDefaults[i]);
}

void ClampEffectSettings(ParameterBlock* block) {
  for (const EffectSetting& setting : kEffectSettings)
    block->slots[setting.slot] = ClampSettingValue(setting, block->slots[setting.slot]);
  ClampSlot(block, Slot::previewReduction, 1, 32767);  // a tile side is an int16
  ClampSlot(block, Slot::renderTarget, 0, 2);
  // The gradient colours keep the 16 bits a file stored: no render reads
  // them, and the swatch that shows them brings them into 0..255 itself.
  Terminate(block->settingsFolder);
  Terminate(block->exportFolder);
  Terminate(block->sourceFolder);
  Terminate(block->presetName);
  for (auto& text : block->controlTexts) Terminate(text);
}
