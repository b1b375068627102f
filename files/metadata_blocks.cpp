/*
 * Builds the payloads for two JPEG marker blocks. One is an EXIF block holding a one-entry TIFF
 * with the Software tag. The other is an IPTC block, wrapped in a Photoshop 8BIM resource, holding
 * fixed datasets, the current date and the caller's keywords. Every Append helper runs either
 * measuring, which only counts bytes, or writing, which stores into a calloc'd buffer and drops
 * bytes past its capacity, returning how many it kept. Both modes run the same code, so a
 * measuring run gives the writing run's exact size, and BuildIptcBlock sizes its buffer that way.
 * A built block must be freed before it can be built again.
 */
#include "files/metadata_blocks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"

namespace {

constexpr int32_t kExifBufferSize = 1000;
constexpr char kExifHeader[] = "Exif";  // and a second NUL
constexpr char kPhotoshopHeader[] = "Photoshop 3.0";
constexpr char kIptcCaption[] = "Made with Quillabrand";
constexpr uint8_t kIptcRecord = 2;
constexpr uint8_t kIptcTag = 0x1C;
constexpr uint16_t kIptcResourceId = 0x0404;

enum IptcDataset : uint8_t {
  kRecordVersion = 0x00,
  kKeyword = 0x19,
  kDateCreated = 0x37,
  kSource = 0x73,
  kCaption = 0x78,
};

// The hour is discarded; only the UTC date goes into the block.
void SystemIptcDate(int32_t* year, int32_t* month, int32_t* day) {
  int32_t hour;
  GetUtcDate(year, month, day, &hour);
}

// Shared by every build and replaceable through SetIptcDateSource.
IptcDateSource gIptcDateSource = SystemIptcDate;

// Starts a build: refuses a block that already has data, and in writing
// mode gives it a buffer of capacity bytes.
bool BeginBlock(MarkerBlock* block, bool measure, int32_t capacity) {
  // A block still holding a buffer is refused rather than overwritten; FreeBlock must run first.
  if (block->data) return false;
  if (!measure) {
    // calloc leaves unused capacity zeroed; in measuring mode data stays null and the appends only
    // count.
    block->data = static_cast<uint8_t*>(std::calloc(size_t(capacity), 1));
    if (!block->data) return false;
    block->capacity = capacity;
  }
  block->cursor = block->data;
  block->length = 0;
  return true;
}

void FreeBlock(MarkerBlock* block) {
  std::free(block->data);
  block->data = block->cursor = nullptr;
  block->length = block->capacity = 0;
}

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// True when text begins with prefix, ignoring ASCII case; an empty prefix always matches.
bool BeginsWithFolded(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix) {
    if (*text == '\0' || FoldAscii(*text) != FoldAscii(*prefix)) return false;
  }
  return true;
}

// Record 2's datasets, then the pad byte that makes their total even.
int AppendIptcDatasets(MarkerBlock* block, bool measure, const IptcBlock* iptc) {
  int32_t year, month, day;
  gIptcDateSource(&year, &month, &day);
  char date[16];
  // Only 8 bytes of this string are ever appended, so measuring and writing runs agree in size
  // even if the date source answers differently between them.
  std::snprintf(date, sizeof date, "%04d%02d%02d", int(year), int(month), int(day));
  const uint8_t version[2] = {0x00, 0x02};
  int count = AppendIptcDataset(block, measure, kIptcRecord, kRecordVersion, version, 2);
  count += AppendIptcDataset(block, measure, kIptcRecord, kSource, kMakerWebAddress,
                             uint16_t(std::strlen(kMakerWebAddress)));
  count += AppendIptcDataset(block, measure, kIptcRecord, kDateCreated, date, 8);
  count += AppendIptcDataset(block, measure, kIptcRecord, kCaption, kIptcCaption, uint16_t(std::strlen(kIptcCaption)));
  count += AppendIptcDataset(block, measure, kIptcRecord, kKeyword, kMakerName, uint16_t(std::strlen(kMakerName)));
  for (int32_t i = 0; i < iptc->keywordCount; ++i) {
    const char* keyword = iptc->keywords[i];
    count += AppendIptcDataset(block, measure, kIptcRecord, kKeyword, keyword, uint16_t(std::strlen(keyword)));
  }
  // Example: datasets totalling 51 bytes get one zero byte, making 52, which is also the size
  // BuildIptcBlock records.
  if (count & 1) count += AppendBlockByte(block, measure, 0);
  return count;
}

}  // namespace

// Null restores the system clock.
void SetIptcDateSource(IptcDateSource source) { gIptcDateSource = source ? source : SystemIptcDate; }

int AppendBlockByte(MarkerBlock* block, bool measure, uint8_t value) {
  if (measure) return 1;
  // A full or unallocated buffer drops the byte and reports 0, so a caller's summed count shows
  // what was actually kept.
  if (!block->data || block->length >= block->capacity) return 0;
  *block->cursor++ = value;
  ++block->length;
  return 1;
}

// Big-endian: 0x0404 is written as 04 04, and 42 as 00 2A.
int AppendBlockInt16(MarkerBlock* block, bool measure, uint16_t value) {
  return AppendBlockByte(block, measure, uint8_t(value >> 8)) + AppendBlockByte(block, measure, uint8_t(value));
}

static int AppendBlockInt32(MarkerBlock* block, bool measure, uint32_t value) {
  return AppendBlockInt16(block, measure, uint16_t(value >> 16)) + AppendBlockInt16(block, measure, uint16_t(value));
}

static int AppendBlockBytes(MarkerBlock* block, bool measure, const void* data, int32_t count) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  int written = 0;
  for (int32_t i = 0; i < count; ++i) written += AppendBlockByte(block, measure, bytes[i]);
  return written;
}

// The terminating NUL is written too, so "Exif" takes 5 bytes.
int AppendBlockText(MarkerBlock* block, bool measure, const char* text) {
  return AppendBlockBytes(block, measure, text, int32_t(std::strlen(text)) + 1);
}

int AppendBlockZeros(MarkerBlock* block, bool measure, int32_t count) {
  int written = 0;
  for (int32_t i = 0; i < count; ++i) written += AppendBlockByte(block, measure, 0);
  return written;
}

// Each dataset takes 5 + length bytes: tag, record, dataset number and a big-endian length, then
// the data; e.g. the two-byte version dataset takes 7.
int AppendIptcDataset(MarkerBlock* block, bool measure, uint8_t record, uint8_t dataset, const void* data,
                      uint16_t length) {
  int count = AppendBlockByte(block, measure, kIptcTag);
  count += AppendBlockByte(block, measure, record);
  count += AppendBlockByte(block, measure, dataset);
  count += AppendBlockInt16(block, measure, length);
  return count + AppendBlockBytes(block, measure, data, length);
}

void ResetExifBlock(ExifBlock* block) {
  if (!block) return;
  // Drops the pointer without freeing it; FreeExifBlock must come first on a built block.
  block->head = MarkerBlock{0, nullptr, nullptr, 0};
}

int BuildExifSoftwareBlock(ExifBlock* block, bool withExifHeader, bool measureOnly) {
  if (!block) return 0;
  MarkerBlock* head = &block->head;
  // Writing mode gets 1000 bytes; a longer payload is cut at capacity, and the returned count
  // shows the bytes kept.
  if (!BeginBlock(head, measureOnly, kExifBufferSize)) return 0;
  int count = 0;
  if (withExifHeader) {
    // With this extra zero the header is 6 bytes in all, ahead of the TIFF data.
    count += AppendBlockText(head, measureOnly, kExifHeader);
    count += AppendBlockByte(head, measureOnly, 0);
  }
  // A big-endian TIFF with one IFD holding the Software tag; the name sits
  // right behind the IFD at TIFF offset 26.
  const uint16_t nameBytes = uint16_t(std::strlen(kMakerName) + 1);
  count += AppendBlockBytes(head, measureOnly, "MM", 2);
  count += AppendBlockInt16(head, measureOnly, 42);
  count += AppendBlockInt32(head, measureOnly, 8);       // first IFD
  count += AppendBlockInt16(head, measureOnly, 1);       // one entry
  count += AppendBlockInt16(head, measureOnly, 0x0131);  // Software
  count += AppendBlockInt16(head, measureOnly, 2);       // ASCII
  count += AppendBlockInt32(head, measureOnly, nameBytes);
  // 26 = 8-byte TIFF header + 2-byte entry count + 12-byte entry + 4-byte next-IFD offset; offsets
  // count from "MM", not from the Exif header.
  count += AppendBlockInt32(head, measureOnly, 26);
  count += AppendBlockInt32(head, measureOnly, 0);  // no next IFD
  count += AppendBlockText(head, measureOnly, kMakerName);
  return count;
}

void FreeExifBlock(ExifBlock* block) {
  if (block) FreeBlock(&block->head);
}

void ClearIptcBlock(IptcBlock* block) {
  if (!block) return;
  block->head = MarkerBlock{0, nullptr, nullptr, 0};
  // Like ResetExifBlock, any buffer held is dropped, not freed.
  std::memset(block->keywords, 0, sizeof block->keywords);
  block->keywordCount = 0;
}

void AddIptcKeyword(IptcBlock* block, const char* text) {
  if (!block || !text || *text == '\0') return;
  const size_t length = std::strlen(text);
  // length must leave room for the NUL in a kIptcKeywordSize slot.
  if (length >= size_t(kIptcKeywordSize) || block->keywordCount >= kIptcMaxKeywords || block->keywordCount < 0) return;
  for (int32_t i = 0; i < block->keywordCount; ++i) {
    // A new keyword is refused when an existing one starts with it, ignoring ASCII case: with
    // "Landscape" stored, "land" is dropped but "Landscapes" is added.
    if (BeginsWithFolded(block->keywords[i], text)) return;
  }
  std::memcpy(block->keywords[block->keywordCount], text, length + 1);
  ++block->keywordCount;
}

int BuildIptcBlock(IptcBlock* block, bool withPhotoshopHeader, bool measureOnly) {
  // In measure-only mode head.data stays null, so measuring may be repeated without freeing.
  if (!block || block->head.data) return 0;
  if (block->keywordCount < 0 || block->keywordCount > kIptcMaxKeywords) return 0;
  // The measuring run sizes the buffer, so any keyword set fits.
  MarkerBlock sizing{0, nullptr, nullptr, 0};
  // The measured total includes the pad byte, so it is both the resource's recorded size and part
  // of the buffer size.
  const int datasets = AppendIptcDatasets(&sizing, true, block);
  // With the header: 14 bytes for "Photoshop 3.0" and its NUL, then 12 for "8BIM", the resource
  // id, the empty name and the 4-byte size, then the datasets.
  const int total = (withPhotoshopHeader ? int(sizeof kPhotoshopHeader) : 0) + 12 + datasets;
  MarkerBlock* head = &block->head;
  if (!BeginBlock(head, measureOnly, total)) return 0;
  int count = 0;
  if (withPhotoshopHeader) count += AppendBlockText(head, measureOnly, kPhotoshopHeader);
  count += AppendBlockBytes(head, measureOnly, "8BIM", 4);
  count += AppendBlockInt16(head, measureOnly, kIptcResourceId);
  count += AppendBlockInt16(head, measureOnly, 0);  // empty name
  count += AppendBlockInt32(head, measureOnly, uint32_t(datasets));
  count += AppendIptcDatasets(head, measureOnly, block);
  return count;
}

void FreeIptcBlock(IptcBlock* block) {
  if (block) FreeBlock(&block->head);
}

void CopyIptcKeyword(const IptcBlock* block, int32_t n, char* out, int32_t capacity) {
  if (!out || capacity <= 0) return;
  out[0] = '\0';
  // out is emptied before the checks, so any refused index yields an empty string.
  if (!block || n < 0 || n >= block->keywordCount || n >= kIptcKeywordSlots) return;
  // At most kIptcKeywordSize - 1 characters are read from the slot, and snprintf cuts further to
  // capacity - 1 plus a NUL.
  std::snprintf(out, size_t(capacity), "%.*s", kIptcKeywordSize - 1, block->keywords[n]);
}
