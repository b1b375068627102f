// The effect defaults of the ParameterBlock and the one place where every
// loaded value is brought into its range.
#pragma once

struct ParameterBlock;

void WriteEffectDefaults(ParameterBlock* block);

// Brings every setting read from a file, a descriptor or a control into its
// range and NUL-terminates the text fields.
void ClampEffectSettings(ParameterBlock* block);

// The default preset file name.
extern const char kDefaultPresetName[];
