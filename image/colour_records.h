// Colour records shared by the image buffer, the renderer and the compositor.
#pragma once

#include <cstdint>

// Four floats 0..1; integer images map full scale to 1.
struct UnitRgba {
  float r, g, b, a;
};

// h is a fraction of a turn (0 and 1 both red), s the HSL saturation, l the
// lightness; the brightness variants keep the brightness in l.
struct UnitHsl {
  float h, s, l;
};

// Three channels at the image's full scale (255 or 32768).
struct IntRgb {
  int32_t r, g, b;
};

// A colour of 16 bits a channel, as the host's colour services give it.
struct RgbColour16 {
  uint16_t red, green, blue;
};
