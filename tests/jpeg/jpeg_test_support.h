// Shared pieces of the JPEG tests: images without a host, a marker lister
// for the streams we write, and raw streams made straight with libjpeg.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "files/jpeg_memory.h"
#include "files/metadata_blocks.h"
#include "image/pixel_accessors.h"
#include "tests/image/image_test_support.h"
#include "tests/support/native_files.h"

struct JpegMarker {
  int code;         // 0xD8, 0xE0, ...
  size_t offset;    // of the FF byte
  Bytes payload;    // the segment after its length field
  int lengthField;  // -1 for SOI
};

// The markers from SOI up to and including SOS.
inline std::vector<JpegMarker> ListMarkers(const Bytes& data) {
  std::vector<JpegMarker> markers;
  size_t at = 0;
  while (at + 1 < data.size() && data[at] == 0xFF) {
    const int code = data[at + 1];
    if (code == 0xD8) {
      markers.push_back({code, at, {}, -1});
      at += 2;
      continue;
    }
    if (at + 3 >= data.size()) break;
    const int length = (data[at + 2] << 8) | data[at + 3];
    if (length < 2 || at + 2 + size_t(length) > data.size()) break;
    markers.push_back({code, at, Bytes(data.begin() + long(at) + 4, data.begin() + long(at) + 2 + length), length});
    if (code == 0xDA) break;
    at += 2 + size_t(length);
  }
  return markers;
}

inline std::vector<int> MarkerCodes(const Bytes& data) {
  std::vector<int> codes;
  for (const JpegMarker& m : ListMarkers(data)) codes.push_back(m.code);
  return codes;
}

inline Rect MakeRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  Rect r;
  r.left = int16_t(left);
  r.top = int16_t(top);
  r.right = int16_t(right);
  r.bottom = int16_t(bottom);
  return r;
}

// Encodes with the program's encoder into a buffer of generous size.
inline Bytes EncodeImage(const ImageBuffer* image, int32_t quality, const IptcBlock* iptc = nullptr,
                         const ExifBlock* exif = nullptr, const Bytes* icc = nullptr) {
  const Rect rect = MakeRect(0, 0, image->levelWidth[0], image->levelHeight[0]);
  Bytes out(size_t(std::max(16, image->levelWidth[0])) * std::max(16, image->levelHeight[0]) * 6 + 400000);
  uint64_t written = 0;
  const int16_t result = EncodeJpegToMemory(image, &rect, out.data(), out.size(), quality, false, &written,
                                            icc ? icc->size() : 0, icc ? icc->data() : nullptr, iptc, exif);
  EXPECT_EQ(result, 0);
  out.resize(size_t(written));
  return out;
}

// The data padded with zeros to whole 4096-byte chunks, as the memory
// source takes it.
inline Bytes PadToChunks(Bytes data) {
  data.resize((data.size() + 4095) / 4096 * 4096, 0);
  return data;
}

// A stream made straight with libjpeg, for data our encoder never makes.
inline Bytes EncodeRaw(int width, int height, int components, J_COLOR_SPACE space, uint8_t fill,
                       bool progressive = false) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  cinfo.input_components = components;
  cinfo.in_color_space = space;
  jpeg_set_defaults(&cinfo);
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(size_t(width) * components, fill);
  JSAMPROW rows[1] = {row.data()};
  for (int y = 0; y < height; ++y) jpeg_write_scanlines(&cinfo, rows, 1);
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes data(out, out + size);
  std::free(out);
  return data;
}

// Pixel values of an Rgba8 image at level 0.
inline void PixelOf(const ImageBuffer* image, int32_t x, int32_t y, int32_t rgba[4]) {
  GetPixelRgba8(x, y, image, 0, &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
}
