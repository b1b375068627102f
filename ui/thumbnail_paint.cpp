/*
 * Paints preset thumbnails and solid colours into windows as packed RGB rows, skipping empty
 * rectangles.
 */
#include "ui/thumbnail_paint.h"

#include <vector>

#include "files/preset_file.h"
#include "files/preset_thumbnail.h"
#include "records/window_side.h"
#include "sdk/rect16.h"

namespace {
void Paint(void* window, const Rect* rect, const std::vector<uint8_t>& rgb) {
  if (!IsRect16Empty(rect)) PaintWindowPixels(window, rect, rgb.data());
}
}  // namespace

void PaintThumbnail(PluginGlobals* globals, void* window, const Rect* rect) {
  Rect area;
  std::vector<uint8_t> rgb;
  if (GetThumbnailRgbRows(globals, rect, &area, &rgb)) Paint(window, &area, rgb);
}

bool PreviewPresetInOpenDialog(PluginGlobals* globals, const PathRecord* path, void* window, const Rect* rect) {
  if (!globals || !window || !rect) return false;
  // The thumbnail is cleared and painted before the path is checked, so the previous picture is
  // replaced even when the new path is not a preset.
  ClearThumbnail(globals);
  PaintThumbnail(globals, window, rect);
  if (!path || !IsPresetFileName(path->path)) return false;
  bool found = false;
  // Returns true once a preset path has been read, whatever found reports.
  ReadPresetFile(globals, path, kPresetPreview, &found);
  PaintThumbnail(globals, window, rect);
  return true;
}

void FillWindowRect(void* window, const Rect* rect, uint8_t red, uint8_t green, uint8_t blue) {
  if (!rect || IsRect16Empty(rect)) return;
  const size_t pixels = size_t(Rect16Width(rect)) * size_t(Rect16Height(rect));
  // Three bytes per pixel in red, green, blue order; a 10 x 4 rectangle needs 120 bytes.
  std::vector<uint8_t> rgb(pixels * 3);
  for (size_t i = 0; i < pixels; ++i) {
    rgb[3 * i] = red;
    rgb[3 * i + 1] = green;
    rgb[3 * i + 2] = blue;
  }
  Paint(window, rect, rgb);
}
