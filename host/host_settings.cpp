/*
 * Turns settings given as text, or read from a preset file, into the descriptor entries the
 * plug-in's reader takes, and turns entries and parameter blocks back into text. MakeSettingEntry
 * finds the setting by name and accepts either a whole decimal number within the setting's
 * minimum..maximum or, for the glue and shape slots only, a name that their lookup maps to a
 * non-zero value. PutSettingText splits "name=value" and adds the resulting entry to a descriptor.
 * ReadPresetDescriptor emits one entry per row of kEffectSettings from a loaded ParameterBlock,
 * and DescribeSettingEntry and FormatSettingsLine produce readable text.
 */
#include "host/host_settings.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "effect/name_tables.h"
#include "files/preset_file.h"
#include "files/script_params.h"
#include "params/effect_settings.h"
#include "records/plugin_records.h"

namespace {

using FindValueByName = int32_t (*)(const char* name);  // 0 for no such name

// Glue modes and shapes may also be given by their names.
FindValueByName ValueByName(int slot) {
  // A null result means the slot takes numbers only; MakeSettingEntry then skips the name lookup
  // and leaves " or a name" out of its message.
  if (slot == Slot::glue) return FindGlueMode;
  if (slot == Slot::shape) return FindShapeKind;
  return nullptr;
}

// An empty name tells DescribeSettingEntry to print the number instead.
std::string ValueName(int slot, int32_t value) {
  if (slot == Slot::glue) return GlueModeName(value);
  if (slot == Slot::shape) return ShapeName(value);
  return "";
}

// The descriptor entry of a setting's value, as the plug-in's writer puts it.
DescriptorEntry EntryOfSlotValue(const EffectSetting& setting, int32_t value) {
  DescriptorEntry entry;
  entry.key = setting.scriptKey;
  // Integer-typed settings become 'long' entries that carry the value itself; every other
  // scriptType becomes an 'enum' entry whose enumType is that scriptType and whose code
  // ScriptEnumToCode derives from the slot value.
  if (setting.scriptType == kScriptIntegerType) {
    entry.type = FourCharCode("long");
    entry.integer = value;
  } else {
    entry.type = FourCharCode("enum");
    entry.enumType = setting.scriptType;
    ScriptEnumToCode(value, setting.scriptType, &entry.enumValue);
  }
  return entry;
}

}  // namespace

bool MakeSettingEntry(const std::string& name, const std::string& value, DescriptorEntry& entry, std::string& problem) {
  const EffectSetting* setting = FindSettingByName(name.c_str());
  if (!setting) {
    problem = "unknown setting '" + name + "'";
    return false;
  }
  const FindValueByName findName = ValueByName(setting->slot);
  // Cleared so that any ERANGE seen below comes from this strtoll; a number too large for long
  // long is then not numeric and falls through to the name lookup, or is rejected.
  errno = 0;
  char* end = nullptr;
  // strtoll would skip leading blanks: "overlap= 50" is malformed, not 50.
  bool startsWell = !value.empty() && !std::isspace(static_cast<unsigned char>(value[0]));
  long long number = startsWell ? std::strtoll(value.c_str(), &end, 10) : 0;
  // The whole text must be consumed: "50" is numeric, "50x" is not. end is read only when
  // startsWell, because strtoll sets it only then.
  bool numeric = startsWell && errno == 0 && *end == '\0';
  int32_t v = 0;
  bool valid = false;
  if (numeric) {
    // The range test runs on the long long before narrowing, so "5000000000" is rejected instead
    // of wrapping. For a 0..100 setting, "30" gives v = 30 and "150" is refused.
    valid = number >= setting->minimum && number <= setting->maximum;
    v = valid ? static_cast<int32_t>(number) : 0;
  } else if (findName && startsWell) {
    v = findName(value.c_str());
    valid = v != 0;
  }
  if (!valid) {
    // For a 0..100 setting with no names and the value "abc", the message reads "overlap takes
    // 0..100, not 'abc'".
    problem = name + " takes " + std::to_string(setting->minimum) + ".." + std::to_string(setting->maximum) +
              (findName ? " or a name" : "") + ", not '" + value + "'";
    return false;
  }
  entry = EntryOfSlotValue(*setting, v);
  return true;
}

bool PutSettingText(const std::string& assignment, HostDescriptor& descriptor, std::string& problem) {
  // Only the first '=' splits, so "glue=a=b" passes the value "a=b" on, where it fails; "=5" looks
  // up the empty name and fails as an unknown setting.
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
  const EffectSetting* setting = FindSettingByScriptKey(entry.key);
  if (!setting) return "";
  std::string text = setting->name;
  int32_t value = 0;
  // Only 'enum' entries get a value appended, so a 'long' entry gives the setting name alone. An
  // enum code that maps to no name appends the number.
  if (entry.type == FourCharCode("enum") && ScriptCodeToEnum(setting->scriptType, entry.enumValue, &value)) {
    std::string name = ValueName(setting->slot, value);
    text += " " + (name.empty() ? std::to_string(value) : name);
  }
  return text;
}

bool ReadPresetDescriptor(const std::string& path, HostDescriptor& descriptor, std::string& error) {
  ParameterBlock block{};
  int16_t result = LoadPresetIntoParameterBlock(&block, path.c_str());
  if (result != kPresetFileDone) {
    // A result of 99 is reported as failure to open the file; any other result that is not
    // kPresetFileDone is reported as an unreadable preset.
    error = result == 99 ? "cannot open preset " + path : path + " is not a readable preset file";
    return false;
  }
  // Entries are added in table order, each taking its value from the block slot its setting names.
  for (const EffectSetting& setting : kEffectSettings)
    PutDescriptorEntry(descriptor, EntryOfSlotValue(setting, block.slots[setting.slot]));
  return true;
}

std::string FormatSettingsLine(const ParameterBlock& block) {
  std::string line;
  for (const EffectSetting& setting : kEffectSettings)
    line += std::string(setting.name) + "=" + std::to_string(block.slots[setting.slot]) + " ";
  size_t length = 0;
  while (length < sizeof(block.presetName) && block.presetName[length]) ++length;
  return line + "name=\"" + std::string(block.presetName, length) + "\"";
}
