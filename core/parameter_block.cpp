/*
 * Creates and defaults the parameter block held in the host's parameters handle, and brings stored
 * settings back into range. EnsureParameterBlock either allocates, zero-fills and defaults a new
 * handle, or locks an existing one once per call and refuses one smaller than ParameterBlock.
 * WriteEffectDefaults fills the table-driven settings, six float settings and six gradient
 * channels. ClampEffectSettings is its counterpart for loaded values and also terminates each
 * fixed-size text field.
 */
#include "core/parameter_block.h"

#include <algorithm>
#include <cstring>

#include "core/plugin_records.h"
#include "params/effect_settings.h"
#include "core/selector_dispatch.h"
#include "ui/main_dialog.h"
#include "sdk/host_kit.h"

const char kDefaultPresetName[] = "Quillabrand settings.kv7";

namespace {
// 0.7071 as the nearest float, not 1/sqrt(2).
constexpr float kFloatSettingDefaults[6] = {0.7071f, 0.7071f, 0.0f, 0.7071f, 0.7071f, 0.0f};
// Six gradient channels, each already inside the 0..255 range that ClampEffectSettings enforces.
constexpr int16_t kGradientColourDefaults[6] = {245, 240, 222, 139, 99, 39};

void ClampSlot(ParameterBlock* block, int slot, int32_t lo, int32_t hi) {
  block->slots[slot] = std::clamp(block->slots[slot], lo, hi);
}

// Writes a NUL into the last byte of a field of kPathFieldSize bytes, so a loaded string with no
// terminator is cut to kPathFieldSize - 1 characters.
void Terminate(char* text) { text[kPathFieldSize - 1] = '\0'; }
}  // namespace

void WriteEffectDefaults(ParameterBlock* block) {
  // A setting whose default is kNoSettingDefault keeps its current value, which is zero on a
  // freshly created block.
  for (const EffectSetting& setting : kEffectSettings)
    if (setting.defaultValue != kNoSettingDefault) block->slots[setting.slot] = setting.defaultValue;
  for (int i = 0; i < 6; ++i) SetSlotFloat(block, Slot::floatSettings + i, kFloatSettingDefaults[i]);
  for (int i = 0; i < 6; ++i) SetSlotInt16(block, Slot::gradientColours, i, kGradientColourDefaults[i]);
}

void ResetEffectDefaults(PluginGlobals* globals) { WriteEffectDefaults(GetParameterBlock(globals)); }

void EnsureParameterBlock(PluginGlobals* globals) {
  FilterRecord* record = globals->filterRecord;
  if (!record->parameters) {
    Handle handle = HostNewHandle(record->handleProcs, sizeof(ParameterBlock));
    if (!handle) {
      *globals->result = memFullErr;
      return;
    }
    record->parameters = handle;
    // record->parameters already holds the new handle, so if this lock fails a later call takes
    // the existing-handle branch instead.
    auto* block = static_cast<ParameterBlock*>(HostLockHandle(record->handleProcs, handle, false));
    if (!block) {
      *globals->result = memFullErr;
      return;
    }
    // A host's new handle need not be zero-filled; ours is.
    std::memset(block, 0, sizeof(ParameterBlock));
    globals->parameterBlock = block;
    ClearRunBuffers(globals);
    SetSlotByte(block, Slot::previewPossible, 1, 0);
    ClearMainDialogWindow();
    // A reduction of 1 is the smallest value ClampEffectSettings accepts.
    block->slots[Slot::previewReduction] = 1;
    block->slots[Slot::renderTarget] = 0;
    block->slots[Slot::reserved75] = 1;
    block->slots[Slot::glue] = 1;
    // Without a creating Parameters call Start never sets an export size;
    // a 0 x 0 export is of no use, so start from what that call would set.
    block->slots[Slot::psdSizeChoice] = 1;
    block->slots[Slot::exportWidth] = block->slots[Slot::exportHeight] = 100;
    for (auto& text : block->controlTexts) text[0] = '\0';
    std::strcpy(block->presetName, kDefaultPresetName);
    ResetEffectDefaults(globals);
    return;
  }
  // The dispatcher clears parameterBlock before each call, so the handle is locked once per call
  // even when several handlers call this again.
  if (!globals->parameterBlock) {
    auto* block = static_cast<ParameterBlock*>(HostLockHandle(record->handleProcs, record->parameters, false));
    // Either a failed lock or an undersized handle gives filterBadParameters, and the block
    // pointer stays null.
    if (!block || HostGetHandleSize(record->handleProcs, record->parameters) < (int32_t)sizeof(ParameterBlock)) {
      // A handle too small for our block was not made by us: refuse it.
      if (block) HostUnlockHandle(record->handleProcs, record->parameters);
      *globals->result = filterBadParameters;
      return;
    }
    globals->parameterBlock = block;
  }
}

void ClampEffectSettings(ParameterBlock* block) {
  for (const EffectSetting& setting : kEffectSettings)
    block->slots[setting.slot] = ClampSettingValue(setting, block->slots[setting.slot]);
  ClampSlot(block, Slot::previewReduction, 1, 32767);  // a tile side is an int16
  ClampSlot(block, Slot::renderTarget, 0, 2);
  // Each channel is read as int16 and clamped to 0..255, so negative or oversized loaded values
  // are pinned.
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
