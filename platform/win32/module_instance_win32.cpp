/*
 * Gets the handle of the module holding this function from its address, leaving the module's
 * reference count unchanged.
 */
#include "platform/module_instance.h"

#include <windows.h>

void* QueryModuleInstance() {
  HMODULE module = nullptr;
  const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  if (!GetModuleHandleExA(flags, reinterpret_cast<LPCSTR>(&QueryModuleInstance), &module)) return nullptr;
  return module;
}
