// The whole image rendered at full size into an offscreen image for the
// exports, the copy of the host's pixels into image buffers, the save and
// restore of the host state around it, and the run's lookup tables.
#pragma once

#include <cstdint>

#include "sdk/host_interface.h"

struct PluginGlobals;
struct ImageBuffer;

struct RenderStateSnapshot {
  Rect inRect, outRect, maskRect;
  int32_t previewReduction;
  int32_t rowCounter;
  int32_t panX, panY, renderTarget;  // full snapshot only
};

void RenderWholeImage(PluginGlobals* globals, ImageBuffer* image, int32_t frame, uint8_t* cancel);
void RenderWholeImageForExport(PluginGlobals* globals, ImageBuffer* image, int32_t frame, uint8_t* cancel,
                               int32_t exportSizeMode);
void CopyHostImageToBuffer(ImageBuffer* image, PluginGlobals* globals);
void CopyHostRowToBuffer(ImageBuffer* image, int32_t y, bool fromRowStart, PluginGlobals* globals);
int32_t GetHostPixelType(PluginGlobals* globals);
ImageBuffer* GetOffscreenTarget(PluginGlobals* globals);
bool HasEditableTransparency(PluginGlobals* globals);
void SaveRenderState(RenderStateSnapshot* snapshot, PluginGlobals* globals);
void RestoreRenderState(const RenderStateSnapshot* snapshot, PluginGlobals* globals);
void SaveRects(RenderStateSnapshot* snapshot, PluginGlobals* globals);
void RestoreRects(const RenderStateSnapshot* snapshot, PluginGlobals* globals);
void RestoreRectsAndRowBounds(const RenderStateSnapshot* snapshot, PluginGlobals* globals);
void BuildLookupTables(PluginGlobals* globals);
void RenderAllRows(PluginGlobals* globals);

// Copies on their own: the selection mask into a Grey8 image, the host's
// whole input tile into the first tile of an image.
void CopyHostMaskToBuffer(ImageBuffer* mask, PluginGlobals* globals, bool zeroBorder);
void CopyHostTileToBuffer(ImageBuffer* image, PluginGlobals* globals);
