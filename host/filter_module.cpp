/*
 * Loads a filter module as a shared library, finds its entry point and unloads it, and reads the
 * module's PiPL property list resource. On Windows both jobs go through the system loader and its
 * resource functions. Elsewhere the module is opened with dlopen and dlsym, and the property list
 * is found by parsing the file as a Windows PE image, since only such a module carries one.
 * LoadFilterModule fills the FilterModule only on success; UnloadFilterModule resets it to empty,
 * so a second call frees nothing.
 */
#include "host/filter_module.h"

#include <cstdio>

#include "host/host_files.h"
#include "host/pe_resources.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace {

constexpr uint16_t kPropertyListId = 16000;
// The most bytes read from a module file when parsing it as a PE image, 256 MiB.
constexpr size_t kMaxModuleBytes = 256u * 1024 * 1024;

// Returns the folder of the running executable, or "." when no separator is found; a failed lookup
// yields empty text and so also ".".
std::string ExecutableDirectory() {
#ifdef _WIN32
  char path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string text(path, length);
  size_t slash = text.find_last_of("\\/");
#else
  char path[4096] = {};
  // readlink does not end the text with a NUL, so the returned length is what bounds it; -1 on
  // failure becomes an empty string.
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string text(path, length > 0 ? static_cast<size_t>(length) : 0);
  size_t slash = text.find_last_of('/');
#endif
  return slash == std::string::npos ? "." : text.substr(0, slash);
}

}  // namespace

// The pointer size of this build picks the name.
const char* EntryPointName() { return sizeof(void*) == 8 ? "PluginMain" : "ENTRYPOINT"; }

std::string DefaultModulePath() {
#ifdef _WIN32
  return ExecutableDirectory() + (sizeof(void*) == 8 ? "\\Quillabrand64.8bf" : "\\Quillabrand32.8bf");
#else
  // Outside Windows only the 64-bit file name is used.
  return ExecutableDirectory() + "/Quillabrand64.so";
#endif
}

bool LoadFilterModule(const std::string& path, FilterModule& module, std::string& error) {
#ifdef _WIN32
  HMODULE library = LoadLibraryA(path.c_str());
  if (!library) {
    error = "cannot load module " + path + " (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  FARPROC entry = GetProcAddress(library, EntryPointName());
  if (!entry) {
    // The library is released before returning, so a failed lookup leaves nothing loaded and
    // `module` untouched.
    FreeLibrary(library);
    error = "module " + path + " has no entry point " + EntryPointName();
    return false;
  }
  module.library = library;
  module.entry = reinterpret_cast<PluginEntryProc>(reinterpret_cast<void*>(entry));
#else
  // A named pipe or a device would stall the loader; a bare name means the
  // current folder here, not the system's library folders.
  FILE* file = OpenInputFile(path, error);
  if (!file) return false;
  std::fclose(file);
  std::string located = path.find('/') == std::string::npos ? "./" + path : path;
  // RTLD_NOW resolves every symbol at load time, so an unresolved one fails here rather than at
  // first call. RTLD_LOCAL keeps the module's symbols out of the global namespace.
  void* library = dlopen(located.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    // dlerror may return null, hence the fallback text.
    const char* reason = dlerror();
    error = "cannot load module " + path + ": " + (reason ? reason : "unknown error");
    return false;
  }
  void* entry = dlsym(library, EntryPointName());
  if (!entry) {
    dlclose(library);
    error = "module " + path + " has no entry point " + EntryPointName();
    return false;
  }
  module.library = library;
  module.entry = reinterpret_cast<PluginEntryProc>(entry);
#endif
  return true;
}

void UnloadFilterModule(FilterModule& module) {
  if (module.library) {
#ifdef _WIN32
    FreeLibrary(static_cast<HMODULE>(module.library));
#else
    dlclose(module.library);
#endif
  }
  // Reset after freeing so a stale handle is never freed twice.
  module = FilterModule{};
}

bool ReadModulePropertyList(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
#ifdef _WIN32
  // Mapped as a data file, so none of the module's code runs and it may be read even when it
  // cannot be loaded for execution.
  HMODULE library = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!library) {
    error = "cannot open module " + path + " (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  HRSRC resource = FindResourceA(library, MAKEINTRESOURCEA(kPropertyListId), "PIPL");
  HGLOBAL loaded = resource ? LoadResource(library, resource) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (data) {
    const uint8_t* start = static_cast<const uint8_t*>(data);
    // Copied before FreeLibrary, because the locked bytes belong to the mapped module.
    bytes.assign(start, start + SizeofResource(library, resource));
  }
  FreeLibrary(library);
  if (!data) {
    error = path + ": no PIPL resource " + std::to_string(kPropertyListId);
    return false;
  }
  return true;
#else
  std::vector<uint8_t> module;
  if (!ReadInputFile(path, kMaxModuleBytes, module, error)) return false;
  if (!LooksLikePeModule(module)) {
    error = path + " is not a Windows module: a native module carries no property list";
    return false;
  }
  if (!FindPeResource(module, "PIPL", kPropertyListId, bytes, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
#endif
}
