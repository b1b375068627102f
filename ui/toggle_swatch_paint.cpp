/*
 * Draws toggles and colour swatches as a flat face inside a one-pixel bevel, both through
 * DrawFramedFace; the gradient swatch takes its colour from the settings' gradient slots.
 */
#include "ui/toggle_swatch_paint.h"

#include <algorithm>

#include "records/plugin_records.h"
#include "ui/skin_paint.h"

namespace {
constexpr uint32_t kFrameLight = 0xF0F0F0;
constexpr uint32_t kFrameShadow = 0x808080;
constexpr uint32_t kFaceUp = 0xDEDEDE;
constexpr uint32_t kFaceDown = 0x8C8C8C;
constexpr uint32_t kColourMask = 0xFFFFFF;

// The frame on the rectangle's outermost pixels, the face inside it.
void DrawFramedFace(void* dc, const SkinRect* rect, bool sunken, uint32_t face) {
  // Rectangles under 2 pixels in either direction draw nothing.
  if (!dc || !rect || rect->right - rect->left < 2 || rect->bottom - rect->top < 2) return;
  // DrawBevelFrame's right and bottom edges lie on its rectangle's right and
  // bottom coordinates.
  const SkinRect edges{rect->top, rect->left, rect->bottom - 1, rect->right - 1};
  // The face fills everything except the outermost pixel on each side.
  const SkinRect inside{rect->top + 1, rect->left + 1, rect->bottom - 1, rect->right - 1};
  SeamFillRect(dc, &inside, face & kColourMask, nullptr);
  DrawBevelFrame(dc, &edges, sunken ? kFrameShadow : kFrameLight, sunken ? kFrameLight : kFrameShadow, kColourMask);
}
}  // namespace

void DrawToggle(void* dc, const SkinRect* rect, bool on) { DrawFramedFace(dc, rect, on, on ? kFaceDown : kFaceUp); }

void DrawColourSwatch(void* dc, const SkinRect* rect, uint32_t colour) { DrawFramedFace(dc, rect, true, colour); }

uint32_t GradientColour(PluginGlobals* globals, int which) {
  if (which < 0 || which > 1) return kColourBlack;
  const ParameterBlock* block = GetParameterBlock(globals);
  uint32_t colour = 0;
  for (int channel = 0; channel < 3; ++channel) {
    // Colour which uses slots 3 * which to 3 * which + 2: which 1 reads slots 3, 4 and 5, and a
    // stored 300 becomes 255.
    const int32_t value = std::clamp<int32_t>(GetSlotInt16(block, Slot::gradientColours, 3 * which + channel), 0, 255);
    // Red goes in the low byte, giving 0x00BBGGRR.
    colour |= static_cast<uint32_t>(value) << (8 * channel);
  }
  return colour;
}

void DrawGradientSwatch(void* dc, const SkinRect* rect, PluginGlobals* globals, int which) {
  DrawColourSwatch(dc, rect, GradientColour(globals, which));
}
