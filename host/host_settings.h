// The filter's settings as a host passes them: entries of a replayed
// scripting descriptor, named as on qbhost's command line (`--set
// overlap=30`, `glue=difference`) or read from a preset file.
#pragma once
#include <string>

#include "host/descriptor_text.h"

// The descriptor entry of a setting: `name` is one of stripes, overlap,
// warping, softness, doublure, color, zoom, complexity, hue (0..100), shape
// (1..7 or its name), stripekind (1..4), merge (1..4), glue (1..62 or its
// name), seed (0..2047). False with a one-line reason otherwise.
bool MakeSettingEntry(const std::string& name, const std::string& value, DescriptorEntry& entry, std::string& problem);

// "name=value" as given to --set, put into the descriptor.
bool PutSettingText(const std::string& assignment, HostDescriptor& descriptor, std::string& problem);

// The setting an entry carries and its value's name, e.g. "glue difference";
// "" for keys that are no setting.
std::string DescribeSettingEntry(const DescriptorEntry& entry);

// The fourteen settings of a preset file (read as Load reads it: defaults,
// the file, then the ranges) as descriptor entries.
bool ReadPresetDescriptor(const std::string& path, HostDescriptor& descriptor, std::string& error);

// The fourteen settings of a ParameterBlock in --set form, then the preset
// name: `stripes=40 ... seed=7 name="my preset"`.
struct ParameterBlock;
std::string FormatSettingsLine(const ParameterBlock& block);
