/*
 * Adds IPTC keywords to an export's metadata: the names ListSettingKeywords returns for the shape,
 * stripe kind, merge and glue slots, and two HDR marks for an export with 4 bytes per channel.
 */
#include "files/setting_keywords.h"

#include "effect/name_tables.h"
#include "files/metadata_blocks.h"
#include "files/psd_export.h"
#include "records/plugin_records.h"

void AddSettingKeywords(IptcBlock* block, const PluginGlobals* globals) {
  // A null globals or a null block adds nothing.
  const ParameterBlock* parameters = globals ? GetParameterBlock(globals) : nullptr;
  if (!block || !parameters) return;
  const char* keywords[4];
  const int32_t count = ListSettingKeywords(parameters->slots[Slot::shape], parameters->slots[Slot::stripeKind],
                                            parameters->slots[Slot::merge], parameters->slots[Slot::glue], keywords);
  for (int32_t i = 0; i < count; ++i) AddIptcKeyword(block, keywords[i]);
}

void AddHdrKeywords(IptcBlock* block, const PsdExportRecord* record) {
  if (!block || !record || record->bytesPerChannel != 4) return;
  AddIptcKeyword(block, "HDR");
  AddIptcKeyword(block, "high dynamic range");
}
