// A substitute-host run stopped inside Start with the run allocated, where
// the dialog starts its exports, with a scratch folder that also serves as
// the temporary folder; and readers of the big-endian files the exports write.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "records/plugin_records.h"
#include "core/selector_dispatch.h"
#include "files/paths.h"
#include "host/host_session.h"
#include "tests/support/started_run.h"

using Bytes = std::vector<uint8_t>;

inline HostImage PatternImage(int32_t width, int32_t height, int16_t mode) {
  HostImage image = MakeHostImage(width, height, mode);
  for (size_t i = 0; i < image.samples.size(); ++i) image.samples[i] = static_cast<uint8_t>((i * 37) >> 2);
  if (mode == 16 || mode == 17) {
    auto* floats = reinterpret_cast<float*>(image.samples.data());
    for (size_t i = 0; i < image.samples.size() / 4; ++i) floats[i] = float(i % 97) / 96.0f;
  }
  return image;
}

inline Bytes ReadNativeFile(const std::string& native) {
  std::ifstream in(native, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteNativeFile(const std::string& native, const Bytes& bytes) {
  std::ofstream out(native, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::string ToPortablePath(std::string native) {
  for (char& c : native)
    if (c == '/') c = '\\';
  return native;
}

// Names in a native folder, sorted.
std::vector<std::string> ListNativeFolder(const std::string& folder);

// A folder of its own under TMPDIR that is also the plug-in's temporary folder.
struct ScratchFolder {
  std::string path;
  std::string savedTmp;
  ScratchFolder();
  ~ScratchFolder();
  std::string Native(const std::string& name) const { return path + "/" + name; }
  PathRecord Record(const std::string& name) const;
};

struct StartedRun {
  ScratchFolder scratch;
  HostSession session;
  PluginGlobals* globals = nullptr;
  int16_t result = 0;

  StartedRun(const HostImage& image, Rect filterRect);
  ~StartedRun();
  ParameterBlock* Block() { return globals->parameterBlock; }
};

// Big-endian reads at an offset.
inline uint32_t Be32(const Bytes& b, size_t at) {
  return uint32_t(b.at(at)) << 24 | uint32_t(b.at(at + 1)) << 16 | uint32_t(b.at(at + 2)) << 8 | b.at(at + 3);
}
inline uint16_t Be16(const Bytes& b, size_t at) { return uint16_t(b.at(at) << 8 | b.at(at + 1)); }
