#include "tests/support/started_run.h"

#include <gtest/gtest.h>

HostImage PatternImage(int32_t width, int32_t height, int16_t mode) {
  HostImage image = MakeHostImage(width, height, mode);
  for (size_t i = 0; i < image.samples.size(); ++i) image.samples[i] = static_cast<uint8_t>((i * 37) >> 2);
  if (mode == plugInModeRGB96 || mode == plugInModeGray32) {
    auto* floats = reinterpret_cast<float*>(image.samples.data());
    for (size_t i = 0; i < image.samples.size() / 4; ++i) floats[i] = float(i % 97) / 96.0f;
  }
  return image;
}

StartedRun::StartedRun(const HostImage& image, Rect filterRect) {
  OpenHostDocument(session, image, PluginEntryInProcess);
  session.filterRect = filterRect;
  globals = StopInsideStart(session, &result);
  EXPECT_NE(globals, nullptr) << "Prepare or Start failed";
}

StartedRun::~StartedRun() { SetActiveHostSession(nullptr); }
