// The run's two records: PluginGlobals in the host's data handle and the
// per-run WorkBlock from the host's buffer suite. The persistent
// ParameterBlock (params/) is reached through the globals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "effect/texture_render.h"
#include "image/image_buffer.h"
#include "params/effect_defaults.h"
#include "params/parameter_block.h"
#include "params/settings_snapshot.h"
#include "sdk/band_jobs.h"
#include "sdk/host_buffers.h"
#include "sdk/host_interface.h"

constexpr int kMemoryDotCount = 25;
constexpr int kControlIdCount = 200;

// Result codes beside the host's own numbering.
constexpr int16_t kResultStartFailed = 1;     // no further host message wanted
constexpr int16_t kResultRunAllocFailed = 3;  // turned into 1 by Start

struct PluginGlobals {
  int16_t* result;             // set by the globals allocator at every call
  FilterRecord* filterRecord;  // likewise
  Rect previewFrame;
  Rect fittedFrame;
  int32_t fitReduction;
  struct WorkBlock* workBlock;
  int32_t firstRow, lastRow, firstColumn, lastColumn;
  int32_t progressTotal, progressDone, progressPass, progressPasses;
  int32_t rowCounter;
  int32_t maskFirstRow, maskLastRow, inFirstRow, inLastRow;
  uint8_t rowsPending;
  uint8_t maskWanted;
  Rect savedFilterRect;
  int32_t dialogFitReduction;
  int32_t rowBufferSize;
  int32_t workWidth, workHeight;
  int32_t thumbnailWidth, thumbnailHeight;
  int32_t currentRow;
  int32_t rowBufferNeed;
  TextureScalars textureScalars;
  uint8_t firstParameters;
  HostBuffer rowBuffer;
  BandJobQueue bandJobs;
  HostBuffer workBlockBuffer;
  ImageBuffer thumbnail;
  int32_t dialogEndCode;  // 0 none yet, 1 OK, 2 Cancel
  int32_t undoIndex;
  void* dialogWindow;
  uint8_t controlClick, rightClick;
  // The host's parameters handle, locked by the dispatcher for the length of
  // one selector call (none outside a call).
  ParameterBlock* parameterBlock;
};

struct WorkBlock {
  int32_t abortCount;
  int32_t progressCount, lastProgressRow;
  void* exportArgument;
  int32_t exportKind;
  uint8_t exportCancel;
  int32_t controlEnabled[kControlIdCount];
  ResampleKernelTables kernelTables;
  ImageBuffer offscreenImage;
  ImageBuffer* renderTargetImage;
  ImageBuffer dotThumbnail;
  int32_t triangleRamp[256];
  TextureTables textureTables;
  UndoSlot undoSlots[2];
  int16_t dotControlIds[kMemoryDotCount];
  int16_t dotStates[kMemoryDotCount];
  int32_t shownDot, hoveredDot;
  int32_t dotKept[kMemoryDotCount];
};

inline ParameterBlock* GetParameterBlock(const PluginGlobals* globals) { return globals->parameterBlock; }
inline WorkBlock* GetWorkBlock(const PluginGlobals* globals) { return globals->workBlock; }
inline void ResetEffectDefaults(PluginGlobals* globals) { WriteEffectDefaults(GetParameterBlock(globals)); }

// Binds an image to the run: its tiles come from the host's buffer procedures
// and its level jobs run as the run's band jobs.
inline void AttachImageBuffer(ImageBuffer* buffer, PluginGlobals* globals, ResampleKernelTables* kernelTables) {
  BindImageBuffer(buffer, globals, globals && globals->filterRecord ? globals->filterRecord->bufferProcs : nullptr,
                  globals ? &globals->bandJobs : nullptr, kernelTables);
}
