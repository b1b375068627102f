#include "tests/support/foreign_files.h"

#include <cstring>

#include "tests/support/png_chunks.h"

namespace {

void AppendLe(Bytes* bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes->push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

Bytes TransparentIconFile() {
  const uint32_t side = 32, pixelBytes = side * side * 4, maskBytes = side * 4;
  Bytes icon;
  for (uint32_t value : {0u, 1u, 1u}) AppendLe(&icon, value, 2);  // reserved, type icon, one image
  icon.push_back(uint8_t(side));
  icon.push_back(uint8_t(side));
  icon.push_back(0);  // no palette
  icon.push_back(0);
  AppendLe(&icon, 1, 2);   // planes
  AppendLe(&icon, 32, 2);  // bits per pixel
  AppendLe(&icon, 40 + pixelBytes + maskBytes, 4);
  AppendLe(&icon, 22, 4);  // where the image starts
  for (uint32_t value : {40u, side, 2 * side}) AppendLe(&icon, value, 4);
  AppendLe(&icon, 1, 2);
  AppendLe(&icon, 32, 2);
  icon.resize(icon.size() + 24 + pixelBytes + maskBytes, 0);  // the rest of the header, no colour anywhere
  return icon;
}

Bytes PngWithZerosAt68() {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  AppendChunk(png, "IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 0, 0, 0, 0});  // 1 x 1 grey
  AppendChunk(png, "prVt", Bytes(40, 0));
  // The zlib stream of one row: filter 0 and a black pixel.
  AppendChunk(png, "IDAT", {0x78, 0x9C, 0x63, 0x60, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01});
  AppendChunk(png, "IEND", {});
  return png;
}

Bytes DatabaseHeaderFile() {
  Bytes page(4096, 0);
  std::memcpy(page.data(), "SQLite format 3", 16);
  const uint8_t fields[] = {0x10, 0x00, 0x01, 0x01, 0x00, 0x40, 0x20, 0x20};  // page size 4096, formats, fractions
  std::memcpy(page.data() + 16, fields, sizeof fields);
  page[31] = 1;  // one page
  return page;
}

Bytes Version180Preset(int32_t seed) {
  Bytes bytes;
  for (int32_t value : {180, 1, 40, 50, 30, 50, 20, 70, 50, 50, 10, 2, 70, 70, 0, 3, 2, 0}) AppendBe32(&bytes, value);
  AppendBe32(&bytes, seed);
  return bytes;
}
