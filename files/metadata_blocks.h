// The EXIF and IPTC blocks that name the plug-in as the maker of an exported
// image. The same bytes go into a JPEG stream (APP1, APP13, with their
// "Exif" / "Photoshop 3.0" headers) and into a PSD file as image resources
// (without those headers).
#pragma once

#include <cstdint>

// The maker's web address, carried by the JPEG comment, the IPTC source and
// the PSD URL resource; every length field that holds it follows its length.
constexpr char kMakerWebAddress[] = "https://quillabrand.example";
constexpr char kMakerName[] = "Quillabrand";

// The head shared by both blocks; the JPEG marker writer reads length and data.
struct MarkerBlock {
  int32_t length;    // bytes written so far
  uint8_t* data;     // heap buffer; null: no bytes, nothing is written
  uint8_t* cursor;   // next byte to write
  int32_t capacity;  // bytes the buffer holds; writes beyond it are dropped
};

struct ExifBlock {
  MarkerBlock head;
};

constexpr int kIptcKeywordSlots = 20;
constexpr int kIptcKeywordSize = 50;  // a keyword holds at most 49 characters
constexpr int32_t kIptcMaxKeywords = 19;

struct IptcBlock {
  MarkerBlock head;
  char keywords[kIptcKeywordSlots][kIptcKeywordSize];
  int32_t keywordCount;
};

// Byte counts of the EXIF block.
constexpr int kExifBlockSize = 44;
constexpr int kExifHeaderSize = 6;

void ResetExifBlock(ExifBlock* block);
// 44 bytes with the "Exif" header, 38 without; 0 when the block already has
// data or no buffer can be had. measureOnly counts without storing.
int BuildExifSoftwareBlock(ExifBlock* block, bool withExifHeader, bool measureOnly);
// Frees the buffer and forgets it, so a second free or a later build is safe.
void FreeExifBlock(ExifBlock* block);

void ClearIptcBlock(IptcBlock* block);
// Drops empty texts, texts of 50 characters or more, anything past the 19th
// keyword, and a text that a held keyword begins with (ASCII case folded).
void AddIptcKeyword(IptcBlock* block, const char* text);
// The whole block's byte count (the same when measuring); 0 when the block
// already has data or no buffer can be had.
int BuildIptcBlock(IptcBlock* block, bool withPhotoshopHeader, bool measureOnly);
void FreeIptcBlock(IptcBlock* block);

// The clock of the IPTC date (UTC year, month, day). Tests fix it; null
// restores the system clock.
typedef void (*IptcDateSource)(int32_t* year, int32_t* month, int32_t* day);
void SetIptcDateSource(IptcDateSource source);

// The byte writers under the builders. With measure set nothing is stored
// and each byte counts 1; otherwise a byte counts 1 only when it is stored.
int AppendBlockByte(MarkerBlock* block, bool measure, uint8_t value);
int AppendBlockInt16(MarkerBlock* block, bool measure, uint16_t value);   // big-endian
int AppendBlockText(MarkerBlock* block, bool measure, const char* text);  // with its NUL
int AppendBlockZeros(MarkerBlock* block, bool measure, int32_t count);
// 1C, record, dataset, 16-bit length, data: length + 5 bytes.
int AppendIptcDataset(MarkerBlock* block, bool measure, uint8_t record, uint8_t dataset, const void* data,
                      uint16_t length);
// Copies keyword slot n into out (capacity bytes, NUL-terminated); empty
// text for a slot out of range.
void CopyIptcKeyword(const IptcBlock* block, int32_t n, char* out, int32_t capacity);
