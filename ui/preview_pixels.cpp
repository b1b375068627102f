/*
 * Puts host preview pixels and images on screen and keeps the preview's pan in range.
 * DisplayPreviewPixels copies a host pixel map; when its channels are 16-bit or float,
 * ConvertDeepPixelMap writes 8-bit values into a scoped host buffer before the host's
 * displayPixels draws them. ClampPreviewPan and RescalePreviewPan keep the block's panX and panY
 * slots inside the reduced filter rectangle. RenderOriginalPreview runs RenderOriginalPreviewRow
 * over the rows, blending the unfiltered input over a checkerboard by selection and transparency.
 * DrawImageBufferScaled samples an ImageBuffer at 8.8 fixed-point steps into an RGB buffer for
 * displayPixels.
 */
#include "ui/preview_pixels.h"

#include <algorithm>
#include <cstring>

#include "records/run_area.h"
#include "sdk/host_buffers.h"
#include "records/plugin_records.h"
#include "sdk/rect16.h"
#include "image/image_sampling.h"
#include "image/pixel_accessors.h"
#include "resources/resource_ids.h"
#include "sdk/host_kit.h"
#include "ui/skin_layout.h"

namespace {
bool IsSixteenBitMode(int32_t mode) { return mode == plugInModeGray16 || mode == plugInModeRGB48; }
bool IsFloatMode(int32_t mode) { return mode == plugInModeRGB96 || mode == plugInModeGray32; }

// A conversion or drawing buffer from the host, freed when it goes.
struct ScopedHostBuffer {
  const BufferProcs* procs;
  HostBuffer buffer{nullptr, nullptr};
  // A failed allocation leaves buffer.data null, and every caller checks it before writing.
  ScopedHostBuffer(int64_t size, const BufferProcs* bufferProcs) : procs(bufferProcs) {
    buffer.data = AllocHostBuffer(size, &buffer.id, procs);
  }
  ~ScopedHostBuffer() { FreeHostBuffer(&buffer.data, &buffer.id, procs); }
  // Copying is deleted so one buffer is only ever freed by one destructor.
  ScopedHostBuffer(const ScopedHostBuffer&) = delete;
  ScopedHostBuffer& operator=(const ScopedHostBuffer&) = delete;
};

// The light and dark squares under the unfiltered pass, per channel type.
template <typename T>
T CheckerValue(bool dark);
template <>
uint8_t CheckerValue<uint8_t>(bool dark) {
  return dark ? 204 : 255;
}
template <>
uint16_t CheckerValue<uint16_t>(bool dark) {
  return dark ? 26112 : 32640;
}
template <>
float CheckerValue<float>(bool dark) {
  return dark ? 0.8f : 1.0f;
}

// One pixel of the unfiltered pass: the input over the checkerboard, weighted
// by the selection m (0..255) and, with alpha a, by the transparency.
struct OriginalPixel {
  int32_t channels;  // colour channels written: 3 or 1
  bool withAlpha;
  int32_t inAlphaIndex, outAlphaIndex;
};

void MixPixel(const uint8_t* in, uint8_t* out, const OriginalPixel& p, uint8_t c, int32_t m) {
  // Bumping m from 128 up by one maps 0..255 onto 0..256, so m = 255 gives weight 256 and out = (c
  // * 0 + in * 256) >> 8 = in exactly, while m = 0 gives the checker value c.
  int32_t weight = m >= 128 ? m + 1 : m;
  if (p.withAlpha) {
    weight = in[p.inAlphaIndex] * weight >> 8;
    // The output alpha is set to 255 because the checkerboard is already mixed into the colour.
    out[p.outAlphaIndex] = 255;
  }
  for (int32_t i = 0; i < p.channels; ++i) out[i] = static_cast<uint8_t>((c * (256 - weight) + in[i] * weight) >> 8);
}

void MixPixel(const uint16_t* in, uint16_t* out, const OriginalPixel& p, uint16_t c, int32_t m) {
  int32_t weight = m;
  if (p.withAlpha) {
    // The host's 0..32768 alpha scales m by >> 15, so full alpha keeps m as it is: 32768 * 200 >>
    // 15 = 200.
    weight = in[p.inAlphaIndex] * m >> 15;
    out[p.outAlphaIndex] = 32768;
  }
  for (int32_t i = 0; i < p.channels; ++i) out[i] = static_cast<uint16_t>((c * (255 - weight) + in[i] * weight) >> 8);
}

void MixPixel(const float* in, float* out, const OriginalPixel& p, float c, int32_t m) {
  // Unlike the integer versions, the float version stores the combined weight j as the output
  // alpha instead of full opacity.
  float j = static_cast<float>(m) / 255.0f;
  if (p.withAlpha) {
    j *= in[p.inAlphaIndex];
    out[p.outAlphaIndex] = j;
  }
  for (int32_t i = 0; i < p.channels; ++i) out[i] = j * in[i] + (1.0f - j) * c;
}

template <typename T>
void MixOriginalRow(PluginGlobals* globals, const OriginalPixel& pixel, int32_t y, int32_t width) {
  const FilterRecord* record = globals->filterRecord;
  // Pixels are interleaved: input steps over the planes inLoPlane..inHiPlane, output over all its
  // planes, so three colour planes plus alpha step by 4.
  const int32_t inStep = record->inHiPlane - record->inLoPlane + 1;
  const int32_t outStep = record->planes;
  // Row strides are counted in elements, rowBytes divided by the channel size, and widened to 64
  // bits before y multiplies them.
  const T* in = static_cast<const T*>(record->inData) + int64_t{y} * (record->inRowBytes / int32_t(sizeof(T)));
  T* out = static_cast<T*>(record->outData) + int64_t{y} * (record->outRowBytes / int32_t(sizeof(T)));
  for (int32_t x = 0; x < width; ++x, in += inStep, out += outStep) {
    MixPixel(in, out, pixel, CheckerValue<T>(IsDarkCheckerSquare(x, y)), GetSelectionMaskValue(x, y, globals));
  }
}
}  // namespace

// The rectangle comes from the skin layout's preview-frame item, narrowed into the 16-bit Rect.
void GetPreviewFrameRect(void*, Rect* rect) {
  SkinRect frame;
  SkinItemRect(QB_IDC_PREVIEW_FRAME, &frame);
  SetRect16(rect, frame.left, frame.top, frame.right, frame.bottom);
}

bool CanDrawPreview(PluginGlobals* globals) {
  // Each pointer is tested before the next one is read, so null globals, a null record or a
  // missing block gives false.
  const FilterRecord* record = globals ? globals->filterRecord : nullptr;
  return record && GetParameterBlock(globals) && GetSlotByte(GetParameterBlock(globals), Slot::previewPossible, 1) &&
         record->outData;
}

// Shifting by 7 maps 32767 to 255 and 32768 to 256, which min brings back to 255.
uint8_t DisplayByteFrom16(uint16_t value) { return static_cast<uint8_t>(std::min(value >> 7, 255)); }
uint8_t DisplayByteFromFloat(float value) { return static_cast<uint8_t>(ConvertUnitToByte(value)); }

int32_t HostChannelBytes(const FilterRecord* record) {
  // Float modes, or depth 32, count as 4 bytes. Counting as 2 needs both a 16-bit mode and depth
  // 16. Anything else counts as 8-bit.
  if (IsFloatMode(record->imageMode) || record->depth == 32) return 4;
  if (IsSixteenBitMode(record->imageMode) && record->depth == 16) return 2;
  return 1;
}

bool ConvertDeepPixelMap(PSPixelMap* map, uint8_t* out, int32_t outSize, int32_t channelBytes) {
  if (channelBytes != 2 && channelBytes != 4) return false;
  // Each output row holds rowBytes / channelBytes bytes, padding included. An RGB48 row of 100
  // pixels with rowBytes 600 gives 300 output bytes per row.
  const int64_t rows = int64_t{map->bounds.bottom} - map->bounds.top;
  const int32_t values = map->rowBytes / channelBytes;
  // Empty rows, zero values or output that would exceed outSize leave the map untouched and the
  // buffer unwritten.
  if (rows <= 0 || values <= 0 || rows * values > outSize) return false;
  const auto* source = static_cast<const uint8_t*>(map->baseAddr);
  for (int64_t row = 0; row < rows; ++row) {
    const uint8_t* from = source + row * map->rowBytes;
    uint8_t* to = out + row * values;
    for (int32_t i = 0; i < values; ++i) {
      if (channelBytes == 2) {
        uint16_t v;
        // memcpy reads each value, so source addresses need no alignment.
        std::memcpy(&v, from + 2 * i, 2);
        to[i] = DisplayByteFrom16(v);
      } else {
        float v;
        std::memcpy(&v, from + 4 * i, 4);
        to[i] = DisplayByteFromFloat(v);
      }
    }
  }
  // Only RGB48 and RGB96 become 8-bit RGB; every other mode becomes 8-bit grayscale. The map then
  // points at out with the packed row stride.
  map->imageMode = (map->imageMode == plugInModeRGB48 || map->imageMode == plugInModeRGB96) ? plugInModeRGBColor
                                                                                            : plugInModeGrayScale;
  map->rowBytes = values;
  map->baseAddr = out;
  return true;
}

void DisplayPreviewPixels(PluginGlobals* globals, const PSPixelMap* map, const VRect* source, int32_t row,
                          int32_t column, void* dc) {
  const FilterRecord* record = globals->filterRecord;
  // Nothing to show, or nowhere to show it: no conversion either.
  if (!map->baseAddr || !HostHasDisplayPixels(record)) return;
  // The work is done on a copy because the conversion rewrites mode, rowBytes and baseAddr, and
  // the caller's map is const. Reversed horizontal bounds are swapped so the row count and width
  // come out positive.
  PSPixelMap copy = *map;
  if (copy.bounds.left > copy.bounds.right) std::swap(copy.bounds.left, copy.bounds.right);
  int32_t channelBytes = 1;
  // The same test as HostChannelBytes, but this one reads the map's own mode instead of the
  // record's.
  if (IsFloatMode(copy.imageMode) || record->depth == 32) {
    channelBytes = 4;
  } else if (IsSixteenBitMode(copy.imageMode) && record->depth == 16) {
    channelBytes = 2;
  }
  if (channelBytes == 1) {
    record->displayPixels(&copy, source, row, column, dc);
    return;
  }
  // The size must fit the int32 that ConvertDeepPixelMap takes. Empty or inverted vertical bounds
  // give zero or less and draw nothing.
  const int64_t size = (int64_t{copy.bounds.bottom} - copy.bounds.top) * (copy.rowBytes / channelBytes);
  if (size <= 0 || size > INT32_MAX) return;
  // From here on, every return frees the converted buffer through the destructor.
  ScopedHostBuffer converted(size, record->bufferProcs);
  if (!converted.buffer.data) return;
  if (!ConvertDeepPixelMap(&copy, static_cast<uint8_t*>(converted.buffer.data), static_cast<int32_t>(size),
                           channelBytes)) {
    return;
  }
  record->displayPixels(&copy, source, row, column, dc);
}

void ClampPreviewPan(PluginGlobals* globals, int32_t reduction) {
  const FilterRecord* record = globals->filterRecord;
  ParameterBlock* block = GetParameterBlock(globals);
  // A reduction below 1 is treated as 1, so the limits are never multiplied by zero or a negative.
  const int32_t k = std::max(reduction, 1);
  Rect reduced = record->filterRect;
  ScaleRect16(&reduced, 1, k);
  const Rect& fitted = globals->fittedFrame;
  // The limits are worked out in 64 bits and never go below 0. For example, a reduced width of 500
  // against a fitted width of 300 at k = 2 gives limitX = 400, and any pan is held within 0..400.
  const int64_t limitX = std::max<int64_t>(int64_t{Rect16Width(&reduced) - Rect16Width(&fitted)} * k, 0);
  const int64_t limitY = std::max<int64_t>(int64_t{Rect16Height(&reduced) - Rect16Height(&fitted)} * k, 0);
  int32_t& panX = block->slots[Slot::panX];
  int32_t& panY = block->slots[Slot::panY];
  panX = static_cast<int32_t>(std::min<int64_t>(std::max(panX, 0), limitX));
  panY = static_cast<int32_t>(std::min<int64_t>(std::max(panY, 0), limitY));
}

void RescalePreviewPan(PluginGlobals* globals, int32_t from, int32_t to) {
  const FilterRecord* record = globals->filterRecord;
  ParameterBlock* block = GetParameterBlock(globals);
  // Reductions below 1 count as 1 for both the old and the new scale.
  const int32_t a = std::max(from, 1), b = std::max(to, 1);
  // In 32 bits: the frame at a large reduction covers more than int16 holds.
  VRect shown = WidenRect16(&record->inRect);
  ScaleRect32(&shown, a, 1);
  VRect view = WidenRect16(&globals->fittedFrame);
  MoveRect32To(&view, 0, 0);
  ScaleRect32(&view, b, 1);
  CenterRect32On(&view, &shown);
  // The pan becomes the top-left of the new view, centred on what the old reduction showed,
  // measured from the filter rectangle's top-left. It is then clamped to the new reduction's
  // limits.
  block->slots[Slot::panX] = view.left - record->filterRect.left;
  block->slots[Slot::panY] = view.top - record->filterRect.top;
  ClampPreviewPan(globals, b);
}

// Bit 3 of x ^ y alternates every 8 pixels. For example, (8, 0) is dark and (8, 8) is light.
bool IsDarkCheckerSquare(int32_t x, int32_t y) { return ((x ^ y) & 8) != 0; }

void SetWorkAreaRowBounds(PluginGlobals* globals) {
  // The mask rows and input rows both take the work area's first and last rows.
  globals->maskFirstRow = globals->inFirstRow = globals->firstRow;
  globals->maskLastRow = globals->inLastRow = globals->lastRow;
}

void RenderOriginalPreview(PluginGlobals* globals) {
  SetWorkAreaRowBounds(globals);
  // Every row of inRect is visited. The row function itself skips rows past the work, input or
  // output heights.
  const int32_t rows = Rect16Height(&globals->filterRecord->inRect);
  for (int32_t i = 0; i < rows; ++i) {
    globals->currentRow = i;
    RenderOriginalPreviewRow(globals);
  }
}

void RenderOriginalPreviewRow(PluginGlobals* globals) {
  const FilterRecord* record = globals->filterRecord;
  // The row is drawn only when the render-target slot is 1 and both host buffers exist; otherwise
  // it is left as it is.
  if (GetParameterBlock(globals)->slots[Slot::renderTarget] != 1 || !record->inData || !record->outData) return;
  const int32_t y = globals->currentRow;
  // The row must lie within the smallest of the work height and the two rectangles' heights.
  const int32_t rows = std::min({globals->workHeight, Rect16Height(&record->inRect), Rect16Height(&record->outRect)});
  if (y < 0 || y >= rows) return;
  // Never more columns than either buffer's rectangle holds.
  const int32_t width = std::min({globals->workWidth, Rect16Width(&record->inRect), Rect16Width(&record->outRect)});
  OriginalPixel pixel;
  // Three or more planes write three colour channels; fewer write one.
  pixel.channels = record->planes >= 3 ? 3 : 1;
  const bool editableTransparency = record->filterCase == filterCaseEditableTransparencyNoSelection ||
                                    record->filterCase == filterCaseEditableTransparencyWithSelection;
  pixel.inAlphaIndex = record->inLayerPlanes;
  pixel.outAlphaIndex = record->outLayerPlanes;
  // Alpha is blended only in the editable-transparency cases, with a transparency mask, and when
  // the alpha index, right after the layer planes, lies within both buffers' interleaved planes.
  pixel.withAlpha = editableTransparency && record->outTransparencyMask != 0 &&
                    pixel.inAlphaIndex < record->inHiPlane - record->inLoPlane + 1 &&
                    pixel.outAlphaIndex < record->planes;
  switch (HostChannelBytes(record)) {
    case 2:
      MixOriginalRow<uint16_t>(globals, pixel, y, width);
      break;
    case 4:
      MixOriginalRow<float>(globals, pixel, y, width);
      break;
    default:
      MixOriginalRow<uint8_t>(globals, pixel, y, width);
      break;
  }
}

ScaledSampling PlanScaledSampling(const ImageBuffer* image, int32_t x0, int32_t y0, int32_t step) {
  ScaledSampling plan;
  // The level is the float exponent of step, kept within 0..lastLevel. Origin and step go to 8.8
  // fixed point and are divided by 2^level to address that level. If the level comes out as 2 with
  // a step of 4, plan.step = 1024 >> 2 = 256, one level-2 pixel per output pixel.
  plan.level = std::clamp(GetFloatExponent(static_cast<float>(step)), 0, std::max(image->lastLevel, 0));
  plan.step = (step * 256) >> plan.level;
  plan.x0 = (x0 * 256) >> plan.level;
  plan.y0 = (y0 * 256) >> plan.level;
  return plan;
}

void DrawImageBufferScaled(void*, const Rect* destination, const ImageBuffer* image, int32_t x0, int32_t y0,
                           int32_t step, PluginGlobals* globals, void* dc) {
  // Missing tiles, a zero tile count or a step below 1 draw nothing.
  if (!image || !image->tiles || image->tileCount <= 0 || step < 1) return;
  const FilterRecord* record = globals->filterRecord;
  const int32_t w = Rect16Width(destination), h = Rect16Height(destination);
  if (w <= 0 || h <= 0) return;
  // Three bytes per destination pixel, with the size counted in 64 bits.
  ScopedHostBuffer pixels(int64_t{w} * h * 3, record->bufferProcs);
  if (!pixels.buffer.data) return;
  const ScaledSampling plan = PlanScaledSampling(image, x0, y0, step);
  auto* out = static_cast<uint8_t*>(pixels.buffer.data);
  int32_t y = plan.y0;
  for (int32_t row = 0; row < h; ++row, y += plan.step) {
    int32_t x = plan.x0;
    for (int32_t column = 0; column < w; ++column, x += plan.step, out += 3) {
      int32_t r, g, b, a;
      // The 8.8 coordinates are truncated to whole pixels, and the alpha read here is not stored.
      GetPixelRgba8(x >> 8, y >> 8, image, plan.level, &r, &g, &b, &a);
      out[0] = static_cast<uint8_t>(r);
      out[1] = static_cast<uint8_t>(g);
      out[2] = static_cast<uint8_t>(b);
    }
  }
  // Without the host's displayPixels, the filled buffer is freed undrawn.
  if (!HostHasDisplayPixels(record)) return;
  PSPixelMap map{};
  map.version = 1;
  // VRect order is top, left, bottom, right, so the map spans h rows by w columns, placed at the
  // destination's top-left.
  map.bounds = VRect{0, 0, h, w};
  map.imageMode = plugInModeRGBColor;
  map.rowBytes = 3 * w;
  map.colBytes = 3;
  map.planeBytes = 1;
  map.baseAddr = pixels.buffer.data;
  record->displayPixels(&map, &map.bounds, destination->top, destination->left, dc);
}
