// Loading a filter module and finding its entry point, and reading its
// property list, the way a host does on this platform.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/host_interface.h"

struct FilterModule {
  void* library = nullptr;
  PluginEntryProc entry = nullptr;
};

// The entry point a host of this build calls: "PluginMain" for a 64-bit
// module, "ENTRYPOINT" for a 32-bit one.
const char* EntryPointName();

bool LoadFilterModule(const std::string& path, FilterModule& module, std::string& error);
void UnloadFilterModule(FilterModule& module);

// The module built beside the running qbhost.
std::string DefaultModulePath();

// The bytes of the module's property list resource (PiPL 16000).
bool ReadModulePropertyList(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);
