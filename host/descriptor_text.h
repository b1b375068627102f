// The host's scripting descriptor as a list of (key, type, value) entries,
// and the small text form in which qbhost records and replays it:
//
//   'GLUE' enum 'GLty' 'GL04'   # one entry a line: key, type, value
//   '0002' long 50
//   '00ff' doub 0.5
//   '00bb' bool true
//   overlap = 50                # or a setting name and its value
//
// Four-char codes stand in single quotes; '#' starts a comment.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct DescriptorEntry {
  uint32_t key = 0;
  uint32_t type = 0;      // 'long', 'enum', 'doub' or 'bool'
  uint32_t enumType = 0;  // the enumeration of an 'enum' entry
  uint32_t enumValue = 0;
  int32_t integer = 0;  // 'long', and 'bool' as 0 or 1
  double number = 0.0;  // 'doub'
};

typedef std::vector<DescriptorEntry> HostDescriptor;

// Adds the entry, or replaces the one with the same key in place.
void PutDescriptorEntry(HostDescriptor& descriptor, const DescriptorEntry& entry);

// The text form, one entry a line, a comment naming known settings.
std::string FormatDescriptorText(const HostDescriptor& descriptor);

// Parses the text form into `descriptor` (entries are put over the ones it
// holds). Any malformed line, unknown setting name, value out of range or
// repeated key fails with "line N: ..." in `error`.
bool ParseDescriptorText(const std::string& text, HostDescriptor& descriptor, std::string& error);

// Reads only a regular file of at most 64 KiB; a failed read leaves the
// descriptor as it was.
bool ReadDescriptorFile(const std::string& path, HostDescriptor& descriptor, std::string& error);
// Replaces the file only with a complete one.
bool WriteDescriptorFile(const std::string& path, const HostDescriptor& descriptor, std::string& error);
