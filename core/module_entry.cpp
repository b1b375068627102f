// The module's exported entry: the 64-bit module exports PluginMain, the
// 32-bit module ENTRYPOINT (with its older behaviours).
#include "core/selector_dispatch.h"
#include "sdk/module_variant.h"

#if defined(_WIN32)
#define QB_EXPORT extern "C" __declspec(dllexport)
#else
#define QB_EXPORT extern "C" __attribute__((visibility("default")))
#endif

#if defined(_WIN32) && !defined(_WIN64)
QB_EXPORT void __cdecl ENTRYPOINT(int16_t selector, void* parameterBlock, intptr_t* data, int16_t* result) {
  SetModuleVariant(ModuleVariant32);
  DispatchSelector(selector, parameterBlock, data, result);
}
#else
QB_EXPORT void PluginMain(int16_t selector, void* parameterBlock, intptr_t* data, int16_t* result) {
  RememberEntryArguments(parameterBlock, data, result);
  DispatchSelector(selector, parameterBlock, data, result);
}
#endif

#if defined(_WIN32)
// The library entry records the module instance for the resource loads.
extern "C" int __stdcall DllMain(void* instance, unsigned long reason, void*) {
  return KeepModuleInstance(instance, reason);
}
#endif
