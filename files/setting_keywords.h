// The IPTC keywords of an export: the names of the current settings and the
// marks of a float image.
#pragma once

struct IptcBlock;
struct PsdExportRecord;
struct PluginGlobals;

// Adds the keywords of ListSettingKeywords for the current settings.
void AddSettingKeywords(IptcBlock* block, const PluginGlobals* globals);
// Adds "HDR" and "high dynamic range" when both are given and the export
// holds 4 bytes per channel (a float image).
void AddHdrKeywords(IptcBlock* block, const PsdExportRecord* record);
