#include "core/parameter_handle.h"

#include <cstring>

#include "params/effect_defaults.h"
#include "records/plugin_records.h"
#include "records/window_side.h"
#include "render/run_buffers.h"
#include "sdk/host_kit.h"

void EnsureParameterBlock(PluginGlobals* globals) {
  FilterRecord* record = globals->filterRecord;
  if (!record->parameters) {
    Handle handle = HostNewHandle(record->handleProcs, sizeof(ParameterBlock));
    if (!handle) {
      *globals->result = memFullErr;
      return;
    }
    record->parameters = handle;
    auto* block = static_cast<ParameterBlock*>(HostLockHandle(record->handleProcs, handle, false));
    if (!block) {
      *globals->result = memFullErr;
      return;
    }
    // A host's new handle need not be zero-filled; ours is.
    std::memset(block, 0, sizeof(ParameterBlock));
    globals->parameterBlock = block;
    ClearRunBuffers(globals);
    SetSlotByte(block, Slot::previewPossible, 1, 0);
    ClearMainDialogWindow();
    block->slots[Slot::previewReduction] = 1;
    block->slots[Slot::renderTarget] = 0;
    block->slots[Slot::reserved75] = 1;
    block->slots[Slot::glue] = 1;
    // Without a creating Parameters call Start never sets an export size;
    // a 0 x 0 export is of no use, so start from what that call would set.
    block->slots[Slot::psdSizeChoice] = 1;
    block->slots[Slot::exportWidth] = block->slots[Slot::exportHeight] = 100;
    for (auto& text : block->controlTexts) text[0] = '\0';
    std::strcpy(block->presetName, kDefaultPresetName);
    ResetEffectDefaults(globals);
    return;
  }
  if (!globals->parameterBlock) {
    auto* block = static_cast<ParameterBlock*>(HostLockHandle(record->handleProcs, record->parameters, false));
    if (!block || HostGetHandleSize(record->handleProcs, record->parameters) < (int32_t)sizeof(ParameterBlock)) {
      // A handle too small for our block was not made by us: refuse it.
      if (block) HostUnlockHandle(record->handleProcs, record->parameters);
      *globals->result = filterBadParameters;
      return;
    }
    globals->parameterBlock = block;
  }
}
