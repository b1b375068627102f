// The row step every render takes: the work area, the host rectangles of each
// row, progress and abort throttled by the render target, the next row, and
// the preview render over the whole reduced tile.
#pragma once

#include <cstdint>

#include "sdk/host_interface.h"

struct PluginGlobals;

// Work area and rectangles.
void SetWorkArea(PluginGlobals* globals, const Rect* rect, int32_t reduction);
void SetStripRects(PluginGlobals* globals);
void SetWholeRects(PluginGlobals* globals);
void ClearHostRects(PluginGlobals* globals);
bool HasAdvanceState(PluginGlobals* globals);

// Row step.
void ReportProgress(PluginGlobals* globals, int32_t done, int32_t total, int32_t pass);
bool TestAbort(PluginGlobals* globals);
void RenderNextRow(PluginGlobals* globals);
void RunPreviewRender(PluginGlobals* globals);
