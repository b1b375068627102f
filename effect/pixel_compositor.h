// The pixel compositor: lays one effect colour over the pixel underneath by
// the glue mode and stores it into the current render target (the host's
// output row, the preview tile over a checkerboard, or the offscreen image).
#pragma once

#include <cstdint>

#include "effect/colour_models.h"
#include "sdk/host_interface.h"
#include "sdk/selection_mask.h"

// Which arithmetic a host image takes; None leaves the image untouched.
enum class PixelPath { None, Eight, Sixteen, Float };

PixelPath ChoosePixelPath(int32_t imageMode, int32_t depth);
// The preview checkerboard's value at (x, y) on a path's scale.
int32_t CheckerboardValue8(int32_t x, int32_t y);
int32_t CheckerboardValue16(int32_t x, int32_t y);
float CheckerboardValueFloat(int32_t x, int32_t y);

struct ImageBuffer;

// What every pixel of one row shares, checked and looked up once: the path,
// the render target, the channel layout, the glue. path None writes nothing.
struct CompositeRow {
  PixelPath path;
  const FilterRecord* record;
  SelectionMaskView mask;
  int32_t target;
  int32_t x, y;            // y clamped; x set per pixel
  int32_t width;           // of the work area
  int32_t inChannels;      // channels per input pixel
  int32_t outChannels;     // planes
  int32_t colourChannels;  // 3 for the colour modes, 1 for grey
  int32_t transparency;    // output channel of the layer's transparency, or -1
  ImageBuffer* image;      // render target 2
  int32_t glue;
  bool blends;  // glue is one of the blending modes 2..62
  const int32_t* triangleRamp;
};

// What the compositor reads of a run: the host's record, the renderTarget
// and glue settings, the render target image, the blend modes' ramp and the
// selection.
struct CompositeSource {
  const FilterRecord* record;
  int32_t target;
  int32_t glue;
  ImageBuffer* image;
  const int32_t* triangleRamp;
  SelectionMaskView mask;
};

// A row's shared part, then each pixel of it; the colour is scaled in place.
CompositeRow PrepareCompositeRow(int32_t y, const CompositeSource& source);
void CompositeRowPixel(const CompositeRow& row, int32_t x, UnitRgba* colour);
