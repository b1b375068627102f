// Decodes a filter module's property list resource into what a host reads
// from it, and prints it for `qbhost info`.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/host_interface.h"

struct PropertyListInfo {
  uint32_t kind = 0;
  std::string name;
  std::string category;
  bool hasVersion = false;
  int32_t version = 0;
  std::string entryX64;  // '8664'
  std::string entryX86;  // 'wx86'
  bool hasModes = false;
  std::vector<uint8_t> modeBits;
  std::string enableExpression;
  std::vector<FilterCaseInfo> filterCases;
  bool hasTerminology = false;
  uint32_t scriptClass = 0;
  uint32_t scriptEvent = 0;
  int16_t terminologyId = 0;
  std::string scopeString;
};

// Parses the resource bytes; every length is checked against the data. A
// failed parse leaves `info` as it was.
bool ParsePropertyList(const std::vector<uint8_t>& bytes, PropertyListInfo& info, std::string& error);

// The report `qbhost info` prints, one item a line.
std::string FormatPropertyList(const PropertyListInfo& info);

// 'abcd' as text, non-printable bytes as '?'.
std::string FourCharText(uint32_t code);

// Host image mode numbers named by the mode bit string.
std::vector<int> ListSupportedModes(const std::vector<uint8_t>& modeBits);
