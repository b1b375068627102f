// The two modules share every source; the 32-bit module keeps a few older
// behaviours. Its entry selects them, so a native build can exercise both.
#pragma once

enum ModuleVariant { ModuleVariant64 = 0, ModuleVariant32 = 1 };

ModuleVariant GetModuleVariant();
void SetModuleVariant(ModuleVariant variant);
