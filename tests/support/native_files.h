// Files on the test machine: whole-file reads and writes, folder listings,
// the portable (backslash) form of a native path, and the big-endian numbers
// the plug-in's files hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/paths.h"

using Bytes = std::vector<uint8_t>;

// The whole file; empty when it cannot be read.
Bytes ReadNativeFile(const std::string& native);
// Replaces the file with the bytes.
void WriteNativeFile(const std::string& native, const Bytes& bytes);
// The bytes, then a hole up to size bytes in all: the file takes no room on disk.
void WriteSparseFile(const std::string& native, const Bytes& head, int64_t size);
// What this process has read from files so far (the kernel's count of bytes
// passed to read calls): a skip that moves the file position adds nothing.
uint64_t BytesReadByProcess();
// Names in a native folder, sorted, without "." and "..".
std::vector<std::string> ListNativeFolder(const std::string& folder);

// The path as the plug-in spells it: every '/' turned into '\'.
std::string ToPortablePath(std::string native);
// A path record holding the portable form of a native path (cut to fit).
PathRecord PortableRecord(const std::string& native);

inline uint32_t Be32(const Bytes& b, size_t at) {
  return uint32_t(b.at(at)) << 24 | uint32_t(b.at(at + 1)) << 16 | uint32_t(b.at(at + 2)) << 8 | b.at(at + 3);
}
inline uint16_t Be16(const Bytes& b, size_t at) { return uint16_t(b.at(at) << 8 | b.at(at + 1)); }
inline void AppendBe32(Bytes* bytes, int32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes->push_back(uint8_t(uint32_t(value) >> shift));
}
