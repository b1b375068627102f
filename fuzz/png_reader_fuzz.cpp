// qbhost's PNG reader, on the image and as a selection mask. A failed read
// leaves the image as it was; a good one is within the host's limits and
// its planes, samples and alpha agree with its size and mode.
#include "fuzz_support.h"
#include "host/png_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzScratchFolder() + "image.png";
  WriteFuzzFile(path, data, size);
  HostImage image = MakeHostImage(2, 1, plugInModeGrayScale);
  image.samples[1] = 9;
  std::string error;
  if (!ReadPngFile(path, image, error)) {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(image.width == 2 && image.height == 1 && image.samples.size() == 2 && image.samples[1] == 9);
    return 0;
  }
  FUZZ_CHECK(image.width >= 1 && image.width <= kMaxImageSide && image.height >= 1 && image.height <= kMaxImageSide);
  int16_t planes = 0;
  int32_t depth = 0;
  FUZZ_CHECK(DescribeImageMode(image.imageMode, planes, depth) && planes == image.planes && depth == image.depth);
  const size_t pixels = size_t(image.width) * size_t(image.height);
  FUZZ_CHECK(image.samples.size() == pixels * size_t(image.planes) * size_t(image.depth / 8));
  FUZZ_CHECK(image.alpha.empty() || image.alpha.size() == pixels);
  if (image.depth == 16)
    for (size_t i = 0; i < pixels * size_t(image.planes); ++i) {
      uint16_t v;
      std::memcpy(&v, &image.samples[i * 2], 2);
      FUZZ_CHECK(v <= 32768);
    }
  std::vector<uint8_t> mask;
  if (ReadMaskPngFile(path, image.width, image.height, mask, error)) FUZZ_CHECK(mask.size() == pixels);
  return 0;
}
