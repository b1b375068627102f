// PNG in and out for the host's document (8- and 16-bit, grey and RGB).
#pragma once
#include <string>
#include <vector>

#include "host/host_image.h"

// Largest side the host accepts: image coordinates are 16-bit.
constexpr int32_t kMaxImageSide = 30000;
constexpr int64_t kMaxImagePixels = 64ll * 1024 * 1024;

// Reads a PNG into the mode that matches it: 8-bit grey -> grey, 8-bit
// colour -> RGB, 16-bit -> Gray16 or RGB48 (0..65535 mapped to 0..32768);
// palettes and low bit depths expand to 8 bits; alpha is kept aside. Only a
// regular file is read; every chunk must lie inside the file and the image
// data must be able to hold the stated size before the image is allocated.
// A failed read leaves `image` as it was.
bool ReadPngFile(const std::string& path, HostImage& image, std::string& error);

// Writes 8-bit data as an 8-bit PNG and 16-bit or float data as a 16-bit
// PNG, with the alpha plane when the image has one. The file is built
// beside the target and replaces it only when complete.
bool WritePngFile(const std::string& path, const HostImage& image, std::string& error);

// Reads a selection mask: a greyscale PNG of the given size, as 8-bit values.
bool ReadMaskPngFile(const std::string& path, int32_t width, int32_t height, std::vector<uint8_t>& mask,
                     std::string& error);
