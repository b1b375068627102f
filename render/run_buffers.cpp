/*
 * Manages the run's memory from the host's buffer procs. ComputeBufferSizes and PlanBufferSpace
 * size the row buffer from the work area and tell the host how much space to keep. AllocRunBuffers
 * obtains the row buffer, the band jobs and the WorkBlock together, and EnsureRowBuffer grows the
 * row buffer to the current output width. FreeRunBuffers releases all of them and drops the
 * WorkBlock pointer.
 */
#include "render/run_buffers.h"

#include <algorithm>
#include <cstring>

#include "image/image_buffer.h"
#include "records/plugin_records.h"
#include "render/row_step.h"
#include "sdk/band_jobs.h"
#include "sdk/host_buffers.h"

namespace {
const BufferProcs* Procs(PluginGlobals* globals) { return globals->filterRecord->bufferProcs; }

void FreeRunBuffer(PluginGlobals* globals, HostBuffer* buffer) {
  FreeHostBuffer(&buffer->data, &buffer->id, Procs(globals));
}

bool AllocRunBuffer(PluginGlobals* globals, HostBuffer* buffer, int64_t size) {
  buffer->data = AllocHostBuffer(size, &buffer->id, Procs(globals));
  return buffer->data != nullptr;
}
}  // namespace

void ClearRunBuffers(PluginGlobals* globals) {
  globals->rowBuffer = HostBuffer{};
  globals->bandJobs.buffer = HostBuffer{};
  globals->workBlockBuffer = HostBuffer{};
  globals->workBlock = nullptr;
  AttachImageBuffer(&globals->thumbnail, globals, nullptr);
}

void ComputeBufferSizes(PluginGlobals* globals) {
  const int32_t w = globals->workWidth, h = globals->workHeight;
  // Takes the larger of twice the longer side plus 8 and three widths plus 2184. For example, a
  // 100 by 50 area gives max(208, 2484) = 2484.
  globals->rowBufferNeed = std::max(2 * (std::max(w, h) + 4), 3 * w + 2184);
}

void PlanBufferSpace(PluginGlobals* globals) {
  globals->rowBufferSize = globals->rowBufferNeed;
  // The host is asked for the row buffer plus 1112 more.
  globals->filterRecord->bufferSpace = globals->rowBufferNeed + 1112;
}

bool AllocRunBuffers(PluginGlobals* globals) {
  // Clearing first means a failure below frees only what this call obtained.
  ClearRunBuffers(globals);
  // Allocation stops at the first failure; FreeRunBuffers then releases any earlier buffer and
  // FailRunAlloc sets the result.
  const bool ok = AllocRunBuffer(globals, &globals->rowBuffer, globals->rowBufferSize) &&
                  AllocRunBuffer(globals, &globals->bandJobs.buffer, int64_t{GetBandCount()} * sizeof(BandJob)) &&
                  AllocRunBuffer(globals, &globals->workBlockBuffer, sizeof(WorkBlock));
  if (!ok) {
    FreeRunBuffers(globals);
    FailRunAlloc(globals);
    return false;
  }
  // The host's buffers are not zero-filled, and every table a read may meet
  // must exist before the first read.
  std::memset(globals->bandJobs.buffer.data, 0, int64_t{GetBandCount()} * sizeof(BandJob));
  globals->workBlock = static_cast<WorkBlock*>(globals->workBlockBuffer.data);
  std::memset(globals->workBlock, 0, sizeof(WorkBlock));
  // The kernel tables sit inside the freshly zeroed WorkBlock, so they are built after the memset.
  BuildKernelTables(&globals->workBlock->kernelTables);
  return true;
}

void FailRunAlloc(PluginGlobals* globals) {
  *globals->result = kResultRunAllocFailed;
  ClearHostRects(globals);
}

void EnsureRowBuffer(PluginGlobals* globals) {
  const Rect& out = globals->filterRecord->outRect;
  // The row buffer only grows: a narrower output keeps the larger buffer, and a failed regrow sets
  // userCanceledErr.
  globals->rowBufferNeed = (out.right - out.left) + 4;
  if (globals->rowBufferNeed <= globals->rowBufferSize) return;
  FreeRunBuffer(globals, &globals->rowBuffer);
  globals->rowBufferSize = globals->rowBufferNeed;
  if (!AllocRunBuffer(globals, &globals->rowBuffer, globals->rowBufferSize)) *globals->result = userCanceledErr;
}

void FreeRunBuffers(PluginGlobals* globals) {
  // The dot thumbnail lives inside the WorkBlock, so it is freed while the WorkBlock is still
  // reachable, before its buffer goes.
  if (globals->workBlock) FreeImageBuffer(&globals->workBlock->dotThumbnail);
  FreeRunBuffer(globals, &globals->rowBuffer);
  FreeImageBuffer(&globals->thumbnail);
  FreeRunBuffer(globals, &globals->bandJobs.buffer);
  FreeRunBuffer(globals, &globals->workBlockBuffer);
  globals->workBlock = nullptr;
}
