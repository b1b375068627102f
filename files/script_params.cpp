#include "files/script_params.h"

#include <cstring>

#include "files/preset_file.h"
#include "files/text_strings.h"
#include "params/effect_defaults.h"
#include "records/plugin_records.h"
#include "sdk/host_kit.h"

const ScriptParameter kScriptParameters[kScriptParameterCount] = {
    {FourCharCode("GLUE"), kGlueEnumType, Slot::glue},
    {FourCharCode("0002"), kScriptIntegerType, Slot::overlap},
    {FourCharCode("0003"), kScriptIntegerType, Slot::stripes},
    {FourCharCode("0004"), kScriptIntegerType, Slot::warping},
    {FourCharCode("0005"), kScriptIntegerType, Slot::softness},
    {FourCharCode("0006"), kScriptIntegerType, Slot::doublure},
    {FourCharCode("0007"), kScriptIntegerType, Slot::color},
    {FourCharCode("0008"), kScriptIntegerType, Slot::zoom},
    {FourCharCode("0009"), kScriptIntegerType, Slot::complexity},
    {FourCharCode("0010"), kScriptIntegerType, Slot::hue},
    {FourCharCode("0011"), kScriptIntegerType, Slot::merge},
    {FourCharCode("Qsky"), kShapeEnumType, Slot::shape},
    {FourCharCode("Qtky"), kStripeEnumType, Slot::stripeKind},
    {FourCharCode("0014"), kScriptIntegerType, Slot::randomSeed},
};

// A descriptor of a hostile or broken host cannot keep the reader looping.
constexpr int kMaxDescriptorKeys = 1024;

struct ScriptEnumeration {
  DescriptorTypeID type;
  char prefix[3];
  int32_t count;
};

static const ScriptEnumeration kScriptEnumerations[] = {
    {kGlueEnumType, "GL", 62},
    {kShapeEnumType, "Qs", 7},
    {kStripeEnumType, "Qt", 4},
};

static const ScriptEnumeration* FindEnumeration(DescriptorTypeID type) {
  for (const ScriptEnumeration& enumeration : kScriptEnumerations)
    if (enumeration.type == type) return &enumeration;
  return nullptr;
}

void ScriptEnumToCode(int32_t value, DescriptorTypeID type, uint32_t* code) {
  *code = kNoScriptCode;
  const ScriptEnumeration* enumeration = FindEnumeration(type);
  if (!enumeration || value < 1 || value > enumeration->count) return;
  *code = FourCharCode(enumeration->prefix[0], enumeration->prefix[1], char('0' + value / 10), char('0' + value % 10));
}

bool ScriptCodeToEnum(DescriptorTypeID type, uint32_t code, int32_t* value) {
  *value = 0;
  const ScriptEnumeration* enumeration = FindEnumeration(type);
  if (!enumeration) return false;
  for (int32_t candidate = 1; candidate <= enumeration->count; ++candidate) {
    uint32_t candidateCode;
    ScriptEnumToCode(candidate, type, &candidateCode);
    if (candidateCode == code) {
      *value = candidate;
      return true;
    }
  }
  return false;
}

static bool IsScriptHostWithoutReading(const FilterRecord* record) {
  return HostSignatureIs(record, FourCharCode("PSP8")) || HostSignatureIs(record, FourCharCode("PSP9"));
}

// The key list handed to the host, which overwrites the keys it has read:
// a fresh writable copy for every reader.
struct ScriptKeyList {
  DescriptorKeyID keys[kScriptParameterCount + 1];
};

static ScriptKeyList MakeScriptKeyList() {
  ScriptKeyList list = {};
  for (int i = 0; i < kScriptParameterCount; ++i) list.keys[i] = kScriptParameters[i].key;
  return list;
}

bool HasScriptParameters(PluginGlobals* globals) {
  FilterRecord* record = globals->filterRecord;
  if (IsScriptHostWithoutReading(record) || !HostHasDescriptorProcs(record)) return false;
  PIDescriptorParameters* parameters = record->descriptorParameters;
  ScriptKeyList list = MakeScriptKeyList();
  PIReadDescriptor reader = parameters->readDescriptorProcs->openReadDescriptorProc(parameters->descriptor, list.keys);
  if (!reader) return false;
  // Closed without disposing of the descriptor, which the read at Start takes.
  parameters->readDescriptorProcs->closeReadDescriptorProc(reader);
  return true;
}

static const ScriptParameter* FindScriptParameter(DescriptorKeyID key) {
  for (const ScriptParameter& parameter : kScriptParameters)
    if (parameter.key == key) return &parameter;
  return nullptr;
}

static void ReadScriptValue(const ReadDescriptorProcs* procs, PIReadDescriptor reader, const ScriptParameter* parameter,
                            ParameterBlock* block) {
  if (parameter->type == kScriptIntegerType) {
    int32_t value = 0;
    if (procs->getIntegerProc(reader, &value) == 0) block->slots[parameter->slot] = value;
    return;
  }
  DescriptorEnumID code = 0;
  int32_t value = 0;
  if (procs->getEnumeratedProc(reader, &code) != 0) return;
  // A code outside the enumeration takes the setting's default (1 for all three).
  block->slots[parameter->slot] = ScriptCodeToEnum(parameter->type, code, &value) ? value : 1;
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
    ResetEffectDefaults(globals);
    DescriptorKeyID key = 0;
    DescriptorTypeID type = 0;
    int32_t flags = 0;
    for (int keys = 0; keys < kMaxDescriptorKeys && procs->getKeyProc(reader, &key, &type, &flags); ++keys)
      if (const ScriptParameter* parameter = FindScriptParameter(key)) ReadScriptValue(procs, reader, parameter, block);
    ClampEffectSettings(block);
    OSErr closed = HostCloseReader(record, &reader);
    if (closed != 0 && closed != kMissingScriptParameter) *globals->result = closed;
  }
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
      ScriptEnumToCode(value, parameter.type, &code);
      result = procs->putEnumeratedProc(writer, parameter.key, parameter.type, code);
    }
  }
  return result;
}

int16_t WriteScriptParameters(PluginGlobals* globals) {
  FilterRecord* record = globals->filterRecord;
  if (!HostHasWriteDescriptorProcs(record)) return 0;
  PIWriteDescriptor writer = record->descriptorParameters->writeDescriptorProcs->openWriteDescriptorProc();
  if (!writer) return 0;
  WritePresetParameters(globals, kNoFileHandle, kPresetScriptMode, writer);
  return HostCloseWriter(record, &writer);
}

int16_t PutScriptText(PluginGlobals* globals, PIWriteDescriptor writer, DescriptorKeyID key, const char* text) {
  const WriteDescriptorProcs* procs = globals->filterRecord->descriptorParameters->writeDescriptorProcs;
  if (!procs->putStringProc || !text) return filterBadParameters;
  uint8_t counted[kCountedTextSize];
  size_t length = std::strlen(text);
  length = length > 255 ? 255 : length;
  std::memcpy(counted, text, length);
  counted[length] = 0;
  ConvertTextToCounted(counted);
  return procs->putStringProc(writer, key, counted);
}

int16_t GetScriptText(PluginGlobals* globals, PIReadDescriptor reader, char* text) {
  const ReadDescriptorProcs* procs = globals->filterRecord->descriptorParameters->readDescriptorProcs;
  if (!procs->getStringProc || !text) return filterBadParameters;
  Str255 counted = {};
  OSErr result = procs->getStringProc(reader, &counted);
  ConvertCountedToText(counted);
  std::memcpy(text, counted, kCountedTextSize);
  return result;
}
