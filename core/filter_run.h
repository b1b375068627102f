// One application of the filter: its start from the saved filter rectangle,
// its end (the memory-dot map written, the run's memory freed), and the
// copies of the host's input into its output for an unfiltered pass.
#pragma once

#include <cstdint>

struct PluginGlobals;

void EndFilterRun(PluginGlobals* globals);
void OnFilterRunEnded(PluginGlobals* globals);
void BeginFiltering(PluginGlobals* globals);
void ResetPreviewPan(PluginGlobals* globals);
void OnPreviewShown(PluginGlobals* globals);

void CopyInputRowToOutput(PluginGlobals* globals, int32_t y);
void CopyInputToOutput(PluginGlobals* globals);
