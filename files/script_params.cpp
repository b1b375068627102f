/*
 * Maps the effect settings onto the host's scripting descriptor. kScriptParameters mirrors the
 * settings table; enumeration settings travel as four-character codes made of a two-letter prefix
 * and a two-digit value, and integer settings as plain integers. ReadScriptParameters replays a
 * recorded descriptor into the ParameterBlock, resetting defaults first and clamping afterwards.
 * WriteScriptParameters opens a writer and lets the preset writer put the values, which
 * PutScriptParameters does in table order. HasScriptParameters only probes whether a descriptor
 * can be opened, leaving it for the later read, while PutScriptText and GetScriptText move single
 * texts through counted strings.
 */
#include "files/script_params.h"

#include <cstring>

#include "files/preset_file.h"
#include "files/text_strings.h"
#include "params/effect_defaults.h"
#include "records/plugin_records.h"
#include "sdk/host_kit.h"

// Built once at static initialization: entry i takes the key, type and slot of setting i, so the
// descriptor's order is the settings table's order.
const std::array<ScriptParameter, kScriptParameterCount> kScriptParameters = [] {
  std::array<ScriptParameter, kScriptParameterCount> parameters{};
  for (int i = 0; i < kScriptParameterCount; ++i)
    parameters[i] = {kEffectSettings[i].scriptKey, kEffectSettings[i].scriptType, kEffectSettings[i].slot};
  return parameters;
}();

// A descriptor of a hostile or broken host cannot keep the reader looping.
constexpr int kMaxDescriptorKeys = 1024;

// The code prefix of each enumeration; its values are its setting's range.
struct ScriptEnumeration {
  DescriptorTypeID type;
  char prefix[3];
};

static const ScriptEnumeration kScriptEnumerations[] = {
    {kGlueEnumType, "GL"},
    {kShapeEnumType, "Qs"},
    {kStripeEnumType, "Qt"},
};

static const ScriptEnumeration* FindEnumeration(DescriptorTypeID type) {
  for (const ScriptEnumeration& enumeration : kScriptEnumerations)
    if (enumeration.type == type) return &enumeration;
  return nullptr;
}

// The number of values of an enumeration: its setting's maximum.
static int32_t EnumerationCount(DescriptorTypeID type) {
  // The first setting carrying this type decides the count; when no setting carries it, 0 puts
  // every value out of range.
  for (const EffectSetting& setting : kEffectSettings)
    if (setting.scriptType == type) return setting.maximum;
  return 0;
}

void ScriptEnumToCode(int32_t value, DescriptorTypeID type, uint32_t* code) {
  *code = kNoScriptCode;
  const ScriptEnumeration* enumeration = FindEnumeration(type);
  // Only values 1..count get a code. Value 7 gives the prefix's two characters followed by '0' and
  // '7', and 12 gives '1' and '2'.
  if (!enumeration || value < 1 || value > EnumerationCount(type)) return;
  *code = FourCharCode(enumeration->prefix[0], enumeration->prefix[1], char('0' + value / 10), char('0' + value % 10));
}

bool ScriptCodeToEnum(DescriptorTypeID type, uint32_t code, int32_t* value) {
  *value = 0;
  const ScriptEnumeration* enumeration = FindEnumeration(type);
  if (!enumeration) return false;
  const int32_t count = EnumerationCount(type);
  // Searches by building each candidate's code rather than parsing digits, so only codes that
  // ScriptEnumToCode itself produces map back to a value.
  for (int32_t candidate = 1; candidate <= count; ++candidate) {
    uint32_t candidateCode;
    ScriptEnumToCode(candidate, type, &candidateCode);
    if (candidateCode == code) {
      *value = candidate;
      return true;
    }
  }
  return false;
}

// Hosts with either of these two signatures are treated as having no descriptor to read, so both
// HasScriptParameters and ReadScriptParameters stop early.
static bool IsScriptHostWithoutReading(const FilterRecord* record) {
  return HostSignatureIs(record, FourCharCode("PSP8")) || HostSignatureIs(record, FourCharCode("PSP9"));
}

// The key list handed to the host, which overwrites the keys it has read:
// a fresh writable copy for every reader.
struct ScriptKeyList {
  // One entry more than the parameters: MakeScriptKeyList zero-initializes it, so the list ends
  // with a zero key.
  DescriptorKeyID keys[kScriptParameterCount + 1];
};

static ScriptKeyList MakeScriptKeyList() {
  ScriptKeyList list = {};
  for (int i = 0; i < kScriptParameterCount; ++i) list.keys[i] = kScriptParameters[i].key;
  return list;
}

bool HasScriptParameters(PluginGlobals* globals) {
  FilterRecord* record = globals->filterRecord;
  // Also false when the host offers no descriptor procedures, so callers treat the host as having
  // nothing recorded.
  if (IsScriptHostWithoutReading(record) || !HostHasDescriptorProcs(record)) return false;
  PIDescriptorParameters* parameters = record->descriptorParameters;
  ScriptKeyList list = MakeScriptKeyList();
  PIReadDescriptor reader = parameters->readDescriptorProcs->openReadDescriptorProc(parameters->descriptor, list.keys);
  if (!reader) return false;
  // Closed without disposing of the descriptor, which the read at Start takes.
  parameters->readDescriptorProcs->closeReadDescriptorProc(reader);
  return true;
}

static void ReadScriptValue(const ReadDescriptorProcs* procs, PIReadDescriptor reader, const EffectSetting& setting,
                            ParameterBlock* block) {
  if (setting.scriptType == kScriptIntegerType) {
    int32_t value = 0;
    // A failed get leaves the slot at the value ResetEffectDefaults gave it.
    if (procs->getIntegerProc(reader, &value) == 0) block->slots[setting.slot] = value;
    return;
  }
  DescriptorEnumID code = 0;
  int32_t value = 0;
  if (procs->getEnumeratedProc(reader, &code) != 0) return;
  // A code outside the enumeration takes the setting's default.
  block->slots[setting.slot] = ScriptCodeToEnum(setting.scriptType, code, &value) ? value : setting.defaultValue;
}

void ReadScriptParameters(PluginGlobals* globals) {
  FilterRecord* record = globals->filterRecord;
  if (IsScriptHostWithoutReading(record) || !HostHasDescriptorProcs(record)) return;
  PIDescriptorParameters* parameters = record->descriptorParameters;
  const ReadDescriptorProcs* procs = parameters->readDescriptorProcs;
  ParameterBlock* block = GetParameterBlock(globals);
  ScriptKeyList list = MakeScriptKeyList();
  PIReadDescriptor reader = procs->openReadDescriptorProc(parameters->descriptor, list.keys);
  if (reader) {
    // Defaults are reset only once a reader opens. Settings missing from the descriptor fall back
    // to defaults, while a host with no descriptor leaves the block untouched.
    ResetEffectDefaults(globals);
    DescriptorKeyID key = 0;
    DescriptorTypeID type = 0;
    int32_t flags = 0;
    // Keys with no matching setting are passed over; each matched key reads its value from the
    // reader's current position.
    for (int keys = 0; keys < kMaxDescriptorKeys && procs->getKeyProc(reader, &key, &type, &flags); ++keys)
      if (const EffectSetting* setting = FindSettingByScriptKey(key)) ReadScriptValue(procs, reader, *setting, block);
    // Clamping after all the reads keeps out-of-range integers from reaching the effect.
    ClampEffectSettings(block);
    OSErr closed = HostCloseReader(record, &reader);
    // A close that reports a missing parameter is not an error, since settings absent from the
    // descriptor already hold defaults; any other code is stored as the run's result.
    if (closed != 0 && closed != kMissingScriptParameter) *globals->result = closed;
  }
  // Set whether or not a descriptor was read, from whether the host wants the dialog shown.
  block->slots[Slot::showDialog] = HostPlaysDialog(record) ? 1 : 0;
}

int16_t PutScriptParameters(PluginGlobals* globals, PIWriteDescriptor writer) {
  const WriteDescriptorProcs* procs = globals->filterRecord->descriptorParameters->writeDescriptorProcs;
  const ParameterBlock* block = GetParameterBlock(globals);
  int16_t result = 0;
  for (const ScriptParameter& parameter : kScriptParameters) {
    int32_t value = block->slots[parameter.slot];
    if (parameter.type == kScriptIntegerType) {
      result = procs->putIntegerProc(writer, parameter.key, value);
    } else {
      uint32_t code;
      // A value outside its enumeration is still put, as the no-code value, rather than skipped.
      ScriptEnumToCode(value, parameter.type, &code);
      result = procs->putEnumeratedProc(writer, parameter.key, parameter.type, code);
    }
  }
  return result;
}

int16_t WriteScriptParameters(PluginGlobals* globals) {
  FilterRecord* record = globals->filterRecord;
  // A host without write procedures, or a writer that fails to open, records nothing and is not
  // reported as an error.
  if (!HostHasWriteDescriptorProcs(record)) return 0;
  PIWriteDescriptor writer = record->descriptorParameters->writeDescriptorProcs->openWriteDescriptorProc();
  if (!writer) return 0;
  // Script mode with no file handle sends the preset writer's values into the descriptor writer.
  WritePresetParameters(globals, kNoFileHandle, kPresetScriptMode, writer);
  return HostCloseWriter(record, &writer);
}

int16_t PutScriptText(PluginGlobals* globals, PIWriteDescriptor writer, DescriptorKeyID key, const char* text) {
  const WriteDescriptorProcs* procs = globals->filterRecord->descriptorParameters->writeDescriptorProcs;
  if (!procs->putStringProc || !text) return filterBadParameters;
  uint8_t counted[kCountedTextSize];
  size_t length = std::strlen(text);
  // Longer texts are cut at 255 characters, the most a length byte can count.
  length = length > 255 ? 255 : length;
  std::memcpy(counted, text, length);
  // The terminator lets ConvertTextToCounted find the length; that call then shifts the text right
  // by one and puts the length byte in front.
  counted[length] = 0;
  ConvertTextToCounted(counted);
  return procs->putStringProc(writer, key, counted);
}

int16_t GetScriptText(PluginGlobals* globals, PIReadDescriptor reader, char* text) {
  const ReadDescriptorProcs* procs = globals->filterRecord->descriptorParameters->readDescriptorProcs;
  if (!procs->getStringProc || !text) return filterBadParameters;
  // Zero-initialized, so a failed get converts to an empty text; the get's code is still returned.
  Str255 counted = {};
  OSErr result = procs->getStringProc(reader, &counted);
  ConvertCountedToText(counted);
  // Copies a full kCountedTextSize bytes, so text must hold that many whatever the string's
  // length.
  std::memcpy(text, counted, kCountedTextSize);
  return result;
}
