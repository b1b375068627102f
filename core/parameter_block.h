// Creating the ParameterBlock, the effect defaults and the one place where
// every loaded value is brought into its range.
#pragma once

struct PluginGlobals;
struct ParameterBlock;

// Creates and defaults the block when the host's parameters handle is empty
// (-108 when it cannot be created) and locks it for the current call.
void EnsureParameterBlock(PluginGlobals* globals);
void ResetEffectDefaults(PluginGlobals* globals);
void WriteEffectDefaults(ParameterBlock* block);

// Brings every setting read from a file, a descriptor or a control into its
// range and NUL-terminates the text fields.
void ClampEffectSettings(ParameterBlock* block);

// The default preset file name.
extern const char kDefaultPresetName[];
