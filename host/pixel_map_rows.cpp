/*
 * Copies a rectangle of a plug-in's pixel map into top-down rows of blue, green and red bytes,
 * with each row padded to 4 bytes. Grey pixels repeat their one byte three times.
 */
#include "host/pixel_map_rows.h"

bool PixelMapToBgrRows(const PSPixelMap& map, const VRect& r, std::vector<uint8_t>& rows, int32_t& width,
                       int32_t& height) {
  const VRect& b = map.bounds;
  const int32_t planes = map.imageMode == plugInModeRGBColor ? 3 : map.imageMode == plugInModeGrayScale ? 1 : 0;
  bool inside = r.top >= b.top && r.left >= b.left && r.bottom <= b.bottom && r.right <= b.right && r.top < r.bottom &&
                r.left < r.right;
  if (map.version < 1 || planes == 0 || map.planeBytes != 1 || map.colBytes < planes || !inside || !map.baseAddr)
    return false;
  // A row of the map must hold the columns the rectangle reaches.
  const int64_t rowSpan = static_cast<int64_t>(b.right - b.left) * map.colBytes;
  // Row bytes may be negative, with rows running upward; the magnitude must still cover the width
  // of the bounds.
  if (map.rowBytes == 0 || (map.rowBytes < 0 ? -static_cast<int64_t>(map.rowBytes) : map.rowBytes) < rowSpan)
    return false;
  width = r.right - r.left;
  height = r.bottom - r.top;
  // Rounds width * 3 up to a multiple of 4: width 5 gives 15, then 18 & ~3 = 16.
  const int64_t stride = (static_cast<int64_t>(width) * 3 + 3) & ~int64_t{3};
  rows.assign(static_cast<size_t>(stride * height), 0);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* in = static_cast<const uint8_t*>(map.baseAddr) +
                        static_cast<int64_t>(r.top - b.top + y) * map.rowBytes +
                        static_cast<int64_t>(r.left - b.left) * map.colBytes;
    uint8_t* out = rows.data() + y * stride;
    for (int32_t x = 0; x < width; ++x, in += map.colBytes, out += 3) {
      // Source RGB is red, green, blue, so blue comes from in[2]; grey uses in[0] for every byte.
      out[0] = in[planes == 3 ? 2 : 0];
      out[1] = in[planes == 3 ? 1 : 0];
      out[2] = in[0];
    }
  }
  return true;
}
