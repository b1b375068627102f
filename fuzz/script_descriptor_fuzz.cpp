// Scripting descriptors replayed at Start: entries of any key, type and
// value, delivered through qbhost's descriptor procedures to the plug-in's
// reader. Whatever the host replays, every setting ends in its range and
// the reader close reports no error.
#include "files/script_params.h"
#include "fuzz_support.h"
#include "host/host_session.h"

namespace {

// Ten bytes an entry: key choice, type choice, the value and an enum code.
HostDescriptor DescriptorOf(const uint8_t* data, size_t size) {
  static const uint32_t kTypes[] = {FourCharCode("long"), FourCharCode("enum"), FourCharCode("doub"),
                                    FourCharCode("bool")};
  HostDescriptor descriptor;
  for (; size >= 10; data += 10, size -= 10) {
    DescriptorEntry entry;
    uint32_t value = uint32_t(data[2]) << 24 | uint32_t(data[3]) << 16 | uint32_t(data[4]) << 8 | data[5];
    uint32_t code = uint32_t(data[6]) << 24 | uint32_t(data[7]) << 16 | uint32_t(data[8]) << 8 | data[9];
    const ScriptParameter& known = kScriptParameters[data[0] % kScriptParameterCount];
    entry.key = data[0] < 0xF0 ? known.key : value;
    entry.type = kTypes[data[1] % 4];
    entry.enumType = data[1] & 0x80 ? code : known.type;
    entry.enumValue = code;
    entry.integer = int32_t(value);
    entry.number = double(int32_t(value)) / 7.0;
    descriptor.push_back(entry);
  }
  return descriptor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzPlugin plugin;
  HostSession session;
  OpenHostDocument(session, MakeHostImage(1, 1, plugInModeRGBColor), nullptr);
  PrepareFilterRecord(session);
  session.playDescriptor = DescriptorOf(data, size);
  session.hasPlayDescriptor = true;
  OfferPlayDescriptor(session);
  SetActiveHostSession(&session);
  plugin.globals->filterRecord = &session.record;
  plugin.block->slots[Slot::randomSeed] = 5;
  ReadScriptParameters(plugin.globals.get());
  SetActiveHostSession(nullptr);
  FUZZ_CHECK(EffectSettingsInRange(plugin.block.get()));
  FUZZ_CHECK(plugin.result == 0);
  return 0;
}
