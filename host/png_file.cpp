#include "host/png_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "host/host_files.h"
#include "sdk/host_interface.h"

namespace {

// Ancillary chunks are never needed in whole: one above this is refused.
constexpr uint32_t kMaxChunkBytes = 8u * 1024 * 1024;
// Deflate packs at most 1032 bytes into one (a run of one byte); image data
// that would need more than that from the file's IDAT bytes is refused
// before the image is allocated.
constexpr uint64_t kMaxDeflateRatio = 1032;
// Far above what the largest image the host takes needs; offsets stay in a long.
constexpr int64_t kMaxPngFileBytes = 0x7FFFFFFF;
// zlib level 2 with the Paeth filter on every row: about six times the
// speed of libpng's defaults (level 6, the best of five filters chosen row
// by row) for files a sixth to a fifth larger (bench/png_file.cpp).
constexpr int kPngCompressionLevel = 2;
constexpr int kPngFilters = PNG_FILTER_PAETH;

struct PngError {
  char message[200];
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<PngError*>(png_get_error_ptr(png));
  std::snprintf(error->message, sizeof error->message, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void ReadFromFile(png_structp png, png_bytep data, size_t length) {
  FILE* file = static_cast<FILE*>(png_get_io_ptr(png));
  if (std::fread(data, 1, length, file) == length) return;
  png_error(png, std::ferror(file) ? std::strerror(errno) : "the file ends early (truncated)");
}

void WriteToFile(png_structp png, png_bytep data, size_t length) {
  FILE* file = static_cast<FILE*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, length, file) != length) png_error(png, std::strerror(errno));
}

void FlushFile(png_structp) {}

uint32_t Read32BE(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         p[3];
}

uint16_t Read16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

void Write16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

// Walks the chunks behind the signature without reading their data: every
// chunk must lie inside the file, and none but image data may be larger
// than kMaxChunkBytes. So no chunk can make the decoder allocate more than
// the file holds. Sums the image data bytes.
bool CheckPngChunks(FILE* file, int64_t fileSize, uint64_t& imageDataBytes, std::string& problem) {
  imageDataBytes = 0;
  int64_t at = 8;
  for (;;) {
    uint8_t head[8];
    if (fileSize - at < 8 || std::fseek(file, static_cast<long>(at), SEEK_SET) != 0 ||
        std::fread(head, 1, 8, file) != 8) {
      problem = "the file ends early (truncated before its end chunk)";
      return false;
    }
    uint32_t length = Read32BE(head);
    char type[5] = {};
    for (int i = 0; i < 4; ++i) {
      uint8_t c = head[4 + i];
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
        problem = "damaged chunk header at byte " + std::to_string(at);
        return false;
      }
      type[i] = static_cast<char>(c);
    }
    int64_t room = fileSize - at - 12 > 0 ? fileSize - at - 12 : 0;  // data bytes the file has left
    if (length > 0x7FFFFFFFu || static_cast<int64_t>(length) > room || fileSize - at < 12) {
      problem = std::string("chunk ") + type + " states " + std::to_string(length) + " bytes, but the file holds " +
                std::to_string(room) + " more (truncated or damaged)";
      return false;
    }
    bool imageData = std::strcmp(type, "IDAT") == 0;
    if (!imageData && length > kMaxChunkBytes) {
      problem = std::string("chunk ") + type + " is " + std::to_string(length) + " bytes, more than the " +
                std::to_string(kMaxChunkBytes) + " allowed";
      return false;
    }
    if (imageData) imageDataBytes += length;
    at += 12 + static_cast<int64_t>(length);
    if (std::strcmp(type, "IEND") == 0) return true;
  }
}

// What a decode fills in; it lives in the caller's frame because libpng
// reports errors by longjmp.
struct PngDecode {
  HostImage image;
  std::vector<uint8_t> bytes;  // decoded rows: one row, or every row of an interlaced file
  std::vector<png_bytep> rows;
  int channels = 0;  // 1 grey, 2 grey + alpha, 3 RGB, 4 RGBA
};

// One decoded row (8-bit samples or native-order 16-bit ones at 0..65535)
// into the image and its alpha.
void StoreDecodedRow(PngDecode& d, const uint8_t* src, int32_t y) {
  HostImage& image = d.image;
  size_t first = static_cast<size_t>(y) * image.width;
  int sampleBytes = image.depth / 8;
  bool alpha = d.channels == 2 || d.channels == 4;
  uint8_t* dst = image.samples.data() + first * image.planes * sampleBytes;
  if (!alpha && sampleBytes == 1) {
    std::memcpy(dst, src, static_cast<size_t>(image.width) * image.planes);
    return;
  }
  for (int32_t x = 0; x < image.width; ++x) {
    const uint8_t* pixel = src + static_cast<size_t>(x) * d.channels * sampleBytes;
    for (int c = 0; c < image.planes; ++c) {
      if (sampleBytes == 1)
        dst[c] = pixel[c];
      else
        Write16(dst + 2 * c, FileToHost16(Read16(pixel + 2 * c)));
    }
    dst += image.planes * sampleBytes;
    if (alpha)
      image.alpha[first + x] =
          sampleBytes == 1 ? static_cast<uint16_t>(pixel[image.planes] * 257u) : Read16(pixel + 2 * image.planes);
  }
}

// This frame holds no objects with destructors between setjmp and the
// library calls.
bool DecodePng(FILE* file, uint64_t imageDataBytes, PngDecode& d, PngError& error) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  if (!png) {
    std::snprintf(error.message, sizeof error.message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    std::snprintf(error.message, sizeof error.message, "out of memory");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  // Text, metadata and profiles are not used: skipped unread.
  static const png_byte kSkipped[] = "tEXt\0zTXt\0iTXt\0eXIf\0iCCP\0sPLT\0";
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, 6);
  png_set_read_fn(png, file, ReadFromFile);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  uint32_t width = png_get_image_width(png, info);
  uint32_t height = png_get_image_height(png, info);
  uint64_t packed = (static_cast<uint64_t>(png_get_rowbytes(png, info)) + 1) * height;
  if (static_cast<int64_t>(width) * height > kMaxImagePixels) {
    std::snprintf(error.message, sizeof error.message, "image too large (%u x %u)", width, height);
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  if (packed > imageDataBytes * kMaxDeflateRatio + 1024) {
    std::snprintf(error.message, sizeof error.message,
                  "%llu bytes of image data cannot hold a %u x %u image (truncated or damaged)",
                  static_cast<unsigned long long>(imageDataBytes), width, height);
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_expand(png);  // palette -> RGB, low-bit grey -> 8 bits, tRNS -> alpha
  if (png_get_bit_depth(png, info) == 16) png_set_swap(png);
  int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  d.channels = png_get_channels(png, info);
  int bitDepth = png_get_bit_depth(png, info);
  size_t rowBytes = png_get_rowbytes(png, info);
  if (d.channels < 1 || d.channels > 4 || (bitDepth != 8 && bitDepth != 16) ||
      rowBytes != static_cast<size_t>(width) * d.channels * bitDepth / 8) {
    std::snprintf(error.message, sizeof error.message, "unsupported PNG layout");
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  bool colour = d.channels >= 3;
  int16_t mode = bitDepth == 16 ? (colour ? plugInModeRGB48 : plugInModeGray16)
                                : (colour ? plugInModeRGBColor : plugInModeGrayScale);
  d.image = MakeHostImage(static_cast<int32_t>(width), static_cast<int32_t>(height), mode);
  if (d.channels == 2 || d.channels == 4) d.image.alpha.resize(static_cast<size_t>(width) * height);
  if (passes == 1) {
    // Row by row: only one decoded row is held beside the image.
    d.bytes.resize(rowBytes);
    for (uint32_t y = 0; y < height; ++y) {
      png_read_row(png, d.bytes.data(), nullptr);
      StoreDecodedRow(d, d.bytes.data(), static_cast<int32_t>(y));
    }
  } else {
    d.bytes.resize(rowBytes * height);
    d.rows.resize(height);
    for (uint32_t y = 0; y < height; ++y) d.rows[y] = d.bytes.data() + rowBytes * y;
    png_read_image(png, d.rows.data());
    for (uint32_t y = 0; y < height; ++y) StoreDecodedRow(d, d.rows[y], static_cast<int32_t>(y));
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// One image row as a PNG row: 8-bit samples as they are, 16-bit ones at
// 0..65535 in native order, with the alpha plane interleaved.
const uint8_t* PngRow(const HostImage& image, int32_t y, std::vector<uint8_t>& row) {
  size_t first = static_cast<size_t>(y) * image.width;
  int sampleBytes = image.depth / 8;
  bool alpha = !image.alpha.empty();
  const uint8_t* src = image.samples.data() + first * image.planes * sampleBytes;
  if (!alpha && sampleBytes == 1) return src;
  uint8_t* dst = row.data();
  for (int32_t x = 0; x < image.width; ++x) {
    for (int c = 0; c < image.planes; ++c, src += sampleBytes, dst += sampleBytes) {
      if (sampleBytes == 1)
        *dst = *src;
      else
        Write16(dst, HostToFile16(Read16(src)));
    }
    if (!alpha) continue;
    uint16_t a = image.alpha[first + x];
    if (sampleBytes == 1)
      *dst = static_cast<uint8_t>((a * 255u + 32767u) / 65535u);
    else
      Write16(dst, a);
    dst += sampleBytes;
  }
  return row.data();
}

bool EncodePng(FILE* file, const HostImage& image, std::vector<uint8_t>& row, PngError& error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  if (!png) {
    std::snprintf(error.message, sizeof error.message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(error.message, sizeof error.message, "out of memory");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  bool alpha = !image.alpha.empty();
  int colorType = image.planes == 3 ? (alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB)
                                    : (alpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY);
  png_set_write_fn(png, file, WriteToFile, FlushFile);
  png_set_compression_level(png, kPngCompressionLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, kPngFilters);
  png_set_IHDR(png, info, image.width, image.height, image.depth, colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  if (image.depth == 16) png_set_swap(png);
  for (int32_t y = 0; y < image.height; ++y) png_write_row(png, const_cast<png_bytep>(PngRow(image, y, row)));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Into an open file; the error names what failed.
bool WritePngStream(FILE* file, const HostImage& image, std::string& error) {
  if (image.planes != 1 && image.planes != 3) {
    error = "cannot write an image of " + std::to_string(image.planes) + " planes";
    return false;
  }
  // Float data has no PNG form: it is written at 16 bits.
  HostImage converted;
  if (image.depth == 32) converted = ConvertHostImage(image, image.planes == 3 ? plugInModeRGB48 : plugInModeGray16);
  const HostImage& data = image.depth == 32 ? converted : image;
  std::vector<uint8_t> row(static_cast<size_t>(data.width) * (data.planes + 1) * (data.depth / 8));
  PngError pngError{};
  if (!EncodePng(file, data, row, pngError)) {
    error = pngError.message;
    return false;
  }
  return true;
}

}  // namespace

bool ReadPngFile(const std::string& path, HostImage& image, std::string& error) {
  FILE* file = OpenInputFile(path, error);
  if (!file) return false;
  unsigned char signature[8] = {};
  bool isPng = std::fread(signature, 1, 8, file) == 8 && png_sig_cmp(signature, 0, 8) == 0;
  if (!isPng) {
    std::fclose(file);
    error = path + " is not a PNG file";
    return false;
  }
  int64_t fileSize = 0;
  uint64_t imageDataBytes = 0;
  std::string problem;
  bool ok = GetOpenFileSize(file, fileSize);
  if (ok && fileSize > kMaxPngFileBytes) {
    problem = "the file is larger than " + std::to_string(kMaxPngFileBytes) + " bytes";
    ok = false;
  }
  ok = ok && CheckPngChunks(file, fileSize, imageDataBytes, problem);
  ok = ok && std::fseek(file, 8, SEEK_SET) == 0;
  PngDecode decode;
  PngError pngError{};
  if (ok) {
    ok = DecodePng(file, imageDataBytes, decode, pngError);
    problem = pngError.message;
  } else if (problem.empty()) {
    problem = std::strerror(errno);
  }
  std::fclose(file);
  if (!ok) {
    error = "cannot read " + path + ": " + problem;
    return false;
  }
  image = std::move(decode.image);
  return true;
}

bool WritePngFile(const std::string& path, const HostImage& image, std::string& error) {
  OutputFile output;
  if (!BeginOutputFile(path, output, error)) return false;
  if (!WritePngStream(output.file, image, error)) {
    AbandonOutputFile(output);
    error = "cannot write " + path + ": " + error;
    return false;
  }
  return FinishOutputFile(output, error);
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
  mask = std::move(image.samples);
  return true;
}
