/*
 * Routes each host call to its selector handler and owns the locking of the globals and parameters
 * handles around it. DispatchSelector checks the entry arguments, gets or creates the globals from
 * the data handle, resets the cached block pointer and locks the parameter block. It runs the
 * handler only if nothing failed, and then unlocks both handles. Prepare saves the filter
 * rectangle and plans buffers; Start allocates the run, refuses unsupported hosts or modes, may
 * run the dialog and then begins filtering; Continue renders rows until none remain and ends the
 * run; Finish writes script parameters. A file-scope copy of the latest entry arguments backs the
 * handle helpers at the end.
 */
#include "core/selector_dispatch.h"

#include <cstring>

#include "core/filter_run.h"
#include "core/parameter_handle.h"
#include "effect/effect_maths.h"
#include "effect/random_numbers.h"
#include "files/preset_thumbnail.h"
#include "files/script_params.h"
#include "files/state_files.h"
#include "image/image_buffer.h"
#include "params/effect_defaults.h"
#include "platform/module_instance.h"
#include "records/plugin_records.h"
#include "records/window_side.h"
#include "render/row_step.h"
#include "render/run_buffers.h"
#include "sdk/host_calls.h"
#include "sdk/host_kit.h"
#include "sdk/module_variant.h"
#include "sdk/rect16.h"
#include "ui/undo_state.h"

namespace {
// Filled by RememberEntryArguments from the 64-bit entry; the helpers below return early when the
// pointers they need are null.
struct EntryArguments {
  FilterRecord* filterRecord;
  intptr_t* data;
  int16_t* result;
} lastEntry;

constexpr uint32_t kProcessAttach = 1;

// Unlocks only when this call locked a block, then forgets the pointer so the next call locks
// afresh.
void UnlockParameterBlock(PluginGlobals* globals) {
  FilterRecord* record = globals->filterRecord;
  if (globals->parameterBlock && record->parameters) HostUnlockHandle(record->handleProcs, record->parameters);
  globals->parameterBlock = nullptr;
}

void EndRunAndClearRects(PluginGlobals* globals) {
  EndFilterRun(globals);
  ClearHostRects(globals);
}
}  // namespace

void InitPluginGlobals(void* globals) {
  // Host handles need not come zero-filled; every field starts at zero.
  std::memset(globals, 0, sizeof(PluginGlobals));
}

void DispatchSelector(int16_t selector, void* parameterBlock, intptr_t* data, int16_t* result) {
  // The 64-bit module refreshes its instance on every call; the 32-bit one gets it from the
  // library entry through KeepModuleInstance.
  if (GetModuleVariant() == ModuleVariant64) SetModuleInstance(QueryModuleInstance());
  // About needs no record or handles, so it returns before any argument checks.
  if (selector == SelectorAbout) {
    ShowAboutBox();
    return;
  }
  auto* record = static_cast<FilterRecord*>(parameterBlock);
  if (!record || !data || !result) {
    if (result) *result = filterBadParameters;
    return;
  }
  // Read before AllocateGlobals, which fills *data when it creates the handle; an empty data value
  // on Parameters marks the first Parameters call.
  const bool dataWasEmpty = *data == 0;
  auto* globals = static_cast<PluginGlobals*>(
      AllocateGlobals(result, record, record->handleProcs, sizeof(PluginGlobals), data, InitPluginGlobals));
  if (!globals) {
    *result = memFullErr;
    return;
  }
  // The globals outlive calls, but a block pointer from the last call is stale once its handle was
  // unlocked.
  globals->parameterBlock = nullptr;
  // Only Parameters writes firstParameters; other selectors keep the earlier value for
  // BeginStartCall to act on.
  if (selector == SelectorParameters) globals->firstParameters = dataWasEmpty;
  // An error here skips the handler but still reaches the unlocks below.
  EnsureParameterBlock(globals);
  if (*result == noErr) {
    switch (selector) {
      case SelectorParameters:
        OnParametersSelector(globals);
        break;
      case SelectorPrepare:
        OnPrepareSelector(globals);
        break;
      case SelectorStart:
        OnStartSelector(globals);
        break;
      case SelectorContinue:
        OnContinueSelector(globals);
        break;
      case SelectorFinish:
        OnFinishSelector(globals);
        break;
      default:
        *result = filterBadParameters;
        break;
    }
  }
  UnlockParameterBlock(globals);
  // The data handle is locked only for the length of one call, whatever its outcome.
  if (*data) HostUnlockHandle(record->handleProcs, reinterpret_cast<Handle>(*data));
}

void OnParametersSelector(PluginGlobals* globals) {
  EnsureParameterBlock(globals);
  GetParameterBlock(globals)->slots[Slot::showDialog] = 1;
}

void OnPrepareSelector(PluginGlobals* globals) {
  FilterRecord* record = globals->filterRecord;
  record->bufferSpace = 0;
  EnsureParameterBlock(globals);
  record->bufferSpace = 0;
  // Kept so that BeginFiltering can restore this rectangle at Start.
  globals->savedFilterRect = record->filterRect;
  SetWorkArea(globals, &record->filterRect, 1);
  ComputeBufferSizes(globals);
  PlanBufferSpace(globals);
  globals->bandJobs.count = 1;
  globals->dialogWindow = nullptr;
  globals->dialogEndCode = 0;
  ClearOpenWindowFlags();
  SeedRandomFromClock();
}

void BeginStartCall(PluginGlobals* globals) {
  ParameterBlock* block = GetParameterBlock(globals);
  WorkBlock* work = globals->workBlock;
  // Only the 64-bit module attaches and creates the 128 x 128 RGBA thumbnail buffer here.
  if (GetModuleVariant() == ModuleVariant64) {
    AttachImageBuffer(&globals->thumbnail, globals, &work->kernelTables);
    CreateImageBuffer(&globals->thumbnail, 128, 128, Rgba8, WrapModeClamp, false);
  }
  // A host's fresh buffer, and the 32-bit array after an earlier run, hold
  // leftovers; the opening undo state is written with this picture.
  ClearThumbnail(globals);
  AttachImageBuffer(&work->dotThumbnail, globals, &work->kernelTables);
  BuildArcsineTables();
  globals->controlClick = globals->rightClick = 0;
  // Script parameters, when present, take precedence over the cached settings.
  if (!HasScriptParameters(globals)) LoadCachedSettings(globals);
  // On the first Parameters call the export size returns to choice 1 at 100 x 100, matching a
  // freshly created block.
  if (globals->firstParameters) {
    globals->firstParameters = 0;
    block->slots[103] = block->slots[104] = 0;
    block->slots[Slot::psdSizeChoice] = 1;
    block->slots[Slot::exportWidth] = block->slots[Slot::exportHeight] = 100;
  }
  // Folder names are cleared at every Start, whatever the loaded settings held.
  block->settingsFolder[0] = block->exportFolder[0] = block->sourceFolder[0] = '\0';
  globals->thumbnailWidth = globals->thumbnailHeight = 0;
  for (int32_t& kept : work->dotKept) kept = 0;
  for (UndoSlot& slot : work->undoSlots) slot.valid = 0;
  globals->undoIndex = 0;
  globals->dialogWindow = nullptr;
  ReadMemdotMap(globals);
  // The export size mode is set to 3 at every Start, overriding any loaded value.
  block->slots[Slot::exportSizeMode] = 3;
}

void OnStartSelector(PluginGlobals* globals) {
  FilterRecord* record = globals->filterRecord;
  int16_t* result = globals->result;
  EnsureParameterBlock(globals);
  ParameterBlock* block = GetParameterBlock(globals);
  // Preview needs both advanceState and display pixels; the flag is written before allocation, so
  // it holds even when Start fails.
  SetSlotByte(block, Slot::previewPossible, 1, HostHasAdvanceState(record) && HostHasDisplayPixels(record));
  // A false return and an error set during allocation both become kResultStartFailed.
  if (!AllocRunBuffers(globals) || *result != noErr) {
    *result = kResultStartFailed;
    return;
  }
  BeginStartCall(globals);
  // Both refusals are checked in turn, so a multichannel image on a host without advanceState
  // shows two alerts.
  if (GetModuleVariant() == ModuleVariant64 && !HostHasAdvanceState(record)) {
    ShowRefusalAlert(RefusalNoAdvanceState);
    *result = kResultStartFailed;
  }
  if (record->imageMode == plugInModeMultichannel) {
    ShowRefusalAlert(RefusalMultichannel);
    *result = kResultStartFailed;
  }
  if (*result != noErr) {
    EndRunAndClearRects(globals);
    return;
  }
  ReadScriptParameters(globals);
  // The dialog runs only when Parameters set showDialog; an undo state is pushed first, holding
  // the thumbnail cleared in BeginStartCall.
  if (*result == noErr && block->slots[Slot::showDialog]) {
    PushUndoState(globals, true);
    RunMainDialog(globals);
    // Cleared whatever the dialog's outcome, so a later Start without a Parameters call runs
    // without the dialog.
    block->slots[Slot::showDialog] = 0;
    if (*result != noErr) {
      EndRunAndClearRects(globals);
      return;
    }
    // Settings are cached only after a dialog that ended without error.
    SaveCachedSettings(globals);
  }
  if (*result == noErr) {
    block->slots[Slot::renderTarget] = 0;
    BeginFiltering(globals);
  }
  if (*result != noErr) EndRunAndClearRects(globals);
}

void OnContinueSelector(PluginGlobals* globals) {
  int16_t* result = globals->result;
  if (!globals->workBlock) {
    // No run to continue: tell the host there is nothing more to do.
    ClearHostRects(globals);
    return;
  }
  FilterRecord* record = globals->filterRecord;
  if (!HostHasAdvanceState(record)) {
    // Hosts without advanceState deliver one row per Continue call.
    RenderNextRow(globals);
    // An error forces rowsPending to zero, so the run ends below within this same call.
    if (*result != noErr) globals->rowsPending = 0;
    if (globals->rowsPending) {
      SetStripRects(globals);
      return;
    }
    OnRenderFinished(&globals->bandJobs);
    EndRunAndClearRects(globals);
    return;
  }
  // With advanceState every remaining row is rendered in one Continue call, asking the host for
  // the next data after each row; a host error breaks out, and the run still ends below.
  while (globals->rowsPending) {
    RenderNextRow(globals);
    if (*result != noErr) globals->rowsPending = 0;
    // Strip rectangles for the next row are set only while nothing has failed.
    if (*result == noErr) SetStripRects(globals);
    if (globals->rowsPending) {
      *result = CallHostProc(record->advanceState);
      if (*result != noErr) break;
    }
  }
  OnRenderFinished(&globals->bandJobs);
  EndRunAndClearRects(globals);
}

void OnFinishSelector(PluginGlobals* globals) { WriteScriptParameters(globals); }

// Returns 1 to the loader for every reason, recording the instance only at process attach.
int32_t KeepModuleInstance(void* instance, uint32_t reason) {
  if (reason == kProcessAttach) SetModuleInstance(instance);
  return 1;
}

void RememberEntryArguments(void* parameterBlock, intptr_t* data, int16_t* result) {
  lastEntry = {static_cast<FilterRecord*>(parameterBlock), data, result};
}

void CreateGlobalsHandle() {
  if (!lastEntry.filterRecord || !lastEntry.data || !lastEntry.result) return;
  // Sized from the record it will hold, so it can never be overrun as one.
  Handle handle = HostNewHandle(lastEntry.filterRecord->handleProcs, sizeof(PluginGlobals));
  if (!handle) {
    *lastEntry.result = memFullErr;
    return;
  }
  *lastEntry.data = reinterpret_cast<intptr_t>(handle);
}

void LockEntryHandles() {
  if (!lastEntry.filterRecord || !lastEntry.data || !lastEntry.result) return;
  FilterRecord* record = lastEntry.filterRecord;
  // Both handles must exist before either is locked; otherwise filterBadParameters is reported.
  if (!record->parameters || !*lastEntry.data) {
    *lastEntry.result = filterBadParameters;
    return;
  }
  // A failure of either lock is reported as memFullErr.
  if (!HostLockHandle(record->handleProcs, record->parameters, false) ||
      !HostLockHandle(record->handleProcs, reinterpret_cast<Handle>(*lastEntry.data), false)) {
    *lastEntry.result = memFullErr;
  }
}

void UnlockEntryHandles() {
  if (!lastEntry.filterRecord || !lastEntry.data) return;
  FilterRecord* record = lastEntry.filterRecord;
  if (record->parameters) HostUnlockHandle(record->handleProcs, record->parameters);
  if (*lastEntry.data) HostUnlockHandle(record->handleProcs, reinterpret_cast<Handle>(*lastEntry.data));
}
