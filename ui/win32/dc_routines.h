// Device-context routines of the small dialogs and the painters: a
// control's rectangle, the bitmap selected into a context, halving a region
// by averaging neighbouring pixels, a halftone stretch, and Windows bitmap
// files read into images.
#pragma once

#include <windows.h>

#include <cstdint>

#include "files/paths.h"
#include "ui/window_geometry.h"

struct ImageBuffer;

// A control's window rectangle in its dialog's client coordinates; empty
// without such a control.
WindowRect GetControlRect(HWND dialog, int controlId);
HBITMAP GetSelectedBitmap(HDC dc);
// Halves the region of a context across (horizontal) or down: each pair of
// neighbouring pixels becomes their average, channel by channel, written
// into the first half.
void HalveDcRegion(HDC dc, const WindowRect& region, bool horizontal);
// StretchBlt in halftone mode (the context's mode comes back).
BOOL StretchBlitHalftone(HDC target, const WindowRect& to, HDC source, const WindowRect& from);

// The bitmap selected into dc as an Rgba8 image of its size (the image
// attached by the caller), every pixel (R, G, B, 255); false when the image
// cannot be made.
bool CopyBitmapFromDc(HDC dc, ImageBuffer* image);
// A Windows bitmap file into an attached image, scaled to fit maxWidth when
// wider: 0 done, 1 no path record, 2 the image cannot be made at the
// bitmap's size, 3 an empty path, 4 no image, 5 no memory context, 6 the file
// does not load.
int16_t LoadBitmapFile(const PathRecord* path, ImageBuffer* image, int32_t maxWidth);
