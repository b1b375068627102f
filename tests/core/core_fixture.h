// Hand-built records for driving core routines without a host.
#pragma once

#include <memory>

#include "params/effect_defaults.h"
#include "records/plugin_records.h"

struct CoreFixture {
  FilterRecord record{};
  ParameterBlock block{};
  std::unique_ptr<WorkBlock> work{new WorkBlock{}};
  PluginGlobals globals{};
  int16_t result = 0;

  CoreFixture() {
    globals.result = &result;
    globals.filterRecord = &record;
    globals.parameterBlock = &block;
    globals.workBlock = work.get();
    record.planes = 3;
    WriteEffectDefaults(&block);
  }
  void SetFilterRect(int top, int left, int bottom, int right) {
    record.filterRect = Rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                             static_cast<int16_t>(right)};
  }
};
