// One application of the filter: the run's memory, the work area, the host
// rectangles of each row and the row step with its progress and abort
// throttles.
#pragma once

#include <cstdint>

#include "sdk/host_interface.h"

struct PluginGlobals;

// Run buffers.
void ComputeBufferSizes(PluginGlobals* globals);
void PlanBufferSpace(PluginGlobals* globals);
bool AllocRunBuffers(PluginGlobals* globals);
void FailRunAlloc(PluginGlobals* globals);
void EnsureRowBuffer(PluginGlobals* globals);
void FreeRunBuffers(PluginGlobals* globals);
void EndFilterRun(PluginGlobals* globals);
void OnFilterRunEnded(PluginGlobals* globals);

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
void BeginFiltering(PluginGlobals* globals);
void RunPreviewRender(PluginGlobals* globals);
void ResetPreviewPan(PluginGlobals* globals);
void OnPreviewShown(PluginGlobals* globals);

// Copies of the host's input into its output, for an unfiltered pass.
void CopyInputRowToOutput(PluginGlobals* globals, int32_t y);
void CopyInputToOutput(PluginGlobals* globals);
