// The preview pane's arithmetic: deep pixels made displayable, the pan
// limits, the pan kept centred across a zoom, the unfiltered pass shown while
// panning, and the scaled drawing of an image (the dot thumbnail).
#pragma once

#include <cstdint>

#include "sdk/host_interface.h"

struct PluginGlobals;
struct ImageBuffer;

// The window rectangle of control 18 in the dialog's client coordinates.
void GetPreviewFrameRect(void* dialog, Rect* rect);
// Whether the pane has something to show: the preview-possible flag and the
// host's output pixels.
bool CanDrawPreview(PluginGlobals* globals);

// 16-bit host values (0..32768) and floats (0..1) as display bytes.
uint8_t DisplayByteFrom16(uint16_t value);
uint8_t DisplayByteFromFloat(float value);
// The bytes per channel of the host image: 1, 2 or 4.
int32_t HostChannelBytes(const FilterRecord* record);
// Converts map to 8-bit interleaved pixels in out (rows x rowBytes / channel
// bytes); false when the map is not deep (nothing converted).
bool ConvertDeepPixelMap(PSPixelMap* map, uint8_t* out, int32_t outSize, int32_t channelBytes);
// Shows a pixel map through the host's displayPixels, converting deep
// pixels first; nothing without pixels or displayPixels.
void DisplayPreviewPixels(PluginGlobals* globals, const PSPixelMap* map, const VRect* source, int32_t row,
                          int32_t column, void* dc);

void ClampPreviewPan(PluginGlobals* globals, int32_t reduction);
void RescalePreviewPan(PluginGlobals* globals, int32_t from, int32_t to);
// The mask and input row bounds = the work area's rows.
void SetWorkAreaRowBounds(PluginGlobals* globals);
void RenderOriginalPreview(PluginGlobals* globals);
void RenderOriginalPreviewRow(PluginGlobals* globals);
// The checkerboard under the unfiltered pass: dark when (x ^ y) & 8.
bool IsDarkCheckerSquare(int32_t x, int32_t y);

// The sampling of DrawImageBufferScaled: the mip level read and the 8.8
// fixed-point steps.
struct ScaledSampling {
  int32_t level, step, x0, y0;
};
ScaledSampling PlanScaledSampling(const ImageBuffer* image, int32_t x0, int32_t y0, int32_t step);
void DrawImageBufferScaled(void* dialog, const Rect* destination, const ImageBuffer* image, int32_t x0, int32_t y0,
                           int32_t step, PluginGlobals* globals, void* dc);
