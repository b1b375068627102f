#include "params/effect_defaults.h"

#include <algorithm>
#include <cstring>

#include "params/parameter_block.h"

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
  block->slots[Slot::overlap] = 75;
  block->slots[Slot::glue] = 1;
  block->slots[Slot::warping] = 25;
  block->slots[Slot::softness] = 20;
  block->slots[Slot::doublure] = 20;
  block->slots[Slot::zoom] = 50;
  block->slots[Slot::complexity] = 0;
  block->slots[Slot::hue] = 20;
  block->slots[Slot::merge] = 1;
  block->slots[Slot::shape] = 1;
  block->slots[Slot::stripeKind] = 1;
  block->slots[Slot::stripes] = 70;
  block->slots[Slot::color] = 50;
  for (int i = 0; i < 6; ++i) SetSlotFloat(block, Slot::floatSettings + i, kFloatSettingDefaults[i]);
  for (int i = 0; i < 6; ++i) SetSlotInt16(block, Slot::gradientColours, i, kGradientColourDefaults[i]);
}

void ClampEffectSettings(ParameterBlock* block) {
  for (int slot : {Slot::overlap, Slot::softness, Slot::doublure, Slot::color, Slot::zoom, Slot::complexity, Slot::hue,
                   Slot::warping, Slot::stripes}) {
    ClampSlot(block, slot, 0, 100);
  }
  ClampSlot(block, Slot::glue, 1, 62);
  ClampSlot(block, Slot::shape, 1, 7);
  ClampSlot(block, Slot::stripeKind, 1, 4);
  ClampSlot(block, Slot::merge, 1, 4);
  block->slots[Slot::randomSeed] &= 2047;
  ClampSlot(block, Slot::previewReduction, 1, 32767);  // a tile side is an int16
  ClampSlot(block, Slot::renderTarget, 0, 2);
  for (int i = 0; i < 6; ++i) {
    const int16_t channel = GetSlotInt16(block, Slot::gradientColours, i);
    SetSlotInt16(block, Slot::gradientColours, i, std::clamp<int16_t>(channel, 0, 255));
  }
  Terminate(block->settingsFolder);
  Terminate(block->exportFolder);
  Terminate(block->sourceFolder);
  Terminate(block->presetName);
  for (auto& text : block->controlTexts) Terminate(text);
}
