// The dialog preview: the reduction at which the image fits the preview
// frame, the reduced tile the host delivers, and when rendered rows of it
// are drawn.
#pragma once

#include <cstdint>

#include "sdk/host_interface.h"

struct PluginGlobals;

bool IsPreviewAvailable(PluginGlobals* globals);
bool PreviewCannotZoom(PluginGlobals* globals);
void FitPreviewFrame(PluginGlobals* globals, const Rect* image, Rect* frame, Rect* fitted);
void ComputePreviewReduction(const Rect* image, Rect* frame, int32_t* reduction, PluginGlobals* globals);
void RequestPreviewTile(PluginGlobals* globals, int32_t reduction);
void RenderPreview(PluginGlobals* globals);
bool IsPreviewRowDue(uint32_t hostSig, int32_t row);
void DrawPreviewIfDue(PluginGlobals* globals, int32_t row);
void DrawPreviewRows(PluginGlobals* globals, int32_t row);
// The host's output tile as the pixel map displayPixels takes.
PSPixelMap DescribeOutputTile(PluginGlobals* globals);
