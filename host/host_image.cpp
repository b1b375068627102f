/*
 * Converts between the six host image modes, grey or RGB at 8, 16 or 32 bits per channel.
 * ConvertHostImage first changes every sample's depth while keeping the source's channel layout.
 * Then, if the channel counts differ, it spreads grey into three channels or folds RGB into luma.
 * Samples pass through the 16-bit 0..32768 scale unless both ends are float.
 */
#include "host/host_image.h"

#include <cmath>
#include <cstring>

#include "sdk/host_interface.h"

namespace {

// One sample read as a value at the float scale 0..1 would lose the exact
// integer round trips, so conversions go through the 16-bit host scale for
// integers and through float only to or from float images.
float SampleAsUnit(const HostImage& image, size_t index) {
  if (image.depth == 8) return image.samples[index] / 255.0f;
  if (image.depth == 16) {
    uint16_t v;
    std::memcpy(&v, &image.samples[index * 2], 2);
    // Dividing by 32768 makes the host's full scale read as exactly 1.0.
    return v / 32768.0f;
  }
  float v;
  std::memcpy(&v, &image.samples[index * 4], 4);
  return v;
}

uint16_t SampleAs16(const HostImage& image, size_t index) {
  if (image.depth == 8) return Scale8To16(image.samples[index]);
  if (image.depth == 16) {
    uint16_t v;
    std::memcpy(&v, &image.samples[index * 2], 2);
    return v;
  }
  float f = SampleAsUnit(image, index);
  // Negative and NaN floats give 0 and values at or above 1 give 32768, so 0.5 gives 16384.
  if (!(f > 0.0f)) return 0;
  if (f >= 1.0f) return 32768;
  return static_cast<uint16_t>(std::lround(f * 32768.0f));
}

void StoreSample(HostImage& image, size_t index, const HostImage& source, size_t sourceIndex) {
  if (image.depth == 32) {
    // An integer source reaches float through the 16-bit scale: 8-bit 128 becomes 16448, then
    // about 0.502.
    float f = source.depth == 32 ? SampleAsUnit(source, sourceIndex) : SampleAs16(source, sourceIndex) / 32768.0f;
    std::memcpy(&image.samples[index * 4], &f, 4);
  } else if (image.depth == 16) {
    uint16_t v = SampleAs16(source, sourceIndex);
    std::memcpy(&image.samples[index * 2], &v, 2);
  } else if (source.depth == 8) {
    image.samples[index] = source.samples[sourceIndex];
  } else {
    image.samples[index] = Scale16To8(SampleAs16(source, sourceIndex));
  }
}

}  // namespace

bool DescribeImageMode(int16_t imageMode, int16_t& planes, int32_t& depth) {
  switch (imageMode) {
    case plugInModeGrayScale:
      planes = 1;
      depth = 8;
      return true;
    case plugInModeRGBColor:
      planes = 3;
      depth = 8;
      return true;
    case plugInModeGray16:
      planes = 1;
      depth = 16;
      return true;
    case plugInModeRGB48:
      planes = 3;
      depth = 16;
      return true;
    case plugInModeGray32:
      planes = 1;
      depth = 32;
      return true;
    case plugInModeRGB96:
      planes = 3;
      depth = 32;
      return true;
    default:
      return false;
  }
}

HostImage MakeHostImage(int32_t width, int32_t height, int16_t imageMode) {
  HostImage image;
  image.width = width;
  image.height = height;
  image.imageMode = imageMode;
  // An unknown mode leaves the struct's defaults of three planes at 8 bits, while imageMode keeps
  // the value given.
  DescribeImageMode(imageMode, image.planes, image.depth);
  image.samples.assign(static_cast<size_t>(width) * height * image.planes * (image.depth / 8), 0);
  return image;
}

HostImage ConvertHostImage(const HostImage& image, int16_t imageMode) {
  HostImage out = MakeHostImage(image.width, image.height, imageMode);
  // Alpha is carried over unchanged; only the samples are converted.
  out.alpha = image.alpha;
  size_t pixels = static_cast<size_t>(image.width) * image.height;
  // Depth first, in the source's channel layout...
  HostImage deep = MakeHostImage(image.width, image.height, image.imageMode);
  deep.depth = out.depth;
  // The intermediate has the source's planes at the target depth.
  deep.samples.assign(pixels * image.planes * (out.depth / 8), 0);
  for (size_t i = 0; i < pixels * image.planes; ++i) StoreSample(deep, i, image, i);
  // With the same channel count, the depth-converted samples are the answer.
  if (image.planes == out.planes) {
    out.samples.swap(deep.samples);
    return out;
  }
  // ...then the channel count.
  for (size_t p = 0; p < pixels; ++p) {
    if (out.planes == 3) {
      // Grey to RGB: deep has one plane, so index p is the grey sample, and it is copied into each
      // channel.
      for (int c = 0; c < 3; ++c) StoreSample(out, p * 3 + c, deep, p);
    } else if (out.depth == 32) {
      float v = 0.299f * SampleAsUnit(deep, p * 3) + 0.587f * SampleAsUnit(deep, p * 3 + 1) +
                0.114f * SampleAsUnit(deep, p * 3 + 2);
      std::memcpy(&out.samples[p * 4], &v, 4);
    } else if (out.depth == 16) {
      uint32_t r = SampleAs16(deep, p * 3), g = SampleAs16(deep, p * 3 + 1), b = SampleAs16(deep, p * 3 + 2);
      // Adding 500 rounds to nearest: 200 in every channel gives (1000 * 200 + 500) / 1000 = 200,
      // and even at 32768 the sum stays far below the uint32 limit.
      uint16_t v = static_cast<uint16_t>((299 * r + 587 * g + 114 * b + 500) / 1000);
      std::memcpy(&out.samples[p * 2], &v, 2);
    } else {
      uint32_t r = deep.samples[p * 3], g = deep.samples[p * 3 + 1], b = deep.samples[p * 3 + 2];
      out.samples[p] = static_cast<uint8_t>((299 * r + 587 * g + 114 * b + 500) / 1000);
    }
  }
  return out;
}

int16_t ParseImageModeName(const std::string& name) {
  if (name == "rgb") return plugInModeRGBColor;
  if (name == "gray" || name == "grey") return plugInModeGrayScale;
  if (name == "rgb48") return plugInModeRGB48;
  if (name == "gray16" || name == "grey16") return plugInModeGray16;
  if (name == "rgb96") return plugInModeRGB96;
  if (name == "gray32" || name == "grey32") return plugInModeGray32;
  return -1;
}
