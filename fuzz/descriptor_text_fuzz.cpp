// qbhost's descriptor text (--replay files). A text that fails to parse
// leaves the descriptor as it was; one that parses is written back as text
// that parses to the same entries.
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "host/descriptor_text.h"

namespace {

bool SameEntries(const HostDescriptor& a, const HostDescriptor& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const DescriptorEntry &x = a[i], &y = b[i];
    if (x.key != y.key || x.type != y.type || x.integer != y.integer || x.number != y.number) return false;
    if (x.type == FourCharCode("enum") && (x.enumType != y.enumType || x.enumValue != y.enumValue)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  DescriptorEntry kept;
  kept.key = FourCharCode("keep");
  kept.type = FourCharCode("long");
  kept.integer = 7;
  HostDescriptor descriptor{kept};
  std::string error;
  if (!ParseDescriptorText(text, descriptor, error)) {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(descriptor.size() == 1 && SameEntries(descriptor, HostDescriptor{kept}));
    return 0;
  }
  HostDescriptor again;
  FUZZ_CHECK(ParseDescriptorText(FormatDescriptorText(descriptor), again, error));
  FUZZ_CHECK(SameEntries(descriptor, again));
  return 0;
}
