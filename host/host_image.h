// The host's document: an image in one of the host modes the plug-in sees,
// stored interleaved (planes per pixel, rows top to bottom).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct HostImage {
  int32_t width = 0;
  int32_t height = 0;
  int16_t imageMode = 3;  // host numbering: 1 grey, 3 RGB, 10 Gray16, 11 RGB48, 16 RGB96, 17 Gray32
  int16_t planes = 3;
  int32_t depth = 8;             // bits per channel: 8, 16 (host scale 0..32768) or 32 (float 0..1)
  std::vector<uint8_t> samples;  // width * height * planes samples of depth / 8 bytes, native order
  std::vector<uint16_t> alpha;   // optional alpha at 0..65535, kept aside and written back unchanged
};

// Planes and depth of a host mode; false for modes the host does not offer.
bool DescribeImageMode(int16_t imageMode, int16_t& planes, int32_t& depth);

// A zero-filled image of the mode.
HostImage MakeHostImage(int32_t width, int32_t height, int16_t imageMode);

inline int32_t SampleBytes(const HostImage& image) { return image.depth / 8; }
inline size_t PixelIndex(const HostImage& image, int32_t row, int32_t column) {
  return (static_cast<size_t>(row) * image.width + column) * image.planes;
}

// Converts the image to another mode (depth and channel count); grey from
// colour uses the luma weights 299, 587, 114 out of 1000.
HostImage ConvertHostImage(const HostImage& image, int16_t imageMode);

// "rgb", "gray", "rgb48", "gray16", "rgb96", "gray32" (32-bit float) to a
// mode; -1 when unknown.
int16_t ParseImageModeName(const std::string& name);

// Sample scale conversions between 8-bit, the host's 16-bit scale 0..32768
// and a 16-bit file's 0..65535, all rounding to nearest.
inline uint16_t Scale8To16(uint32_t v) { return static_cast<uint16_t>((v * 32768u + 127u) / 255u); }
inline uint8_t Scale16To8(uint32_t v) { return static_cast<uint8_t>((v * 255u + 16384u) / 32768u); }
inline uint16_t FileToHost16(uint32_t v) { return static_cast<uint16_t>((v * 32768u + 32767u) / 65535u); }
inline uint16_t HostToFile16(uint32_t v) {
  return static_cast<uint16_t>(((v > 32768u ? 32768u : v) * 65535u + 16384u) / 32768u);
}
