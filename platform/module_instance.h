// The loaded module that holds this code, as the system names it: the
// resources of the dialogs are loaded through it.
#pragma once

void* QueryModuleInstance();
