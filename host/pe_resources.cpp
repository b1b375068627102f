/*
 * Pulls one resource's bytes out of a Windows module held in memory, without loading it.
 * FindPeResource walks the DOS header, the PE header and the optional header, then builds a
 * SectionMap for each section. It looks up the resource tree three levels deep (type by name,
 * entry by numeric id, then the first language) through FindDirectoryEntry, using RvaToOffset to
 * turn addresses into file offsets. Reads go through ByteView, whose Has check comes before the
 * fixed-offset reads. Each failure leaves a message in `error` and returns false.
 */
#include "host/pe_resources.h"

#include <cctype>

namespace {

struct ByteView {
  const std::vector<uint8_t>& bytes;
  // The sum offset + size is never formed, so it cannot overflow. Offset is checked first so that
  // the subtraction cannot wrap. Example: with 100 bytes, offset 98 and size 4 give 4 <= 2, which
  // is false.
  bool Has(uint64_t offset, uint64_t size) const { return offset <= bytes.size() && size <= bytes.size() - offset; }
  // Little-endian; the caller must have checked Has(offset, 2).
  uint16_t U16(uint64_t offset) const { return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8); }
  uint32_t U32(uint64_t offset) const {
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
  }
};

// Taken from a 40-byte section header: VirtualSize at 8, VirtualAddress at 12, SizeOfRawData at
// 16, PointerToRawData at 20.
struct SectionMap {
  uint32_t virtualAddress;
  uint32_t virtualSize;
  uint32_t rawOffset;
  uint32_t rawSize;
};

// Maps a relative virtual address to a file offset through the section table.
bool RvaToOffset(const std::vector<SectionMap>& sections, uint32_t rva, uint64_t& offset) {
  for (const SectionMap& s : sections) {
    // The larger of the two sizes is used, so an address in raw data past virtualSize still maps.
    uint32_t extent = s.virtualSize > s.rawSize ? s.virtualSize : s.rawSize;
    if (rva >= s.virtualAddress && rva - s.virtualAddress < extent) {
      uint32_t delta = rva - s.virtualAddress;
      // Example: VirtualAddress 0x1000, rawSize 0x2000, rawOffset 0x400. Rva 0x2800 gives delta
      // 0x1800 and offset 0x1C00, while rva 0x3800 gives delta 0x2800 >= rawSize, which fails.
      if (delta >= s.rawSize) return false;  // lies in the zero-filled tail
      offset = static_cast<uint64_t>(s.rawOffset) + delta;
      return true;
    }
  }
  return false;
}

// The high bit of OffsetToData marks a subdirectory, and the high bit of the name field marks a
// string name.
constexpr uint32_t kSubdirectoryBit = 0x80000000u;
constexpr uint32_t kNameBit = 0x80000000u;

// Reads a resource name (length-prefixed UTF-16) and compares it with an
// ASCII name, ignoring case.
bool NameMatches(const ByteView& view, uint64_t offset, const std::string& wanted) {
  if (!view.Has(offset, 2)) return false;
  uint16_t length = view.U16(offset);
  // The length counts UTF-16 units and must equal the ASCII name's length. The whole string is
  // bounds-checked before the loop.
  if (length != wanted.size() || !view.Has(offset + 2, 2ull * length)) return false;
  for (uint16_t i = 0; i < length; ++i) {
    uint16_t c = view.U16(offset + 2 + 2ull * i);
    // Any unit above 127 fails the match, so toupper only sees ASCII values.
    if (c > 127 || std::toupper(c) != std::toupper(static_cast<unsigned char>(wanted[i]))) return false;
  }
  return true;
}

// Looks through one resource directory for an entry named `name` (or with
// numeric id `id` when name is empty; any entry when `any` is set) and
// returns its raw OffsetToData field.
bool FindDirectoryEntry(const ByteView& view, uint64_t sectionBase, uint64_t sectionSize, uint64_t dirOffset,
                        const std::string& name, uint32_t id, bool any, uint32_t& target) {
  // The directory header is 16 bytes, with the named-entry count at 12 and the id-entry count at
  // 14. The 8-byte entries follow it.
  if (dirOffset > sectionSize || !view.Has(sectionBase + dirOffset, 16)) return false;
  uint64_t dir = sectionBase + dirOffset;
  // Widened before adding, so two 65535 counts give 131070 rather than wrapping.
  uint32_t count = static_cast<uint32_t>(view.U16(dir + 12)) + view.U16(dir + 14);
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t entry = dir + 16 + 8ull * i;
    if (!view.Has(entry, 8)) return false;
    uint32_t nameField = view.U32(entry);
    bool match = any;
    // String name offsets are relative to the start of the resource section.
    if (!match && !name.empty() && (nameField & kNameBit))
      match = NameMatches(view, sectionBase + (nameField & ~kNameBit), name);
    // An empty name matches only id entries; the first entry that matches is returned.
    if (!match && name.empty() && !(nameField & kNameBit)) match = nameField == id;
    if (match) {
      // Returned raw, with the subdirectory bit still set; the caller tests it.
      target = view.U32(entry + 4);
      return true;
    }
  }
  return false;
}

}  // namespace

bool LooksLikePeModule(const std::vector<uint8_t>& module) {
  return module.size() >= 2 && module[0] == 'M' && module[1] == 'Z';
}

bool FindPeResource(const std::vector<uint8_t>& module, const std::string& typeName, uint16_t id,
                    std::vector<uint8_t>& data, std::string& error) {
  ByteView view{module};
  // The file offset of the PE header is stored at 0x3C.
  if (!LooksLikePeModule(module) || !view.Has(0x3C, 4)) {
    error = "not a Windows module";
    return false;
  }
  uint64_t pe = view.U32(0x3C);
  // "PE\0\0" read little-endian. The 4-byte signature plus the 20-byte COFF header gives 24; the
  // section count is at +6 and the optional header size at +20.
  if (!view.Has(pe, 24) || view.U32(pe) != 0x00004550u) {
    error = "not a Windows module (no PE header)";
    return false;
  }
  uint16_t sectionCount = view.U16(pe + 6);
  uint16_t optionalSize = view.U16(pe + 20);
  uint64_t optional = pe + 24;
  if (!view.Has(optional, optionalSize) || optionalSize < 2) {
    error = "truncated PE header";
    return false;
  }
  uint16_t magic = view.U16(optional);
  // 0x20b is PE32+ and 0x10b is PE32; NumberOfRvaAndSizes sits at 108 or 92.
  uint64_t dirCountAt = magic == 0x20b ? 108 : magic == 0x10b ? 92 : 0;
  if (dirCountAt == 0 || optionalSize < dirCountAt + 4) {
    error = "unknown PE optional header";
    return false;
  }
  uint32_t dirCount = view.U32(optional + dirCountAt);
  // Each data directory is 8 bytes; for PE32 this is 92 + 4 + 16 = 112.
  uint64_t resourceDirAt = dirCountAt + 4 + 2 * 8;  // data directory 2: resources
  if (dirCount < 3 || optionalSize < resourceDirAt + 8) {
    error = "module has no resources";
    return false;
  }
  uint32_t resourceRva = view.U32(optional + resourceDirAt);
  uint32_t resourceSize = view.U32(optional + resourceDirAt + 4);
  if (resourceRva == 0 || resourceSize == 0) {
    error = "module has no resources";
    return false;
  }
  std::vector<SectionMap> sections;
  // The section table starts right after the optional header, at 40 bytes a section.
  uint64_t table = optional + optionalSize;
  for (uint16_t i = 0; i < sectionCount; ++i) {
    uint64_t s = table + 40ull * i;
    if (!view.Has(s, 40)) {
      error = "truncated PE section table";
      return false;
    }
    SectionMap map{view.U32(s + 12), view.U32(s + 8), view.U32(s + 20), view.U32(s + 16)};
    // A zero rawSize makes RvaToOffset refuse every address in that section.
    if (!view.Has(map.rawOffset, map.rawSize)) map.rawSize = 0;  // data past the end of the file
    sections.push_back(map);
  }
  uint64_t base = 0;
  if (!RvaToOffset(sections, resourceRva, base)) {
    error = "resource directory lies outside the file";
    return false;
  }
  // Base is below module.size(), because rawSize was zeroed unless the raw data fit, so the
  // subtraction cannot wrap.
  uint64_t size = module.size() - base < resourceSize ? module.size() - base : resourceSize;

  uint32_t typeEntry = 0, idEntry = 0, languageEntry = 0;
  // Type and id entries must be subdirectories, and the language entry must be a leaf pointing to
  // a data entry.
  bool found = FindDirectoryEntry(view, base, size, 0, typeName, 0, false, typeEntry) &&
               (typeEntry & kSubdirectoryBit) &&
               FindDirectoryEntry(view, base, size, typeEntry & ~kSubdirectoryBit, "", id, false, idEntry) &&
               (idEntry & kSubdirectoryBit) &&
               FindDirectoryEntry(view, base, size, idEntry & ~kSubdirectoryBit, "", 0, true, languageEntry) &&
               !(languageEntry & kSubdirectoryBit);
  if (!found) {
    error = "no " + typeName + " resource " + std::to_string(id);
    return false;
  }
  // A data entry is 16 bytes: RVA, then size.
  if (languageEntry > size || !view.Has(base + languageEntry, 16)) {
    error = "damaged resource entry";
    return false;
  }
  uint32_t dataRva = view.U32(base + languageEntry);
  uint32_t dataSize = view.U32(base + languageEntry + 4);
  uint64_t dataOffset = 0;
  // The data is given by RVA, not by an offset in the section, so it is mapped again.
  if (!RvaToOffset(sections, dataRva, dataOffset) || !view.Has(dataOffset, dataSize)) {
    error = "resource data lies outside the file";
    return false;
  }
  data.assign(module.begin() + static_cast<std::ptrdiff_t>(dataOffset),
              module.begin() + static_cast<std::ptrdiff_t>(dataOffset + dataSize));
  return true;
}
