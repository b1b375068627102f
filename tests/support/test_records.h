// The plug-in's three records built by hand for routines that run without a
// host: a FilterRecord, a ParameterBlock with the effect defaults and the
// default preset name, a zeroed WorkBlock, and PluginGlobals pointing at them
// and at the result code. Test fixtures derive from it, so a test names the
// records as record, block, work, globals and result.
#pragma once

#include <cstdint>
#include <memory>

#include "params/effect_defaults.h"
#include "records/plugin_records.h"

struct TestRecords {
  FilterRecord record{};
  ParameterBlock block{};
  std::unique_ptr<WorkBlock> work = std::make_unique<WorkBlock>();
  PluginGlobals globals{};
  int16_t result = 0;

  TestRecords();
  TestRecords(const TestRecords&) = delete;
  TestRecords& operator=(const TestRecords&) = delete;
};
