// The host's scripting descriptor: the fourteen parameters it records at
// Finish and replays at Start, and the codes of the three enumerations.
#pragma once
#include <array>
#include <cstdint>

#include "params/effect_settings.h"
#include "sdk/host_interface.h"

struct PluginGlobals;

constexpr int kScriptParameterCount = kEffectSettingCount;
constexpr uint32_t kNoScriptCode = FourCharCode("<NO>");
constexpr OSErr kMissingScriptParameter = -1715;

// An effect setting as the descriptor carries it.
struct ScriptParameter {
  DescriptorKeyID key;
  DescriptorTypeID type;  // "long" or one of the enumeration types
  int slot;
};
// A view of the settings table, in its order: that of the terminology, the
// reads and the writes.
extern const std::array<ScriptParameter, kScriptParameterCount> kScriptParameters;

bool HasScriptParameters(PluginGlobals* globals);
void ReadScriptParameters(PluginGlobals* globals);
int16_t WriteScriptParameters(PluginGlobals* globals);
// The puts of the fourteen parameters into an open writer; the last put's result.
int16_t PutScriptParameters(PluginGlobals* globals, PIWriteDescriptor writer);

// A text as a length-prefixed string under a key, and one read back into a
// text buffer of at least 256 bytes; -30100 when the host lacks the procedure.
int16_t PutScriptText(PluginGlobals* globals, PIWriteDescriptor writer, DescriptorKeyID key, const char* text);
int16_t GetScriptText(PluginGlobals* globals, PIReadDescriptor reader, char* text);

// "<NO>" for an unknown type or a value outside its enumeration.
void ScriptEnumToCode(int32_t value, DescriptorTypeID type, uint32_t* code);
// False, and 0, for a code outside the type's enumeration.
bool ScriptCodeToEnum(DescriptorTypeID type, uint32_t code, int32_t* value);
