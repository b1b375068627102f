// The run's memory: the row buffer, the band jobs and the WorkBlock, from the
// host's buffer suite, sized from the work area.
#pragma once

struct PluginGlobals;

// Forgets the run's buffers without freeing them (the host's handle may hold
// stale pointers from an earlier call).
void ClearRunBuffers(PluginGlobals* globals);
void ComputeBufferSizes(PluginGlobals* globals);
void PlanBufferSpace(PluginGlobals* globals);
bool AllocRunBuffers(PluginGlobals* globals);
void FailRunAlloc(PluginGlobals* globals);
void EnsureRowBuffer(PluginGlobals* globals);
void FreeRunBuffers(PluginGlobals* globals);
