#include "host/png_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "sdk/host_interface.h"

namespace {

struct PngError {
  char message[200];
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<PngError*>(png_get_error_ptr(png));
  std::snprintf(error->message, sizeof error->message, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

struct RawPng {
  uint32_t width = 0;
  uint32_t height = 0;
  int channels = 0;  // 1 grey, 2 grey + alpha, 3 RGB, 4 RGBA
  int bitDepth = 0;  // 8 or 16
  std::vector<uint8_t> bytes;
  std::vector<png_bytep> rows;
};

// libpng reports errors by longjmp: this frame holds no objects with
// destructors between setjmp and the library calls, and `raw` lives in the
// caller's frame.
bool DecodePng(FILE* file, RawPng& raw, PngError& error) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  if (!png) {
    std::snprintf(error.message, sizeof error.message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!info) std::snprintf(error.message, sizeof error.message, "out of memory");
    return false;
  }
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_set_chunk_malloc_max(png, 8 * 1024 * 1024);
  png_init_io(png, file);
  png_read_info(png, info);
  png_set_expand(png);  // palette -> RGB, low-bit grey -> 8 bits, tRNS -> alpha
  if (png_get_bit_depth(png, info) == 16) png_set_swap(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  raw.width = png_get_image_width(png, info);
  raw.height = png_get_image_height(png, info);
  raw.channels = png_get_channels(png, info);
  raw.bitDepth = png_get_bit_depth(png, info);
  if (static_cast<int64_t>(raw.width) * raw.height > kMaxImagePixels) {
    std::snprintf(error.message, sizeof error.message, "image too large (%u x %u)", raw.width, raw.height);
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  size_t rowBytes = png_get_rowbytes(png, info);
  if (raw.channels < 1 || raw.channels > 4 || (raw.bitDepth != 8 && raw.bitDepth != 16) ||
      rowBytes != static_cast<size_t>(raw.width) * raw.channels * raw.bitDepth / 8) {
    std::snprintf(error.message, sizeof error.message, "unsupported PNG layout");
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  raw.bytes.resize(rowBytes * raw.height);
  raw.rows.resize(raw.height);
  for (uint32_t y = 0; y < raw.height; ++y) raw.rows[y] = raw.bytes.data() + rowBytes * y;
  png_read_image(png, raw.rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool EncodePng(FILE* file, const HostImage& image, int bitDepth, const std::vector<uint8_t>& bytes, PngError& error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  if (!png) {
    std::snprintf(error.message, sizeof error.message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!info) std::snprintf(error.message, sizeof error.message, "out of memory");
    return false;
  }
  bool alpha = !image.alpha.empty();
  int colorType = image.planes == 3 ? (alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB)
                                    : (alpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY);
  png_init_io(png, file);
  png_set_IHDR(png, info, image.width, image.height, bitDepth, colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  if (bitDepth == 16) png_set_swap(png);
  size_t rowBytes = static_cast<size_t>(image.width) * (image.planes + (alpha ? 1 : 0)) * bitDepth / 8;
  for (int32_t y = 0; y < image.height; ++y) png_write_row(png, const_cast<png_bytep>(bytes.data() + rowBytes * y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

uint16_t Read16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

void Write16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

}  // namespace

bool ReadPngFile(const std::string& path, HostImage& image, std::string& error) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  unsigned char signature[8] = {};
  bool isPng = std::fread(signature, 1, 8, file) == 8 && png_sig_cmp(signature, 0, 8) == 0;
  if (!isPng) {
    std::fclose(file);
    error = path + " is not a PNG file";
    return false;
  }
  std::rewind(file);
  RawPng raw;
  PngError pngError{};
  bool ok = DecodePng(file, raw, pngError);
  std::fclose(file);
  if (!ok) {
    error = "cannot read " + path + ": " + pngError.message;
    return false;
  }
  bool colour = raw.channels >= 3;
  bool alpha = raw.channels == 2 || raw.channels == 4;
  int16_t mode = raw.bitDepth == 16 ? (colour ? plugInModeRGB48 : plugInModeGray16)
                                    : (colour ? plugInModeRGBColor : plugInModeGrayScale);
  image = MakeHostImage(static_cast<int32_t>(raw.width), static_cast<int32_t>(raw.height), mode);
  size_t pixels = static_cast<size_t>(raw.width) * raw.height;
  if (alpha) image.alpha.resize(pixels);
  int sampleBytes = raw.bitDepth / 8;
  for (size_t p = 0; p < pixels; ++p) {
    const uint8_t* src = raw.bytes.data() + p * raw.channels * sampleBytes;
    for (int c = 0; c < image.planes; ++c) {
      if (sampleBytes == 1)
        image.samples[p * image.planes + c] = src[c];
      else
        Write16(&image.samples[(p * image.planes + c) * 2], FileToHost16(Read16(src + 2 * c)));
    }
    if (alpha)
      image.alpha[p] =
          sampleBytes == 1 ? static_cast<uint16_t>(src[image.planes] * 257u) : Read16(src + 2 * image.planes);
  }
  return true;
}

bool WritePngFile(const std::string& path, const HostImage& image, std::string& error) {
  if (image.planes != 1 && image.planes != 3) {
    error = "cannot write an image of " + std::to_string(image.planes) + " planes";
    return false;
  }
  // Float data has no PNG form: it is written at 16 bits.
  HostImage converted;
  if (image.depth == 32) converted = ConvertHostImage(image, image.planes == 3 ? plugInModeRGB48 : plugInModeGray16);
  const HostImage& data = image.depth == 32 ? converted : image;
  int bitDepth = data.depth;
  bool alpha = !data.alpha.empty();
  int channels = data.planes + (alpha ? 1 : 0);
  size_t pixels = static_cast<size_t>(data.width) * data.height;
  std::vector<uint8_t> bytes(pixels * channels * (bitDepth / 8));
  for (size_t p = 0; p < pixels; ++p) {
    for (int c = 0; c < data.planes; ++c) {
      size_t i = p * data.planes + c;
      if (bitDepth == 8)
        bytes[p * channels + c] = data.samples[i];
      else
        Write16(&bytes[(p * channels + c) * 2], HostToFile16(Read16(&data.samples[i * 2])));
    }
    if (alpha) {
      if (bitDepth == 8)
        bytes[p * channels + data.planes] = static_cast<uint8_t>((data.alpha[p] * 255u + 32767u) / 65535u);
      else
        Write16(&bytes[(p * channels + data.planes) * 2], data.alpha[p]);
    }
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  PngError pngError{};
  bool ok = EncodePng(file, data, bitDepth, bytes, pngError);
  ok = (std::fclose(file) == 0) && ok;
  if (!ok) {
    std::remove(path.c_str());
    error = "cannot write " + path + (pngError.message[0] ? std::string(": ") + pngError.message : "");
    return false;
  }
  return true;
}

bool ReadMaskPngFile(const std::string& path, int32_t width, int32_t height, std::vector<uint8_t>& mask,
                     std::string& error) {
  HostImage image;
  if (!ReadPngFile(path, image, error)) return false;
  if (image.planes != 1) {
    error = "mask " + path + " is not a greyscale PNG";
    return false;
  }
  if (image.width != width || image.height != height) {
    error = "mask " + path + " is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
            ", the image " + std::to_string(width) + " x " + std::to_string(height);
    return false;
  }
  if (image.depth != 8) image = ConvertHostImage(image, plugInModeGrayScale);
  mask = image.samples;
  return true;
}
