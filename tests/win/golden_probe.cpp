// Under Wine: every golden render through the 64-bit module itself, the
// bytes of each result against the hash the native golden test pins, so the
// float images are compared exactly and not through a 16-bit PNG. Prints
// each render's hash and "golden_probe: ok" or what failed.
#include <cstdio>
#include <string>

#include "host/filter_module.h"
#include "tests/golden/golden_cases.h"
#include "tests/win/probe_support.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::printf("usage: golden_probe MODULE.8bf\n");
    return 2;
  }
  FilterModule module;
  std::string error;
  if (!LoadFilterModule(argv[1], module, error)) {
    std::printf("golden_probe: %s\n", error.c_str());
    return 1;
  }
  for (const GoldenCase& c : kGoldenCases) {
    std::string failure;
    const uint64_t hash = RenderGoldenCase(module.entry, c, failure);
    std::printf("%s: 0x%016llx\n", c.name, static_cast<unsigned long long>(hash));
    Expect(failure.empty(), std::string(c.name) + ": " + failure);
    Expect(hash == c.hash, std::string(c.name) + ": the module's bytes differ from the pinned hash");
  }
  UnloadFilterModule(module);
  return FinishProbe("golden_probe");
}
