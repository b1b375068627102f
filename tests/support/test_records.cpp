/*
 * Fills the block with effect defaults and the preset name, then points globals at each record.
 */
#include "tests/support/test_records.h"

#include <cstring>

TestRecords::TestRecords() {
  WriteEffectDefaults(&block);
  std::strcpy(block.presetName, kDefaultPresetName);
  globals.result = &result;
  globals.filterRecord = &record;
  globals.parameterBlock = &block;
  globals.workBlock = work.get();
}
