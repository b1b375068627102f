// The host's requests: selector dispatch and the handlers of Parameters,
// Prepare, Start, Continue and Finish.
#pragma once

#include <cstdint>

#include "sdk/host_interface.h"

struct PluginGlobals;

enum Selector : int16_t {
  SelectorAbout = 0,
  SelectorParameters = 1,
  SelectorPrepare = 2,
  SelectorStart = 3,
  SelectorContinue = 4,
  SelectorFinish = 5,
};

void DispatchSelector(int16_t selector, void* parameterBlock, intptr_t* data, int16_t* result);
void InitPluginGlobals(void* globals);

void OnParametersSelector(PluginGlobals* globals);
void OnPrepareSelector(PluginGlobals* globals);
void OnStartSelector(PluginGlobals* globals);
void OnContinueSelector(PluginGlobals* globals);
void OnFinishSelector(PluginGlobals* globals);
void BeginStartCall(PluginGlobals* globals);

// The 32-bit module's library entry: records the module at process attach.
int32_t KeepModuleInstance(void* instance, uint32_t reason);

// The latest entry arguments and the handle routines over them.
void RememberEntryArguments(void* parameterBlock, intptr_t* data, int16_t* result);
void CreateGlobalsHandle();
void LockEntryHandles();
void UnlockEntryHandles();
