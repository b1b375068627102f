// Whole renders through the substitute host, pinned by a hash of every output
// byte: a change anywhere in the texture, the layering, the hue shift or the
// compositor shows up here, however small.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/selector_dispatch.h"
#include "tests/golden/golden_cases.h"

namespace {

void QB_HOSTCALL GoldenEntry(int16_t selector, void* parameterBlock, intptr_t* data, int16_t* result) {
  DispatchSelector(selector, parameterBlock, data, result);
}

}  // namespace

TEST(TextureGolden, EveryRenderMatchesItsRecordedHash) {
  for (const GoldenCase& c : kGoldenCases) {
    std::string failure;
    const uint64_t hash = RenderGoldenCase(GoldenEntry, c, failure);
    ASSERT_TRUE(failure.empty()) << c.name << ": " << failure;
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llxull", static_cast<unsigned long long>(hash));
    EXPECT_EQ(hash, c.hash) << c.name << " renders to " << text;
  }
}
