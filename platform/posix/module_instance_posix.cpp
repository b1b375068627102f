/*
 * Finds the load base of the module holding this code through dladdr.
 */
#include "platform/module_instance.h"

#include <dlfcn.h>

void* QueryModuleInstance() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&QueryModuleInstance), &info) == 0) return nullptr;
  return info.dli_fbase;
}
