/*
 * Builds and activates an activation context from the module's own manifest resource, and tears it
 * down on destruction. A failing step skips every later one, and the destructor releases only what
 * was obtained.
 */
#include "ui/win32/activation_context.h"

namespace {
// The manifest resource id the platform reads for a DLL's own context.
constexpr WORD kModuleManifestId = 2;
}  // namespace

ModuleActivationContext::ModuleActivationContext(HMODULE module) {
  char path[MAX_PATH] = {};
  if (!module || !FindResourceA(module, MAKEINTRESOURCEA(kModuleManifestId), MAKEINTRESOURCEA(24))) return;
  if (!GetModuleFileNameA(module, path, MAX_PATH)) return;
  ACTCTXA description{};
  description.cbSize = sizeof(description);
  description.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
  description.lpSource = path;
  description.hModule = module;
  description.lpResourceName = MAKEINTRESOURCEA(kModuleManifestId);
  context = CreateActCtxA(&description);
  // CreateActCtxA reports failure as INVALID_HANDLE_VALUE, the field's starting value, so the
  // destructor then skips ReleaseActCtx.
  if (context == INVALID_HANDLE_VALUE) return;
  active = ActivateActCtx(context, &cookie) != FALSE;
}

ModuleActivationContext::~ModuleActivationContext() {
  if (active) DeactivateActCtx(0, cookie);
  if (context != INVALID_HANDLE_VALUE) ReleaseActCtx(context);
}
