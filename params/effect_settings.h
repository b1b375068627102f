// The fourteen effect settings, each declared once: where it lives in the
// ParameterBlock, its range and default, its command-line name, its scripting
// key and type, its field in a settings snapshot and its dialog controls.
// Clamping, the command line, scripting, snapshots, presets and the dialog
// binding all read this table; nothing else lists the settings.
#pragma once

#include <cstdint>

#include "params/parameter_block.h"
#include "params/settings_snapshot.h"
#include "sdk/host_interface.h"

// Scripting types: integers, and the three enumerations the terminology
// resource declares.
constexpr DescriptorTypeID kScriptIntegerType = FourCharCode("long");
constexpr DescriptorTypeID kGlueEnumType = FourCharCode("GLty");
constexpr DescriptorTypeID kShapeEnumType = FourCharCode("Qsty");
constexpr DescriptorTypeID kStripeEnumType = FourCharCode("Qtty");

// The seed has no default: the defaults leave it as it is.
constexpr int32_t kNoSettingDefault = -1;

struct EffectSetting {
  const char* name;  // command-line name ("stripes")
  int slot;          // Slot::stripes
  int32_t minimum, maximum;
  int32_t defaultValue;  // what the defaults write, or kNoSettingDefault
  DescriptorKeyID scriptKey;
  DescriptorTypeID scriptType;
  // Its field in a snapshot, or in any record of the values.
  int32_t EffectSettingValues::*snapshotField;
  int control;    // slider or drop-down list of the main dialog
  int numberBox;  // edit box beside a slider, 0 for a list or the seed
};

// In the order the scripting parameters are written.
constexpr int kEffectSettingCount = 14;
extern const EffectSetting kEffectSettings[kEffectSettingCount];

// Null when nothing matches.
const EffectSetting* FindSettingBySlot(int slot);
const EffectSetting* FindSettingByName(const char* name);  // exact, lower case
const EffectSetting* FindSettingByScriptKey(DescriptorKeyID key);
const EffectSetting* FindSettingByControl(int controlId);  // its control or its number box

// Brings a value into the setting's range (the seed keeps its low eleven bits).
int32_t ClampSettingValue(const EffectSetting& setting, int32_t value);

// The fourteen values between the ParameterBlock and a record of them.
void ReadSettingValues(const ParameterBlock& block, EffectSettingValues* values);
void WriteSettingValues(const EffectSettingValues& values, ParameterBlock* block);
