// A scratch temporary folder per test (through TMPDIR), a ParameterBlock
// with its defaults, and the globals that the file routines take.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "params/effect_defaults.h"
#include "records/plugin_records.h"

using Bytes = std::vector<uint8_t>;

inline std::string ToPortablePath(std::string native) {
  for (char& c : native)
    if (c == '/') c = '\\';
  return native;
}

inline Bytes ReadNativeFile(const std::string& native) {
  std::ifstream in(native, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteNativeFile(const std::string& native, const Bytes& bytes) {
  std::ofstream out(native, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void AppendInt32BE(Bytes* bytes, int32_t value) {
  uint32_t bits = uint32_t(value);
  for (int shift = 24; shift >= 0; shift -= 8) bytes->push_back(uint8_t(bits >> shift));
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qb-files-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    scratch = pattern;
    setenv("TMPDIR", scratch.c_str(), 1);
    stateFolder = scratch + "/quillabrand-" + std::to_string(getuid()) + "/";
    block = std::make_unique<ParameterBlock>();
    WriteEffectDefaults(block.get());
    std::strcpy(block->presetName, kDefaultPresetName);
    work.reset(static_cast<WorkBlock*>(std::calloc(1, sizeof(WorkBlock))));
    record = std::make_unique<FilterRecord>();
    globals = std::make_unique<PluginGlobals>();
    globals->result = &result;
    globals->filterRecord = record.get();
    globals->parameterBlock = block.get();
    globals->workBlock = work.get();
  }

  void TearDown() override {
    std::string command = "rm -rf '" + scratch + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    unsetenv("TMPDIR");
  }

  // A native path in the scratch folder and its portable form.
  std::string Native(const std::string& name) const { return scratch + "/" + name; }
  std::string Portable(const std::string& name) const { return ToPortablePath(Native(name)); }

  struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
  };

  std::string scratch;
  std::string stateFolder;
  int16_t result = 0;
  std::unique_ptr<ParameterBlock> block;
  std::unique_ptr<WorkBlock, FreeDeleter> work;
  std::unique_ptr<FilterRecord> record;
  std::unique_ptr<PluginGlobals> globals;
};
