/*
 * Renders the effect into an offscreen image and writes it as a one-layer RGB PSD file: header,
 * colour mode data, image resources, layer and mask section, then the merged image. Every section
 * writer runs in two modes from the same code: measuring, which only returns the byte count, and
 * writing. PutMeasuredSection uses a measuring pass to fill each length field before its section
 * and then checks the written bytes against it. All output goes through one buffered PsdOutput
 * whose first error sticks and turns later writes into no-ops, so the caller reads a single result
 * at the end. The layer is rendered while its channels are written, and the merged image that
 * follows reads those same pixels.
 */
#include "files/psd_export.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "effect/name_tables.h"
#include "files/file_io.h"
#include "files/metadata_blocks.h"
#include "files/setting_keywords.h"
#include "image/image_buffer.h"
#include "image/pixel_accessors.h"
#include "records/plugin_records.h"
#include "render/whole_image_render.h"
#include "sdk/host_kit.h"
#include "sdk/rect16.h"

namespace {

// Every length field is a signed 4-byte value; larger lengths are refused by PutPsdLength and
// CheckPsdExportSize.
constexpr int64_t kMaxStoredLength = std::numeric_limits<int32_t>::max();
constexpr char kLayerName[] = "layer 1";

// Print information, resource 1001.
constexpr uint8_t kPrintInfo[] = {
    0x00, 0x28, 0x00, 0x00, 0x00, 0x48, 0x00, 0x48, 0x00, 0x00, 0x00, 0x00, 0x02, 0xE7, 0x02, 0x52, 0xFF, 0xF7,
    0xFF, 0xF7, 0x03, 0x0F, 0x02, 0x5B, 0x20, 0x02, 0x05, 0x28, 0x03, 0xFC, 0x00, 0x00, 0x00, 0x00, 0x01, 0x68,
    0x01, 0x68, 0x00, 0x00, 0x00, 0x00, 0x0E, 0x83, 0x0B, 0x9A, 0x01, 0x74, 0x00, 0x32, 0x0B, 0x9A, 0x48, 0xA8,
    0x00, 0x4B, 0x00, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x01, 0x27, 0x0F, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x64, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0x20, 0xB1, 0x04, 0x00,
    0x12, 0x00, 0x03, 0x00, 0x45, 0x00, 0x00, 0x00, 0x36, 0x44, 0x61, 0x20,
};
static_assert(sizeof kPrintInfo == 120, "print information is 120 bytes");

// 72 dpi both ways, fixed point, shown in inches.
constexpr uint8_t kResolutionInfo[] = {0x00, 0x48, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01,
                                       0x00, 0x48, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01};
constexpr uint8_t kPrintFlags[] = {0, 0, 0, 0, 0, 0, 0, 0, 1};

// The HDR toning block of a float document: "hdrt", version 3, "Default".
constexpr uint8_t kHdrToning[] = {
    0x68, 0x64, 0x72, 0x74, 0x00, 0x00, 0x00, 0x03, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
    0x08, 0x00, 0x44, 0x00, 0x65, 0x00, 0x66, 0x00, 0x61, 0x00, 0x75, 0x00, 0x6C, 0x00, 0x74, 0x00, 0x00, 0x00, 0x02,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x41, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00,
};
static_assert(sizeof kHdrToning == 74, "HDR toning block is 74 bytes");

// User mask of a float document: colour space 0, colour FFFF 0 0 0, opacity
// 50, flag 128, a pad byte, then two zeros to a multiple of 4.
constexpr uint8_t kUserMask[] = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00,
                                 0x00, 0x00, 0x00, 0x32, 0x80, 0x00, 0x00, 0x00};
// The stored mask length counts 14 bytes, while all 16 bytes of kUserMask are written, the last
// two as padding.
constexpr int32_t kUserMaskLength = 14;

constexpr uint8_t kFloatColorInfo[] = {0x00, 0x01, 0x00, 0x00, 0x00, 0x0C};

int64_t PutPsdText(PsdOutput* out, bool measure, const char* text) {
  return PutPsdBytes(out, measure, text, int64_t(std::strlen(text)));
}

// "8BIM", the id, an empty name and the data size.
int64_t PutResourceHead(PsdOutput* out, bool measure, int32_t id, int64_t size) {
  // Builds the resource head as 4 + 2 + 2 + 4 = 12 bytes; the zero word is the empty name plus its
  // pad byte.
  int64_t count = PutPsdText(out, measure, "8BIM");
  count += PutPsdInt16(out, measure, id);
  count += PutPsdInt16(out, measure, 0);
  return count + PutPsdLength(out, measure, size);
}

// A resource whose data are given; padded to even when asked.
int64_t PutResource(PsdOutput* out, bool measure, int32_t id, const void* data, int64_t size, bool padToEven) {
  int64_t count = PutResourceHead(out, measure, id, size);
  count += PutPsdBytes(out, measure, data, size);
  // Only the data are padded, not the stored size: 9 bytes of print flags give size 9 and one zero
  // byte after them.
  if (padToEven && (size & 1)) count += PutPsdZeros(out, measure, 1);
  return count;
}

// A length field, then the section; the bytes written must match the
// measured length.
template <typename Section>
int64_t PutMeasuredSection(PsdOutput* out, bool measure, Section section) {
  // The measuring pass writes nothing, so the section runs twice when writing; it must produce the
  // same bytes both times.
  const int64_t length = section(true);
  // When measuring, the enclosing section only needs the total, which includes this 4-byte length
  // field.
  if (measure) return 4 + length;
  PutPsdLength(out, false, length);
  const int64_t before = out->written;
  section(false);
  // The check is skipped after an earlier failure, because a failed output stops counting written
  // bytes.
  if (out->result == 0 && out->written - before != length) FailPsdOutput(out, kPsdLengthMismatch);
  return 4 + length;
}

// Expects a non-negative value: RoundUp(9, 4) = 12 and RoundUp(12, 4) = 12.
int64_t RoundUp(int64_t value, int64_t multiple) { return (value + multiple - 1) / multiple * multiple; }

int64_t ChannelDataLength(const PsdExportRecord* record) {
  // Computed in 64 bits; the 2 extra bytes are the compression word before each channel. A 10 x 10
  // image at 1 byte a channel gives 102.
  return int64_t(record->width) * record->height * record->bytesPerChannel + 2;
}

// One row of the image, four channels per pixel (float channels as bits).
void FetchImageRow(const ImageBuffer* image, int32_t y, std::vector<int32_t>* row) {
  int32_t* at = row->data();
  // Reads the width from the row's size, so the caller must size the row as width * 4.
  const int32_t width = int32_t(row->size() / 4);
  for (int32_t x = 0; x < width; ++x, at += 4) GetPixelChannels(x, y, image, 0, &at[0], &at[1], &at[2], &at[3]);
}

// A 16-bit sample, 0..32768 in the image, over the full 16-bit range.
uint16_t Widen16(int32_t value) { return value >= 32768 ? 0xFFFF : uint16_t(std::max(value, 0) * 2); }

// One big-endian sample of 1, 2 or 4 bytes, straight into the buffer.
inline void PutPsdSample(PsdOutput* out, uint32_t value, int32_t bytes) {
  // Flushes whenever fewer than 4 bytes are free, so a sample of any size fits without being split
  // across flushes.
  if (out->held + 4 > kPsdOutputBufferSize) FlushPsdOutput(out);
  if (out->result != 0) return;
  uint8_t* at = out->buffer + out->held;
  // Stores from the last byte backwards, so the highest byte ends up first: 0x1234 at 2 bytes
  // gives 12 34.
  for (int32_t i = bytes - 1; i >= 0; --i, value >>= 8) at[i] = uint8_t(value);
  out->held += bytes;
  out->written += bytes;
}

// One plane sample by sample; sample(x, y, pixel) gives the bytes' value.
template <typename Sample>
void PutPlane(const ImageBuffer* image, const PsdExportRecord* record, PsdOutput* out, Sample sample) {
  std::vector<int32_t> row(size_t(record->width) * 4);
  const int32_t bytes = record->bytesPerChannel;
  // Stops between rows once the output has failed; PutPsdSample also returns early in that case.
  for (int32_t y = 0; y < record->height && out->result == 0; ++y) {
    FetchImageRow(image, y, &row);
    for (int32_t x = 0; x < record->width; ++x) PutPsdSample(out, sample(x, y, &row[size_t(x) * 4]), bytes);
  }
}

// The checkerboard the 8-bit and 16-bit composites are flattened over.
bool IsDarkSquare(int32_t x, int32_t y) { return ((x ^ y) & 8) != 0; }

int32_t PixelTypeForDepth(int32_t bytesPerChannel) {
  // Any depth other than 2 or 4 falls back to Rgba8; CheckPsdExportSize rejects such depths before
  // an image is made.
  return bytesPerChannel == 4 ? RgbaFloat : bytesPerChannel == 2 ? Rgba16 : Rgba8;
}

}  // namespace

// ---- Output ----

void BeginPsdOutput(PsdOutput* out, FileHandle file) {
  // Must run before any Put call, because every writer adds to held and written.
  out->file = file;
  out->written = 0;
  out->result = 0;
  out->held = 0;
}

void FailPsdOutput(PsdOutput* out, int16_t result) {
  // Keeps only the first failure, so a later kPsdLengthMismatch cannot hide the write error that
  // caused it.
  if (out->result == 0) out->result = result;
}

void FlushPsdOutput(PsdOutput* out) {
  if (out->held > 0 && out->result == 0) {
    int32_t count = out->held;
    // A short write counts as a failure just like an error code.
    if (WriteFileBlock(out->file, &count, out->buffer) != 0 || count != out->held) FailPsdOutput(out, kFileWriteError);
  }
  // Clears the buffer even after a failure, so later callers never find it over-full.
  out->held = 0;
}

int64_t PutPsdBytes(PsdOutput* out, bool measure, const void* data, int64_t count) {
  // Returns the count even without writing, so measured and written totals agree and callers can
  // keep adding after a failure.
  if (measure || out->result != 0) return count;
  const auto* bytes = static_cast<const uint8_t*>(data);
  int64_t left = count;
  while (left > 0 && out->result == 0) {
    // Copies at most the buffer's free space per step and flushes when it is full, so data of any
    // size pass through the fixed buffer.
    const int32_t step = int32_t(std::min<int64_t>(left, kPsdOutputBufferSize - out->held));
    std::memcpy(out->buffer + out->held, bytes, size_t(step));
    out->held += step;
    bytes += step;
    left -= step;
    if (out->held == kPsdOutputBufferSize) FlushPsdOutput(out);
  }
  // written grows only while output succeeds; PutMeasuredSection compares against it.
  if (out->result == 0) out->written += count;
  return count;
}

int64_t PutPsdZeros(PsdOutput* out, bool measure, int64_t count) {
  static const uint8_t zeros[64] = {};
  // Writes at most 64 zeros per call; a count of 0 or less writes nothing and is returned as
  // given.
  for (int64_t left = count; left > 0; left -= 64) PutPsdBytes(out, measure, zeros, std::min<int64_t>(left, 64));
  return count;
}

int64_t PutPsdInt16(PsdOutput* out, bool measure, int32_t value) {
  // Takes the low 16 bits, so 0xFFFF and -1 both give FF FF.
  const uint8_t bytes[2] = {uint8_t(value >> 8), uint8_t(value)};
  return PutPsdBytes(out, measure, bytes, 2);
}

int64_t PutPsdInt32(PsdOutput* out, bool measure, int32_t value) {
  uint8_t bytes[4];
  PutInt32BE(bytes, value);
  return PutPsdBytes(out, measure, bytes, 4);
}

int64_t PutPsdLength(PsdOutput* out, bool measure, int64_t value) {
  // Returns the usual 4 bytes even when refusing the value, so measured sizes stay consistent;
  // when measuring, it does not fail, and callers compare the total to kMaxStoredLength
  // themselves.
  if (value < 0 || value > kMaxStoredLength) {
    if (!measure) FailPsdOutput(out, kPsdTooLarge);
    return 4;
  }
  return PutPsdInt32(out, measure, int32_t(value));
}

// ---- Record and set-up ----

void InitPsdExportRecord(PluginGlobals* globals, PsdExportRecord* record) {
  const ParameterBlock* block = GetParameterBlock(globals);
  const Rect* filter = &globals->filterRecord->filterRect;
  record->channels = 4;
  record->layerCount = 1;
  record->sizeMode = block->slots[Slot::exportSizeMode];
  // Size mode 6 takes the width and height from the parameter slots; every other mode uses the
  // filter rectangle's size.
  if (record->sizeMode == 6) {
    record->width = block->slots[Slot::exportWidth];
    record->height = block->slots[Slot::exportHeight];
  } else {
    record->width = Rect16Width(filter);
    record->height = Rect16Height(filter);
  }
  record->firstFrame = 1;
  record->reserved = -1;
  // The channel depth follows the host's pixel type, so the file keeps the document's bit depth.
  record->bytesPerChannel = BytesPerChannel(GetHostPixelType(globals));
  record->separateFiles = 0;
  record->currentLayer = -1;
}

int16_t CheckPsdExportSize(const PsdExportRecord* record) {
  if (record->width < 1 || record->width > kPsdMaxSide || record->height < 1 || record->height > kPsdMaxSide)
    return kPsdTooLarge;
  if (record->bytesPerChannel != 1 && record->bytesPerChannel != 2 && record->bytesPerChannel != 4) return kPsdTooLarge;
  // Exactly one layer is accepted.
  if (record->layerCount < 1 || record->layerCount > 1) return kPsdTooLarge;
  // The layer section holds every other stored length.
  const int64_t section = WritePsdLayerAndMask(nullptr, record, nullptr, true, nullptr, nullptr) - 4;
  return section > kMaxStoredLength ? kPsdTooLarge : int16_t(0);
}

void SetRenderPassTotal(PluginGlobals* globals, int32_t total) {
  globals->progressPasses = total;
  globals->progressPass = 0;
}

// ---- Export ----

int16_t ExportPsd(PluginGlobals* globals, const PathRecord* path, uint8_t* cancel) {
  ParameterBlock* block = GetParameterBlock(globals);
  WorkBlock* work = GetWorkBlock(globals);
  RenderStateSnapshot state;
  SaveRenderState(&state, globals);
  // Routes rendering to the offscreen image; RestoreRenderState puts back the previous target
  // after writing, whatever the result.
  block->slots[Slot::renderTarget] = 2;
  work->renderTargetImage = &work->offscreenImage;
  PsdExportRecord record;
  InitPsdExportRecord(globals, &record);
  SetRenderPassTotal(globals, 1);
  const int16_t result = WritePsdFile(globals, path, cancel, &record);
  RestoreRenderState(&state, globals);
  return result;
}

int16_t WritePsdFile(PluginGlobals* globals, const PathRecord* path, uint8_t* cancel, const PsdExportRecord* record) {
  WorkBlock* work = GetWorkBlock(globals);
  ImageBuffer* image = &work->offscreenImage;
  // Attached before the size check, so the buffer is tied to the globals even when nothing is
  // created.
  AttachImageBuffer(image, globals, &work->kernelTables);
  if (CheckPsdExportSize(record) != 0) return kPsdTooLarge;

  IptcBlock iptc;
  ClearIptcBlock(&iptc);
  AddHdrKeywords(&iptc, record);
  AddSettingKeywords(&iptc, globals);
  ExifBlock exif;
  ResetExifBlock(&exif);

  if (!CreateImageBufferNoBorder(image, record->width, record->height, PixelTypeForDepth(record->bytesPerChannel),
                                 WrapModeClamp)) {
    return kPsdImageNotCreated;
  }
  // Points the render at the buffer that was just created.
  GetParameterBlock(globals)->slots[Slot::renderTarget] = 2;
  work->renderTargetImage = image;

  SafeSave save;
  int16_t result = BeginSafeSave(&save, path);
  if (result == 0) {
    // A block that could not be built is left out of the file, and so out of
    // every measured length.
    BuildIptcBlock(&iptc, false, false);
    BuildExifSoftwareBlock(&exif, false, false);
    HostProfile profile;
    // The profile stays locked until every section is written and is unlocked before the save
    // ends.
    profile = LockHostProfile(globals->filterRecord);
    auto out = std::make_unique<PsdOutput>();
    BeginPsdOutput(out.get(), save.file);
    // The sections must go in this order; each one's bytes follow the last with no offsets between
    // them.
    WritePsdHeader(record, out.get(), false);
    WritePsdColorModeData(image, record, out.get(), false);
    WritePsdImageResources(image, record, out.get(), false, &iptc, &exif, &profile);
    WritePsdLayerAndMask(image, record, out.get(), false, globals, cancel);
    WritePsdMergedImage(image, record, out.get());
    // Flushes the buffered tail; without this call the file's end would be lost.
    FlushPsdOutput(out.get());
    UnlockHostProfile(globals->filterRecord, &profile);
    result = out->result;
    // The save is ended with the writing result; its own code is kept only when the writing
    // succeeded.
    const int16_t saved = EndSafeSave(&save, result);
    if (result == 0) result = saved;
  }
  FreeImageBuffer(image);
  FreeIptcBlock(&iptc);
  FreeExifBlock(&exif);
  return result;
}

// ---- Sections ----

int64_t WritePsdHeader(const PsdExportRecord* record, PsdOutput* out, bool measure) {
  int64_t count = PutPsdText(out, measure, "8BPS");
  count += PutPsdInt16(out, measure, 1);
  count += PutPsdZeros(out, measure, 6);
  // Gives a channel count of 4 at 16 bits and 3 at 8 and 32 bits.
  count += PutPsdInt16(out, measure, record->bytesPerChannel == 2 ? 4 : 3);
  count += PutPsdInt32(out, measure, record->height);
  count += PutPsdInt32(out, measure, record->width);
  // Bits per channel: 8, 16 or 32.
  count += PutPsdInt16(out, measure, record->bytesPerChannel * 8);
  return count + PutPsdInt16(out, measure, 3);  // RGB
}

int64_t WritePsdColorModeData(const ImageBuffer*, const PsdExportRecord* record, PsdOutput* out, bool measure) {
  return PutMeasuredSection(out, measure, [&](bool m) -> int64_t {
    // An 8-bit or 16-bit document has empty colour mode data, just the zero length.
    return record->bytesPerChannel == 4 ? PutPsdBytes(out, m, kHdrToning, sizeof kHdrToning) : 0;
  });
}

int64_t WritePsdImageResources(const ImageBuffer*, const PsdExportRecord* record, PsdOutput* out, bool measure,
                               const IptcBlock* iptc, const ExifBlock* exif, const HostProfile* profile) {
  return PutMeasuredSection(out, measure, [&](bool m) -> int64_t {
    int64_t count = PutResource(out, m, 1001, kPrintInfo, sizeof kPrintInfo, false);
    count += PutResource(out, m, 1005, kResolutionInfo, sizeof kResolutionInfo, false);
    count += PutResource(out, m, 1011, kPrintFlags, sizeof kPrintFlags, true);
    // The 112 bytes are four groups of 28: a zero word, eleven FFFF words, 1000 and another zero
    // word.
    count += PutResourceHead(out, m, 1016, 112);
    for (int i = 0; i < 4; ++i) {
      count += PutPsdInt16(out, m, 0);
      for (int j = 0; j < 11; ++j) count += PutPsdInt16(out, m, 0xFFFF);
      count += PutPsdInt16(out, m, 1000);
      count += PutPsdInt16(out, m, 0);
    }
    // The web address resource is padded to even like the other resources with odd data.
    count += WritePsdUrlResource(out, m);
    // Padded to even: an odd profile would shift every later resource.
    if (profile && profile->data && profile->size > 0)
      count += PutResource(out, m, 1039, profile->data, profile->size, true);
    // Nothing is written when the IPTC block was not built; the same goes for EXIF.
    count += WritePsdIptcResource(out, m, iptc);
    count += WritePsdExifResource(out, m, exif);
    count += WritePsdFloatResources(record, out, m);
    // Writes the layer count as the 2-byte data of resource 1024.
    count += PutResourceHead(out, m, 1024, 2);
    count += PutPsdInt16(out, m, record->layerCount);
    // Writes one zero word per layer as the data of resource 1026.
    count += PutResourceHead(out, m, 1026, 2 * int64_t(record->layerCount));
    for (int32_t i = 0; i < record->layerCount; ++i) count += PutPsdInt16(out, m, 0);
    return count;
  });
}

int64_t WritePsdLayerAndMask(ImageBuffer* image, const PsdExportRecord* record, PsdOutput* out, bool measure,
                             PluginGlobals* globals, uint8_t* cancel) {
  return PutMeasuredSection(out, measure, [&](bool m) -> int64_t {
    // At 8 bits the layer info has its own measured length, followed by a zero-length global layer
    // mask.
    if (record->bytesPerChannel == 1) {
      int64_t count = PutMeasuredSection(
          out, m, [&](bool mm) { return WritePsdLayerInfo(image, record, out, mm, globals, cancel); });
      return count + WritePsdZeroLengths(out, m, 1);
    }
    // At 16 and 32 bits both standard lengths stay 0 and the layer goes into a tagged Lr16 or Lr32
    // block that follows.
    int64_t count = WritePsdZeroLengths(out, m, 2);  // layer info and global layer mask
    count += WritePsdMtBlock(record, out, m);
    if (record->bytesPerChannel == 2) return count + WritePsdLayerBlock16(image, record, out, m, globals, cancel);
    count += WritePsdLayerBlock32(image, record, out, m, globals, cancel);
    // Only 32-bit documents get the LMsk and Pat3 blocks.
    return count + WritePsdMaskAndPatternBlocks(out, m);
  });
}

// "8BIM", the key, the layer info with its length, zeros to a multiple of 4
// counted from the length field.
static int64_t WriteTaggedLayerBlock(const char* key, ImageBuffer* image, const PsdExportRecord* record, PsdOutput* out,
                                     bool measure, PluginGlobals* globals, uint8_t* cancel) {
  int64_t count = PutPsdText(out, measure, "8BIM");
  count += PutPsdText(out, measure, key);
  // info includes the 4-byte length field, so the padding counts from it: info 1005 gives 3 zeros
  // to reach 1008.
  const int64_t info = PutMeasuredSection(
      out, measure, [&](bool m) { return WritePsdLayerInfo(image, record, out, m, globals, cancel); });
  // The padding is not in the stored length, which covers only the layer info.
  return count + info + PutPsdZeros(out, measure, RoundUp(info, 4) - info);
}

int64_t WritePsdLayerBlock16(ImageBuffer* image, const PsdExportRecord* record, PsdOutput* out, bool measure,
                             PluginGlobals* globals, uint8_t* cancel) {
  return WriteTaggedLayerBlock("Lr16", image, record, out, measure, globals, cancel);
}

int64_t WritePsdLayerBlock32(ImageBuffer* image, const PsdExportRecord* record, PsdOutput* out, bool measure,
                             PluginGlobals* globals, uint8_t* cancel) {
  return WriteTaggedLayerBlock("Lr32", image, record, out, measure, globals, cancel);
}

int64_t WritePsdLayerInfo(ImageBuffer* image, const PsdExportRecord* record, PsdOutput* out, bool measure,
                          PluginGlobals* globals, uint8_t* cancel) {
  int64_t count = WritePsdLayerRecords(record, out, measure);
  for (int32_t layer = 1; layer <= record->layerCount; ++layer) {
    // Rendering happens only when writing, so measuring stays cheap and needs no globals; the
    // channels written next read the fresh pixels.
    if (!measure) RenderPsdLayer(image, record, layer, out, globals, cancel);
    count += WritePsdLayerChannels(image, record, out, measure);
  }
  // Pads an odd total to even; the pad lies inside the section's measured length.
  if (count & 1) count += PutPsdZeros(out, measure, 1);
  return count;
}

int64_t WritePsdLayerRecords(const PsdExportRecord* record, PsdOutput* out, bool measure) {
  int64_t count = PutPsdInt16(out, measure, record->layerCount);
  for (int32_t i = 0; i < record->layerCount; ++i) count += WritePsdLayerRecord(record, out, measure);
  return count;
}

int64_t WritePsdLayerRecord(const PsdExportRecord* record, PsdOutput* out, bool measure) {
  // Top and left are 0; bottom and right are the height and width.
  int64_t count = PutPsdInt32(out, measure, 0);
  count += PutPsdInt32(out, measure, 0);
  count += PutPsdInt32(out, measure, record->height);
  count += PutPsdInt32(out, measure, record->width);
  count += WritePsdChannelInfo(record, out, measure);
  count += PutPsdText(out, measure, "8BIM");
  count += PutPsdText(out, measure, PsdBlendKey());
  // Flag 8 for 32-bit layers and 40 for the others.
  const uint8_t flags = record->bytesPerChannel == 4 ? 8 : 40;
  const uint8_t fields[4] = {uint8_t(PsdDefaultOpacity()), 0, flags, 0};  // opacity, clipping, flags, filler
  count += PutPsdBytes(out, measure, fields, 4);
  // The extra data: a zero mask length, 5 blending ranges of 8 bytes each (40 bytes) with their
  // own length, then the name padded to 4.
  return count + PutMeasuredSection(out, measure, [&](bool m) {
           int64_t extra = PutPsdInt32(out, m, 0);  // no layer mask
           extra += PutMeasuredSection(out, m, [&](bool mm) { return WritePsdBlendingRanges(out, mm); });
           return extra + WritePsdCountedName(out, m, PsdDefaultLayerName(), 4);
         });
}

int64_t WritePsdChannelInfo(const PsdExportRecord* record, PsdOutput* out, bool measure) {
  // Four channels, ids -1 to 2, each the same length from ChannelDataLength.
  int64_t count = PutPsdInt16(out, measure, 4);
  for (int32_t id = -1; id <= 2; ++id) {
    count += PutPsdInt16(out, measure, id);
    count += PutPsdLength(out, measure, ChannelDataLength(record));
  }
  return count;
}

int64_t WritePsdLayerChannels(const ImageBuffer* image, const PsdExportRecord* record, PsdOutput* out, bool measure) {
  // The measured length is fixed by the record alone, so the image is not read.
  if (measure) return 4 * ChannelDataLength(record);
  const int64_t before = out->written;
  // Transparency first, then red, green, blue; the layer is not flattened.
  for (int channel : {3, 0, 1, 2}) {
    PutPsdInt16(out, false, 0);  // raw
    const int32_t bytes = record->bytesPerChannel;
    PutPlane(image, record, out, [&](int32_t, int32_t, const int32_t* pixel) -> uint32_t {
      // 8-bit and float samples are written as stored; float channels are already bit patterns.
      return bytes == 2 ? Widen16(pixel[channel]) : uint32_t(pixel[channel]);
    });
  }
  // Catches a mismatch between the samples written and the lengths promised in the channel info.
  if (out->result == 0 && out->written - before != 4 * ChannelDataLength(record))
    FailPsdOutput(out, kPsdLengthMismatch);
  return 4 * ChannelDataLength(record);
}

void WritePsdMergedImage(const ImageBuffer* image, const PsdExportRecord* record, PsdOutput* out) {
  if (record->bytesPerChannel == 4) {
    // A float merged image has one raw compression word, then four planes straight from the image,
    // without flattening.
    PutPsdInt16(out, false, 0);
    for (int plane = 0; plane < 4; ++plane) WritePsdFloatPlane(image, record, out, plane);
    return;
  }
  // Each plane is written by WritePsdCompositePlane: four at 8 bits and five at 16 bits.
  const int planes = record->bytesPerChannel == 2 ? 5 : 4;
  for (int plane = 0; plane < planes; ++plane) WritePsdCompositePlane(image, record, out, plane);
}

void WritePsdCompositePlane(const ImageBuffer* image, const PsdExportRecord* record, PsdOutput* out, int plane) {
  // Only the first plane is preceded by the compression word; the planes that follow come straight
  // after it.
  if (plane == 0) PutPsdInt16(out, false, 0);  // raw
  if (record->bytesPerChannel == 2) {
    if (plane >= 3) {
      // Planes from 3 on are written fully opaque.
      PutPlane(image, record, out, [](int32_t, int32_t, const int32_t*) -> uint32_t { return 0xFFFF; });
      return;
    }
    PutPlane(image, record, out, [&](int32_t x, int32_t y, const int32_t* pixel) -> uint32_t {
      // Blends in 15-bit image scale: with alpha 0 a light square gives Widen16(32640) = 65280,
      // and with alpha 32768 the colour itself.
      const int32_t k = IsDarkSquare(x, y) ? 26112 : 32640;
      const int64_t a = pixel[3];
      return Widen16(int32_t((pixel[plane] * a + k * (32768 - a)) >> 15));
    });
    return;
  }
  PutPlane(image, record, out, [&](int32_t x, int32_t y, const int32_t* pixel) -> uint32_t {
    // With alpha 0 a dark square gives 204 and a light one 255; with alpha 255 the colour itself.
    const int32_t k = IsDarkSquare(x, y) ? 204 : 255;
    const int32_t a = pixel[3];
    return uint32_t((k * (255 - a) + pixel[plane] * a) / 255);
  });
}

void WritePsdFloatPlane(const ImageBuffer* image, const PsdExportRecord* record, PsdOutput* out, int plane) {
  PutPlane(image, record, out, [&](int32_t, int32_t, const int32_t* pixel) { return uint32_t(pixel[plane]); });
}

// ---- Pieces ----

int64_t WritePsdCountedName(PsdOutput* out, bool measure, const char* name, int multiple) {
  // Names over 255 bytes are cut to fit the length byte.
  const int64_t length = std::min<int64_t>(int64_t(std::strlen(name)), 255);
  const uint8_t lengthByte = uint8_t(length);
  int64_t count = PutPsdBytes(out, measure, &lengthByte, 1);
  count += PutPsdBytes(out, measure, name, length);
  // The padding counts the length byte: "layer 1" is 1 + 7 = 8 bytes, so a multiple of 4 needs no
  // zeros.
  return count + PutPsdZeros(out, measure, RoundUp(count, multiple) - count);
}

int64_t WritePsdBlendingRanges(PsdOutput* out, bool measure) {
  // Each 8-byte range is two pairs of 0 and FFFF; five copies fill the 40 bytes.
  static const uint8_t range[8] = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF};
  int64_t count = 0;
  for (int i = 0; i < 5; ++i) count += PutPsdBytes(out, measure, range, sizeof range);
  return count;
}

int64_t WritePsdZeroLengths(PsdOutput* out, bool measure, int count) {
  int64_t total = 0;
  for (int i = 0; i < count; ++i) total += PutPsdInt32(out, measure, 0);
  return total;
}

int64_t WritePsdMtBlock(const PsdExportRecord* record, PsdOutput* out, bool measure) {
  int64_t count = PutPsdText(out, measure, "8BIM");
  // The Mt16 or Mt32 block has zero-length data.
  count += PutPsdText(out, measure, record->bytesPerChannel == 4 ? "Mt32" : "Mt16");
  return count + WritePsdZeroLengths(out, measure, 1);
}

int64_t WritePsdMaskAndPatternBlocks(PsdOutput* out, bool measure) {
  int64_t count = PutPsdText(out, measure, "8BIMLMsk");
  count += PutPsdInt32(out, measure, kUserMaskLength);
  count += PutPsdBytes(out, measure, kUserMask, sizeof kUserMask);
  count += PutPsdText(out, measure, "8BIMPat3");
  return count + WritePsdZeroLengths(out, measure, 1);
}

int64_t WritePsdUrlResource(PsdOutput* out, bool measure) {
  // The data are the string without its terminator, padded to even when its length is odd.
  return PutResource(out, measure, 1035, kMakerWebAddress, int64_t(std::strlen(kMakerWebAddress)), true);
}

int64_t WritePsdIptcResource(PsdOutput* out, bool measure, const IptcBlock* iptc) {
  // The built block carries its own resource head.
  if (!iptc || !iptc->head.data || iptc->head.length <= 0) return 0;
  return PutPsdBytes(out, measure, iptc->head.data, iptc->head.length);
}

int64_t WritePsdExifResource(PsdOutput* out, bool measure, const ExifBlock* exif) {
  if (!exif || !exif->head.data || exif->head.length <= 0) return 0;
  // Unlike the IPTC block, the EXIF data get a resource head here and are padded to even.
  return PutResource(out, measure, 1058, exif->head.data, exif->head.length, true);
}

int64_t WritePsdFloatResources(const PsdExportRecord* record, PsdOutput* out, bool measure) {
  // Only 32-bit documents get these two resources.
  if (record->bytesPerChannel != 4) return 0;
  int64_t count = PutResource(out, measure, 1069, kFloatColorInfo, sizeof kFloatColorInfo, false);
  count += PutResourceHead(out, measure, 1072, record->layerCount);
  // One byte of value 1 per layer; an odd count is padded to even after the data, the stored size
  // staying the layer count.
  for (int32_t i = 0; i < record->layerCount; ++i) count += PutPsdBytes(out, measure, "\x01", 1);
  if (record->layerCount & 1) count += PutPsdZeros(out, measure, 1);
  return count;
}

void RenderPsdLayer(ImageBuffer* image, const PsdExportRecord* record, int32_t layer, PsdOutput* out,
                    PluginGlobals* globals, uint8_t* cancel) {
  // After a failure, nothing more is rendered.
  if (out->result != 0) return;
  // Layer 1 renders frame firstFrame, and each later layer the frame after it.
  RenderWholeImageForExport(globals, image, record->firstFrame + layer - 1, cancel, record->sizeMode);
  ++globals->progressPass;
  // A cancel from the flag or from the host's result becomes an export failure: the host's result
  // is reset to noErr and kExportCancelled stops every later write.
  if (*cancel || *globals->result == userCanceledErr) {
    // The user stopped the export, not the filter run.
    *cancel = 1;
    *globals->result = noErr;
    FailPsdOutput(out, kExportCancelled);
  } else if (*globals->result != noErr) {
    // Any other host error becomes the output's result and ends the file.
    FailPsdOutput(out, *globals->result);
  }
}

const char* PsdDefaultLayerName() { return kLayerName; }
int32_t PsdDefaultOpacity() { return 255; }
const char* PsdBlendKey() { return "norm"; }
