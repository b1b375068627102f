// Every glue mode as a host reaches it: a replayed setting, a whole filter run
// on an 8-bit and a 16-bit document, and output a host can take.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/selector_dispatch.h"
#include "host/host_session.h"
#include "host/host_settings.h"

namespace {

void QB_HOSTCALL ModesEntry(int16_t selector, void* parameterBlock, intptr_t* data, int16_t* result) {
  DispatchSelector(selector, parameterBlock, data, result);
}

constexpr int32_t kWidth = 32;
constexpr int32_t kHeight = 24;
constexpr int32_t kGlueModes = 62;

// Gradients running different ways in each channel, from black to full scale,
// so every mode meets dark, light, grey and saturated pixels underneath.
HostImage MakeGradientImage(int16_t imageMode, uint32_t fullScale) {
  HostImage image = MakeHostImage(kWidth, kHeight, imageMode);
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const uint32_t channels[3] = {fullScale * x / (kWidth - 1), fullScale * y / (kHeight - 1),
                                    fullScale * ((x + y) % 8) / 7};
      for (int c = 0; c < 3; ++c) {
        const size_t index = PixelIndex(image, y, x) + c;
        if (image.depth == 8) {
          image.samples[index] = static_cast<uint8_t>(channels[c]);
        } else {
          const uint16_t sample = static_cast<uint16_t>(channels[c]);
          std::memcpy(&image.samples[index * 2], &sample, 2);
        }
      }
    }
  }
  return image;
}

struct DocumentCase {
  const char* name;
  int16_t imageMode;
  uint32_t fullScale;
  std::vector<std::pair<int32_t, int32_t>> sameLook;  // modes whose arithmetic is one on this path
};

TEST(AllModesThroughHost, EveryModeRendersInRangeAndTheModesDiffer) {
  const DocumentCase documents[] = {
      {"rgb", plugInModeRGBColor, 255, {}},
      {"rgb48", plugInModeRGB48, 32768, {{4, 14}}},
  };
  for (const DocumentCase& document : documents) {
    SCOPED_TRACE(document.name);
    const HostImage image = MakeGradientImage(document.imageMode, document.fullScale);
    std::vector<std::vector<uint8_t>> outputs(kGlueModes + 1);
    for (int32_t glue = 1; glue <= kGlueModes; ++glue) {
      SCOPED_TRACE(testing::Message() << "glue " << glue);
      HostSession session;
      OpenHostDocument(session, image, ModesEntry);
      for (const std::string& setting : {"glue=" + std::to_string(glue), std::string("seed=7")}) {
        std::string problem;
        ASSERT_TRUE(PutSettingText(setting, session.playDescriptor, problem)) << problem;
      }
      session.hasPlayDescriptor = true;
      const FilterRunOutcome outcome = RunFilter(session, false);
      ASSERT_EQ(outcome.result, noErr) << "selector " << outcome.selector;
      ASSERT_TRUE(outcome.hostError.empty()) << outcome.hostError;
      ASSERT_EQ(session.result.samples.size(), image.samples.size());
      if (session.result.depth == 16) {
        std::vector<uint16_t> samples(session.result.samples.size() / 2);
        std::memcpy(samples.data(), session.result.samples.data(), session.result.samples.size());
        size_t outOfRange = 0;
        for (uint16_t v : samples) outOfRange += v > document.fullScale;
        EXPECT_EQ(outOfRange, 0u);
      }
      outputs[glue] = session.result.samples;
    }
    // A switch that ignored the setting, or sent two modes down one branch,
    // would give fewer distinct pictures.
    for (const auto& same : document.sameLook) EXPECT_EQ(outputs[same.first], outputs[same.second]);
    const std::set<std::vector<uint8_t>> distinct(outputs.begin() + 1, outputs.end());
    EXPECT_EQ(distinct.size(), kGlueModes - document.sameLook.size());
  }
}

}  // namespace
