/*
 * Thin wrappers over standard streams and POSIX calls for the tests' file needs, plus the
 * conversion of native paths into the backslash form the plug-in spells. Only WriteSparseFile and
 * BytesReadByProcess act on failure, and they abort.
 */
#include "tests/support/native_files.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

Bytes ReadNativeFile(const std::string& native) {
  std::ifstream in(native, std::ios::binary);
  // A file that cannot be opened gives a failed stream, and so no bytes.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteNativeFile(const std::string& native, const Bytes& bytes) {
  std::ofstream out(native, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void WriteSparseFile(const std::string& native, const Bytes& head, int64_t size) {
  WriteNativeFile(native, head);
  // truncate extends the file with a hole after the head, or cuts it when size is smaller than
  // head.
  if (truncate(native.c_str(), off_t(size)) != 0) std::abort();
}

uint64_t BytesReadByProcess() {
  std::ifstream in("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  // The file reads as key and number pairs; "rchar:" is the key wanted, with its colon.
  while (in >> key >> value)
    if (key == "rchar:") return value;
  std::abort();  // the count is always there on Linux
}

std::vector<std::string> ListNativeFolder(const std::string& folder) {
  std::vector<std::string> names;
  // A folder that cannot be opened gives an empty list.
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ToPortablePath(std::string native) {
  std::replace(native.begin(), native.end(), '/', '\\');
  return native;
}

PathRecord PortableRecord(const std::string& native) {
  PathRecord record{};
  // Copying at most size - 1 bytes keeps the last byte zero from the value initialisation, so the
  // path stays terminated even when cut.
  std::strncpy(record.path, ToPortablePath(native).c_str(), sizeof record.path - 1);
  return record;
}
