// What `qbhost info` reads from a module file: the resource walk of a
// Windows module, then the property list it finds (or, from the first
// byte on, the bytes as a property list). A failed parse leaves the
// record as it was; a good one prints.
#include "fuzz_support.h"
#include "host/pe_resources.h"
#include "host/property_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  std::vector<uint8_t> list;
  std::string error;
  if (!LooksLikePeModule(bytes) || !FindPeResource(bytes, "PIPL", 16000, list, error)) list = bytes;
  PropertyListInfo info;
  info.name = "kept";
  info.filterCases.resize(2);
  if (!ParsePropertyList(list, info, error)) {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(info.name == "kept" && info.filterCases.size() == 2 && !info.hasVersion);
    return 0;
  }
  FUZZ_CHECK(!FormatPropertyList(info).empty());
  return 0;
}
