/*
 * Holds the module variant in one file-level value, which stays ModuleVariant64 until
 * SetModuleVariant changes it.
 */
#include "sdk/module_variant.h"

namespace {
ModuleVariant moduleVariant = ModuleVariant64;
}  // namespace

ModuleVariant GetModuleVariant() { return moduleVariant; }
void SetModuleVariant(ModuleVariant variant) { moduleVariant = variant; }
