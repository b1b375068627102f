// The module's activation context: the 64-bit module's dialogs run with
// the common controls of its manifest (resource 2). mingw-w64 has no
// isolation-aware wrappers of the dialog calls, so this guard is ours.
#pragma once

#include <windows.h>

// Activates the context for its lifetime; without a manifest (the 32-bit
// module) or when the system refuses, it does nothing and the dialog runs in
// the host's context.
struct ModuleActivationContext {
  HANDLE context = INVALID_HANDLE_VALUE;
  ULONG_PTR cookie = 0;
  bool active = false;
  explicit ModuleActivationContext(HMODULE module);
  ~ModuleActivationContext();
  ModuleActivationContext(const ModuleActivationContext&) = delete;
  ModuleActivationContext& operator=(const ModuleActivationContext&) = delete;
};
