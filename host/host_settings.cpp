#include "host/host_settings.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "core/plugin_records.h"
#include "effect/name_tables.h"
#include "files/preset_file.h"
#include "files/script_params.h"

namespace {

struct SettingName {
  const char* name;
  int slot;
  int32_t min;
  int32_t max;
  int32_t (*findName)(const char*);  // value given by name, or null
};

const SettingName kSettings[] = {
    {"stripes", Slot::stripes, 0, 100, nullptr},
    {"overlap", Slot::overlap, 0, 100, nullptr},
    {"warping", Slot::warping, 0, 100, nullptr},
    {"softness", Slot::softness, 0, 100, nullptr},
    {"doublure", Slot::doublure, 0, 100, nullptr},
    {"color", Slot::color, 0, 100, nullptr},
    {"zoom", Slot::zoom, 0, 100, nullptr},
    {"complexity", Slot::complexity, 0, 100, nullptr},
    {"hue", Slot::hue, 0, 100, nullptr},
    {"shape", Slot::shape, 1, kShapeKindCount, FindShapeKind},
    {"stripekind", Slot::stripeKind, 1, kStripeKindCount, nullptr},
    {"merge", Slot::merge, 1, kMergeKindCount, nullptr},
    {"glue", Slot::glue, 1, kGlueModeCount, FindGlueMode},
    {"seed", Slot::randomSeed, 0, 2047, nullptr},
};

const ScriptParameter* FindScriptParameter(int slot) {
  for (const ScriptParameter& p : kScriptParameters)
    if (p.slot == slot) return &p;
  return nullptr;
}

// The descriptor entry of a setting's value, as the plug-in's writer puts it.
DescriptorEntry EntryOfSlotValue(const ScriptParameter& parameter, int32_t value) {
  DescriptorEntry entry;
  entry.key = parameter.key;
  if (parameter.type == kScriptIntegerType) {
    entry.type = FourCharCode("long");
    entry.integer = value;
  } else {
    entry.type = FourCharCode("enum");
    entry.enumType = parameter.type;
    ScriptEnumToCode(value, parameter.type, &entry.enumValue);
  }
  return entry;
}

std::string ValueName(int slot, int32_t value) {
  if (slot == Slot::glue) return GlueModeName(value);
  if (slot == Slot::shape) return ShapeName(value);
  return "";
}

}  // namespace

bool MakeSettingEntry(const std::string& name, const std::string& value, DescriptorEntry& entry, std::string& problem) {
  for (const SettingName& setting : kSettings) {
    if (name != setting.name) continue;
    const ScriptParameter* parameter = FindScriptParameter(setting.slot);
    if (!parameter) break;
    errno = 0;
    char* end = nullptr;
    // strtoll would skip leading blanks: "overlap= 50" is malformed, not 50.
    bool startsWell = !value.empty() && !std::isspace(static_cast<unsigned char>(value[0]));
    long long number = startsWell ? std::strtoll(value.c_str(), &end, 10) : 0;
    bool numeric = startsWell && errno == 0 && *end == '\0';
    int32_t v = 0;
    bool valid = false;
    if (numeric) {
      valid = number >= setting.min && number <= setting.max;
      v = valid ? static_cast<int32_t>(number) : 0;
    } else if (setting.findName && startsWell) {
      v = setting.findName(value.c_str());
      valid = v != 0;
    }
    if (!valid) {
      problem = name + " takes " + std::to_string(setting.min) + ".." + std::to_string(setting.max) +
                (setting.findName ? " or a name" : "") + ", not '" + value + "'";
      return false;
    }
    entry = EntryOfSlotValue(*parameter, v);
    return true;
  }
  problem = "unknown setting '" + name + "'";
  return false;
}

bool PutSettingText(const std::string& assignment, HostDescriptor& descriptor, std::string& problem) {
  size_t equals = assignment.find('=');
  if (equals == std::string::npos) {
    problem = "expected name=value, not '" + assignment + "'";
    return false;
  }
  DescriptorEntry entry;
  if (!MakeSettingEntry(assignment.substr(0, equals), assignment.substr(equals + 1), entry, problem)) return false;
  PutDescriptorEntry(descriptor, entry);
  return true;
}

std::string DescribeSettingEntry(const DescriptorEntry& entry) {
  for (const SettingName& setting : kSettings) {
    const ScriptParameter* parameter = FindScriptParameter(setting.slot);
    if (!parameter || parameter->key != entry.key) continue;
    std::string text = setting.name;
    int32_t value = 0;
    if (entry.type == FourCharCode("enum") && ScriptCodeToEnum(parameter->type, entry.enumValue, &value)) {
      std::string name = ValueName(setting.slot, value);
      text += " " + (name.empty() ? std::to_string(value) : name);
    }
    return text;
  }
  return "";
}

bool ReadPresetDescriptor(const std::string& path, HostDescriptor& descriptor, std::string& error) {
  ParameterBlock block{};
  int16_t result = LoadPresetIntoParameterBlock(&block, path.c_str());
  if (result != kPresetFileDone) {
    error = result == 99 ? "cannot open preset " + path : path + " is not a readable preset file";
    return false;
  }
  for (const ScriptParameter& parameter : kScriptParameters)
    PutDescriptorEntry(descriptor, EntryOfSlotValue(parameter, block.slots[parameter.slot]));
  return true;
}
