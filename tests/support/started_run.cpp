/*
 * Provides test images and a plug-in run that is stopped inside Start. PatternImage fills a host
 * image with a fixed byte pattern, or a float pattern for the 32-bit modes. WithTransparencyPlane
 * copies it into an image with one more plane per pixel and writes its own alpha pattern into that
 * plane. StartedRun opens the image in its session, sets the filter rectangle, transparency and
 * selection, then runs Prepare and Start through StopInsideStart. StopInsideStart leaves the
 * session active, and the destructor clears it again.
 */
#include "tests/support/started_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

HostImage PatternImage(int32_t width, int32_t height, int16_t mode) {
  HostImage image = MakeHostImage(width, height, mode);
  // Every mode gets the byte pattern first, truncated to 8 bits: i = 2 gives 74 >> 2 = 18.
  for (size_t i = 0; i < image.samples.size(); ++i) image.samples[i] = static_cast<uint8_t>((i * 37) >> 2);
  // The 32-bit modes then reinterpret the same bytes as floats: i % 97 / 96 stays in 0..1, with i
  // = 96 giving 1.0 and i = 97 wrapping back to 0.
  if (mode == plugInModeRGB96 || mode == plugInModeGray32) {
    auto* floats = reinterpret_cast<float*>(image.samples.data());
    for (size_t i = 0; i < image.samples.size() / 4; ++i) floats[i] = float(i % 97) / 96.0f;
  }
  return image;
}

HostImage WithTransparencyPlane(const HostImage& image) {
  HostImage layer = image;
  const int32_t bytes = SampleBytes(image);
  layer.planes = static_cast<int16_t>(image.planes + 1);
  // Resized to size / planes * (planes + 1): a 3-plane image of 300 bytes becomes 400 zeroed
  // bytes.
  layer.samples.assign(image.samples.size() / image.planes * layer.planes, 0);
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < image.width; ++x) {
      // The offsets are computed separately because the two images differ in plane count per
      // pixel.
      const size_t from = PixelIndex(image, y, x) * bytes, to = PixelIndex(layer, y, x) * bytes;
      std::memcpy(&layer.samples[to], &image.samples[from], size_t(image.planes) * bytes);
      // The alpha sample sits right after the copied colour planes of that pixel.
      uint8_t* alpha = &layer.samples[to + size_t(image.planes) * bytes];
      const int32_t step = x * 5 + y * 3;
      if (bytes == 1) {
        *alpha = static_cast<uint8_t>(step & 255);
      } else if (bytes == 2) {
        // The modulo keeps the 16-bit value in 0..32768; at x = 1, y = 1 the step is 8, giving
        // 2408.
        const uint16_t v = static_cast<uint16_t>(step * 301 % 32769);
        std::memcpy(alpha, &v, 2);
      } else {
        // Any sample size other than 1 or 2 is written as a 4-byte float: step % 17 / 16 runs from
        // 0 to 1.0 at step 16.
        const float v = float(step % 17) / 16.0f;
        std::memcpy(alpha, &v, 4);
      }
    }
  }
  return layer;
}

StartedRun::StartedRun(const HostImage& image, Rect filterRect)
    : StartedRun(image, filterRect, LayerTransparency::None) {}

StartedRun::StartedRun(const HostImage& image, Rect filterRect, LayerTransparency transparency,
                       std::vector<uint8_t> selection) {
  // The session fields are set after the document is opened and before StopInsideStart, which runs
  // Prepare and Start with them.
  OpenHostDocument(session, image, PluginEntryInProcess);
  session.filterRect = filterRect;
  session.transparency = transparency;
  session.selection = std::move(selection);
  globals = StopInsideStart(session, &result);
  // EXPECT only records the failure, so construction still finishes and globals stays null.
  EXPECT_NE(globals, nullptr) << "Prepare or Start failed";
}

// Clears the active session that StopInsideStart set, so host procedures called after the run do
// not reach this session.
StartedRun::~StartedRun() { SetActiveHostSession(nullptr); }

// Copies size bytes into a new session handle and points the record's profile fields at it; bytes
// must hold at least size bytes.
void StartedRun::OfferHostProfile(const char* bytes, int32_t size) {
  Handle profile = NewSessionHandle(session, size);
  std::memcpy(FindSessionHandle(session, profile)->data, bytes, size_t(size));
  session.record.iCCprofileData = profile;
  session.record.iCCprofileSize = size;
  session.record.canUseICCProfiles = 1;
}
