// Shorthand formulas shared by the per-channel modes and the Lab-space
// kernels, in their 8-bit and 16-bit forms (full scale 255 and 32768).
#pragma once

#include <algorithm>
#include <cstdint>

#include "effect/colour_models.h"

// Pin light of base under blend.
inline int32_t PinLight8(int32_t base, int32_t blend) {
  return blend > 127 ? std::max(base, 2 * blend - 255) : std::min(base, 2 * blend);
}
inline int32_t PinLight16(int32_t base, int32_t blend) {
  return blend > 16383 ? std::max(base, 2 * blend - 32768) : std::min(base, 2 * blend);
}

// Hard light (mode 11) of e over s.
inline int32_t HardLight8(int32_t e, int32_t s) {
  return e < 128 ? (e * s) >> 7 : 255 - (((255 - e) * (255 - s)) >> 7);
}
inline int32_t HardLight16(int32_t e, int32_t s) {
  return e < 16384 ? (e * s) >> 14 : 32768 - (((32768 - e) * (32768 - s)) >> 14);
}

// Overlay (mode 12) of e over s.
inline int32_t Overlay8(int32_t e, int32_t s) { return s > 127 ? 255 - (((255 - e) * (255 - s)) >> 7) : (e * s) >> 7; }
inline int32_t Overlay16(int32_t e, int32_t s) {
  return s > 16383 ? 32768 - (((32768 - e) * (32768 - s)) >> 14) : (e * s) >> 14;
}

// Grey of a pixel with the 77/150/28 weights.
inline int32_t Luma(int32_t r, int32_t g, int32_t b) { return (77 * r + 150 * g + 28 * b) >> 8; }
inline int32_t LumaKey(const IntRgb& c) { return (77 * c.r + 150 * c.g + 28 * c.b) & ~0xFF; }
