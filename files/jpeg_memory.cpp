/*
 * Encodes an image's level 0 into a caller's byte buffer, and decodes a JPEG held in memory into
 * an existing 8-bit image, both over libjpeg. Both paths install the same error manager. Its exit
 * destroys the library object and longjmps back to the setjmp in EncodeJpegToMemory or
 * DecodeJpegFromMemory, which then return a file error code. Output passes through a 4096-byte
 * staging buffer that the destination callbacks copy into the caller's buffer, checked against its
 * capacity. Input is copied from the caller's data in whole 4096-byte chunks. Quality picks one of
 * eleven steps, each with its own quantiser tables and luminance sampling, unless the library's
 * own quality scaling is requested.
 */
#include "files/jpeg_memory.h"

#include <algorithm>
#include <cstring>

#include "files/file_io.h"
#include "files/metadata_blocks.h"
#include "image/image_buffer.h"
#include "image/pixel_accessors.h"

namespace {

// The two steps the program relies on: step 6 (quality 60-69, the 32-bit
// module's thumbnails) and step 8 (quality 80-89, thumbnails and pages).
constexpr unsigned int kLuminanceStep6[64] = {6,  4,  4,  6,  9,  11, 12, 16, 4,  5,  5,  6,  8,  13, 12, 12,
                                              4,  5,  5,  6,  13, 12, 12, 12, 6,  6,  6,  11, 12, 12, 12, 12,
                                              9,  8,  13, 12, 12, 12, 12, 12, 11, 13, 12, 12, 12, 12, 12, 12,
                                              12, 12, 12, 12, 12, 12, 12, 12, 16, 12, 12, 12, 12, 12, 12, 12};
constexpr unsigned int kChrominanceStep6[64] = {7,  7,  10, 24, 20, 20, 17, 17, 7,  12, 16, 14, 14, 12, 12, 12,
                                                10, 16, 14, 14, 12, 12, 12, 12, 24, 14, 14, 12, 12, 12, 12, 12,
                                                20, 14, 12, 12, 12, 12, 12, 12, 20, 12, 12, 12, 12, 12, 12, 12,
                                                17, 12, 12, 12, 12, 12, 12, 12, 17, 12, 12, 12, 12, 12, 12, 12};
constexpr unsigned int kLuminanceStep8[64] = {
    2, 2, 2, 2, 3, 4,  5,  6,  2, 2, 2, 2, 3,  4,  5,  6,  2, 2, 2, 2, 4,  5,  7,  9,  2, 2, 2, 4,  5,  7,  9,  12,
    3, 3, 4, 5, 8, 13, 12, 12, 4, 4, 5, 7, 13, 12, 12, 12, 5, 5, 7, 9, 12, 12, 12, 12, 6, 6, 9, 12, 12, 12, 12, 12};
constexpr unsigned int kChrominanceStep8[64] = {3,  3,  5,  9,  10, 15, 15, 15, 3,  4,  6,  13, 14, 12, 12, 12,
                                                5,  6,  9,  14, 12, 12, 12, 12, 9,  13, 14, 12, 12, 12, 12, 12,
                                                10, 14, 12, 12, 12, 12, 12, 12, 15, 12, 12, 12, 12, 12, 12, 12,
                                                15, 12, 12, 12, 12, 12, 12, 12, 15, 12, 12, 12, 12, 12, 12, 12};

// Eleven 64-entry tables, one per quality step, indexed [step][coefficient]; they sit in a struct
// so that a constexpr function can return the whole set by value.
struct QuantTableSet {
  unsigned int values[kJpegQualitySteps][64];
};

// The remaining steps follow from steps 6 and 8 so that the set falls
// steadily from coarse to fine, every value within 1..51 (8-bit, baseline):
//  - steps 0-5 scale the step-6 values below the high-frequency floor of 12
//    by (d + k(6 - s)) / d, capped at 51; (d, k) is (18, 7) for luminance and
//    (3, 1) for chrominance, which gives DC 20 and 21 at step 0;
//  - step 7 is the rounded mean of steps 6 and 8;
//  - step 9 halves step 8, rounding up;
//  - step 10 maps step 8 onto 1..3 ((v + 2) / 3, at most 3).
constexpr QuantTableSet BuildQuantTables(const unsigned int (&step6)[64], const unsigned int (&step8)[64],
                                         unsigned int d, unsigned int k) {
  QuantTableSet set{};
  for (int i = 0; i < 64; ++i) {
    for (int s = 0; s < 6; ++s) {
      const unsigned int v = step6[i];
      // Worked for the luminance DC value at step 0: v = 6, d = 18, k = 7 gives (6 * (18 + 42) +
      // 9) / 18 = 369 / 18 = 20. At step 5 the factor is 18 + 7, giving (150 + 9) / 18 = 8. The d
      // / 2 term rounds to nearest.
      const unsigned int scaled = (v * (d + k * unsigned(6 - s)) + d / 2) / d;
      // Only a value of exactly 12 is left unscaled; every other value, above or below 12, is
      // scaled and then capped at 51.
      set.values[s][i] = v == 12 ? 12 : std::min(51u, scaled);
    }
    set.values[6][i] = step6[i];
    // E.g. 6 and 2 give (6 + 2 + 1) / 2 = 4.
    set.values[7][i] = (step6[i] + step8[i] + 1) / 2;
    set.values[8][i] = step8[i];
    set.values[9][i] = (step8[i] + 1) / 2;
    // E.g. 2 gives (2 + 2) / 3 = 1, and 13 gives 15 / 3 = 5, which is capped to 3.
    set.values[10][i] = std::min(3u, (step8[i] + 2) / 3);
  }
  return set;
}

// Evaluated at compile time, so the lookups below index fixed tables and build nothing at run
// time.
constexpr QuantTableSet kLuminanceSet = BuildQuantTables(kLuminanceStep6, kLuminanceStep8, 18, 7);
constexpr QuantTableSet kChrominanceSet = BuildQuantTables(kChrominanceStep6, kChrominanceStep8, 3, 1);

// The cast holds because JpegMemoryDestination begins with the library's jpeg_destination_mgr and
// cinfo->dest was set by SetupJpegMemoryDestination; SourceOf relies on the same layout in
// JpegMemorySource.
JpegMemoryDestination* DestinationOf(j_compress_ptr cinfo) {
  return reinterpret_cast<JpegMemoryDestination*>(cinfo->dest);
}

JpegMemorySource* SourceOf(j_decompress_ptr dinfo) { return reinterpret_cast<JpegMemorySource*>(dinfo->src); }

// Records the message code and runs the installed error_exit, which for this file's manager
// unwinds by longjmp.
[[noreturn]] void ExitWithMessage(j_common_ptr info, int code) {
  info->err->msg_code = code;
  (*info->err->error_exit)(info);
  std::abort();  // error_exit never returns
}

// Abandons the whole encode or decode: the object is destroyed here and
// control goes back to the routine that set the exit point, never into the
// library again.
[[noreturn]] void JpegErrorExit(j_common_ptr info) {
  // pub is the first member of JpegErrorManager and info->err points at it, so the cast reaches
  // exitPoint.
  JpegErrorManager* err = reinterpret_cast<JpegErrorManager*>(info->err);
  // Destroying before the jump frees all the library's pools, so the setjmp sites only return and
  // must not destroy again.
  jpeg_destroy(info);
  std::longjmp(err->exitPoint, 1);
}

// Warnings arrive here with level -1; ignoring them also leaves num_warnings at 0, and decoding
// carries on.
void IgnoreJpegMessage(j_common_ptr, int) {}
void OutputNoJpegMessage(j_common_ptr) {}
void FormatNoJpegMessage(j_common_ptr, char* buffer) { buffer[0] = '\0'; }

void ResetJpegErrorCount(j_common_ptr info) {
  info->err->num_warnings = 0;
  info->err->msg_code = 0;
}

void InitMemoryDestination(j_compress_ptr cinfo) {
  JpegMemoryDestination* dest = DestinationOf(cinfo);
  // The staging buffer comes from the image pool, so it is freed when compression finishes or
  // aborts and is allocated again by the next jpeg_start_compress on the same object.
  dest->staging = static_cast<JOCTET*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, kJpegStagingSize));
  dest->pub.next_output_byte = dest->staging;
  dest->pub.free_in_buffer = kJpegStagingSize;
}

// Moves count staged bytes to the caller's buffer; the capacity test comes
// first, so the buffer is never written past its end.
void MoveStagedBytes(j_compress_ptr cinfo, uint64_t count) {
  JpegMemoryDestination* dest = DestinationOf(cinfo);
  // Example: with capacity 10000 and 8192 bytes already moved, a full 4096-byte chunk fails (12288
  // > 10000) even though part of it would fit, so the encode ends instead of leaving a truncated
  // stream.
  if (dest->bytesWritten + count > dest->capacity)
    ExitWithMessage(reinterpret_cast<j_common_ptr>(cinfo), kJpegMessageOutputFull);
  std::memcpy(dest->buffer + dest->bytesWritten, dest->staging, size_t(count));
  dest->bytesWritten += count;
}

// Called by the library when the staging buffer is full; the library expects the whole buffer to
// be emptied whatever free_in_buffer says, hence the full kJpegStagingSize.
boolean EmptyMemoryOutputBuffer(j_compress_ptr cinfo) {
  MoveStagedBytes(cinfo, kJpegStagingSize);
  JpegMemoryDestination* dest = DestinationOf(cinfo);
  dest->pub.next_output_byte = dest->staging;
  dest->pub.free_in_buffer = kJpegStagingSize;
  return TRUE;
}

// Flushes the partly filled tail at jpeg_finish_compress; e.g. free_in_buffer 96 moves 4000 bytes,
// after which bytesWritten is the stream's full length.
void TermMemoryDestination(j_compress_ptr cinfo) {
  MoveStagedBytes(cinfo, kJpegStagingSize - DestinationOf(cinfo)->pub.free_in_buffer);
}

void InitMemorySource(j_decompress_ptr dinfo) { SourceOf(dinfo)->startOfFile = true; }

// Refills with exactly one full chunk. Example: size 10000 serves offsets 0 and 4096, then ends
// the decode at 8192 because only 1808 bytes are left.
boolean FillMemoryInputBuffer(j_decompress_ptr dinfo) {
  JpegMemorySource* src = SourceOf(dinfo);
  // The offset test comes first so the subtraction cannot wrap below zero.
  if (src->offset > src->size || src->size - src->offset < uint64_t(kJpegStagingSize))
    ExitWithMessage(reinterpret_cast<j_common_ptr>(dinfo), kJpegMessageInputEnded);
  std::memcpy(src->staging, src->data + src->offset, kJpegStagingSize);
  src->offset += kJpegStagingSize;
  src->pub.next_input_byte = src->staging;
  src->pub.bytes_in_buffer = kJpegStagingSize;
  src->startOfFile = false;
  return TRUE;
}

// Example: with 100 bytes buffered and count 5000, 4900 remain after the first pass and 804 after
// one refill; a second refill covers them and the pointer advances 804. A refill that fails exits
// through the error manager and never returns here.
void SkipMemoryInput(j_decompress_ptr dinfo, long count) {
  if (count <= 0) return;
  JpegMemorySource* src = SourceOf(dinfo);
  size_t n = size_t(count);
  while (n > src->pub.bytes_in_buffer) {
    n -= src->pub.bytes_in_buffer;
    FillMemoryInputBuffer(dinfo);
  }
  src->pub.next_input_byte += n;
  src->pub.bytes_in_buffer -= n;
}

void TermMemorySource(j_decompress_ptr) {}

// 65533 is the most a marker can carry, since its two-byte length field counts itself; a longer or
// negative length drops the marker quietly and the encode goes on.
void WriteMarkerIfItFits(j_compress_ptr cinfo, int marker, const uint8_t* data, int32_t length) {
  if (!data || length < 0 || length > kJpegMaxMarkerPayload) return;
  jpeg_write_marker(cinfo, marker, data, unsigned(length));
}

// Truncates: 0.5 gives 127 and 1.0 gives 255; negatives and NaN give 0, and values above 1 give
// 255.
uint8_t UnitToSample(float value) {
  if (!(value > 0.0f)) return 0;  // also NaN
  if (value > 1.0f) return 255;
  return uint8_t(value * 255.0f);
}

bool HasPixels(const ImageBuffer* image) { return image && image->tiles && image->tileCount > 0; }

}  // namespace

// Out-of-range steps are clamped, so -3 reads step 0 and 15 reads step 10.
const unsigned int* LuminanceQuantTable(int step) { return kLuminanceSet.values[std::clamp(step, 0, 10)]; }
const unsigned int* ChrominanceQuantTable(int step) { return kChrominanceSet.values[std::clamp(step, 0, 10)]; }

// Steps 0 to 4 pair 2x2 luminance with 1x1 chroma, halving chroma resolution both ways; steps 5 to
// 10 keep chroma at full resolution.
const int kLuminanceSampling[kJpegQualitySteps][2] = {{2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}, {1, 1},
                                                      {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}};

// Example: 85 gives 8, 100 clamps to 99 and gives 9, and -5 gives 0, so the result is within 0..9.
int JpegQualityStep(int32_t quality) { return std::clamp(quality, 0, 99) / 10; }

void InitJpegErrorManager(JpegErrorManager* err) {
  // Zeroing first leaves every field not set below, such as trace_level and the warning count, at
  // zero.
  std::memset(&err->pub, 0, sizeof err->pub);
  err->pub.error_exit = JpegErrorExit;
  err->pub.emit_message = IgnoreJpegMessage;
  // Never called by our exit; harmless should the library reach for them.
  err->pub.output_message = OutputNoJpegMessage;
  err->pub.format_message = FormatNoJpegMessage;
  err->pub.reset_error_mgr = ResetJpegErrorCount;
}

void SetupJpegMemoryDestination(j_compress_ptr cinfo, uint8_t* buffer, uint64_t capacity) {
  // Allocated in the permanent pool only on the first setup of an object, so a later setup reuses
  // it; it lives until the object is destroyed.
  if (!cinfo->dest) {
    cinfo->dest = static_cast<jpeg_destination_mgr*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegMemoryDestination)));
  }
  JpegMemoryDestination* dest = DestinationOf(cinfo);
  dest->pub.init_destination = InitMemoryDestination;
  dest->pub.empty_output_buffer = EmptyMemoryOutputBuffer;
  dest->pub.term_destination = TermMemoryDestination;
  dest->pub.next_output_byte = nullptr;
  dest->pub.free_in_buffer = 0;
  dest->buffer = buffer;
  dest->capacity = capacity;
  dest->bytesWritten = 0;
  dest->staging = nullptr;
}

// Meaningful after jpeg_finish_compress, once term_destination has flushed the last partial chunk;
// an object without a destination reports 0.
void GetJpegBytesWritten(j_compress_ptr cinfo, uint64_t* out) {
  if (out) *out = cinfo->dest ? DestinationOf(cinfo)->bytesWritten : 0;
}

void SetupJpegMemorySource(j_decompress_ptr dinfo, const uint8_t* data, uint64_t size) {
  // The struct and its staging buffer are allocated together, only on the first setup, so repeated
  // setups keep one staging buffer for the object's life.
  if (!dinfo->src) {
    dinfo->src = static_cast<jpeg_source_mgr*>(
        (*dinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(dinfo), JPOOL_PERMANENT, sizeof(JpegMemorySource)));
    SourceOf(dinfo)->staging = static_cast<JOCTET*>(
        (*dinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(dinfo), JPOOL_PERMANENT, kJpegStagingSize));
  }
  JpegMemorySource* src = SourceOf(dinfo);
  src->pub.init_source = InitMemorySource;
  src->pub.fill_input_buffer = FillMemoryInputBuffer;
  src->pub.skip_input_data = SkipMemoryInput;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = TermMemorySource;
  src->pub.next_input_byte = nullptr;
  src->pub.bytes_in_buffer = 0;
  src->data = data;
  src->size = size;
  // offset counts the bytes already staged; nothing is staged until the decoder first asks for
  // input, because bytes_in_buffer starts at 0.
  src->offset = 0;
  src->startOfFile = false;
}

void WriteIccProfileMarkers(j_compress_ptr cinfo, const uint8_t* data, uint64_t length) {
  if (!data || length == 0) return;
  // Example: a 100000-byte profile needs (100000 + 65518) / 65519 = 2 chunks, of 65519 and 34481
  // bytes.
  const uint64_t chunks = (length + kIccChunkPayload - 1) / kIccChunkPayload;
  if (chunks > uint64_t(kIccMaxChunks)) return;
  // Twelve chars, so the loop below also writes the terminating NUL as part of the signature.
  static const char kIccSignature[12] = "ICC_PROFILE";
  uint64_t done = 0;
  for (uint64_t k = 1; done < length; ++k) {
    const unsigned n = unsigned(std::min<uint64_t>(length - done, kIccChunkPayload));
    // Length n + 14 is the 12-byte signature plus a one-byte sequence number (from 1) and a
    // one-byte chunk count; 65519 + 14 = 65533 keeps each chunk within a marker's limit.
    jpeg_write_m_header(cinfo, JPEG_APP0 + 2, n + 14);
    for (char c : kIccSignature) jpeg_write_m_byte(cinfo, c);
    jpeg_write_m_byte(cinfo, int(k));
    jpeg_write_m_byte(cinfo, int(chunks));
    for (unsigned i = 0; i < n; ++i) jpeg_write_m_byte(cinfo, data[done + i]);
    done += n;
  }
}

void WriteFileHeaderWithExtras(j_compress_ptr cinfo, const JpegHeaderExtras* extras) {
  // The library accepts these markers only after jpeg_start_compress and before the first
  // scanline.
  WriteMarkerIfItFits(cinfo, JPEG_COM, reinterpret_cast<const uint8_t*>(kMakerWebAddress),
                      int32_t(sizeof kMakerWebAddress));
  if (!extras) return;
  // Only a block's head bytes are written; a block that was never built has null data and is
  // skipped by WriteMarkerIfItFits.
  if (extras->app1Block) {
    WriteMarkerIfItFits(cinfo, JPEG_APP0 + 1, extras->app1Block->head.data, extras->app1Block->head.length);
  }
  if (extras->iccData && extras->iccLength != 0) WriteIccProfileMarkers(cinfo, extras->iccData, extras->iccLength);
  if (extras->app13Block) {
    WriteMarkerIfItFits(cinfo, JPEG_APP0 + 13, extras->app13Block->head.data, extras->app13Block->head.length);
  }
}

namespace {

// Reads level 0 with its coordinates clamped, so an image smaller than the
// encoded size repeats its last row and column.
void FetchRowSamples(const ImageBuffer* image, int32_t y, int32_t width, JSAMPLE* row) {
  // Example: a 10-pixel-wide image encoded 16 wide reads column 9 for x = 10..15; rows past the
  // last are served the same way.
  const int32_t maxX = image->levelWidth[0] - 1;
  const int32_t clampedY = std::min(y, image->levelHeight[0] - 1);
  for (int32_t x = 0; x < width; ++x) {
    // Zeroed so that any channel FetchPixelFloat leaves unset converts to 0; alpha is read but not
    // stored, since the encoder takes only RGB.
    UnitRgba unit{0.0f, 0.0f, 0.0f, 0.0f};
    FetchPixelFloat(std::min(x, maxX), clampedY, image, 0, &unit);
    row[3 * x] = UnitToSample(unit.r);
    row[3 * x + 1] = UnitToSample(unit.g);
    row[3 * x + 2] = UnitToSample(unit.b);
  }
}

// Writes at (x, y) from the image's origin; only 4-channel and 1-channel images receive pixels,
// and any other channel count leaves the image untouched.
void StoreDecodedRow(ImageBuffer* image, int32_t y, const JSAMPLE* row, int32_t width, int components) {
  const bool rgba = image->channelCount == 4;
  const bool grey = image->channelCount == 1;
  for (int32_t x = 0; x < width; ++x) {
    if (components == 3) {
      const int32_t r = row[3 * x], g = row[3 * x + 1], b = row[3 * x + 2];
      if (rgba) SetPixelRgba8(x, y, image, 0, r, g, b, 255);
      // Integer luma with weights 77, 150 and 28 over 256; e.g. pure red 255 gives 19635 >> 8 =
      // 76.
      if (grey) SetPixelGrey8(x, y, image, 0, (77 * r + 150 * g + 28 * b) >> 8);
    } else if (components == 1) {
      const int32_t v = row[x];
      if (rgba) SetPixelRgba8(x, y, image, 0, v, v, v, 255);
      if (grey) SetPixelGrey8(x, y, image, 0, v);
    }
  }
}

// A stream is taken only when it fits the rectangle it is decoded into and
// has the one or three components a row is converted from.
bool FitsDecodeRect(JDIMENSION width, JDIMENSION height, int components, const Rect* rect) {
  // Computed in 64 bits so the subtraction cannot overflow; a rectangle whose right lies below its
  // left gives a negative limit, and then nothing fits.
  const int64_t limitWidth = int64_t(rect->right) - rect->left;
  const int64_t limitHeight = int64_t(rect->bottom) - rect->top;
  return width > 0 && height > 0 && int64_t(width) <= limitWidth && int64_t(height) <= limitHeight &&
         (components == 1 || components == 3);
}

}  // namespace

namespace {
// The compression proper, in a frame of its own below the error manager's
// setjmp, so that nothing the jump skips over lives in the frame it returns to.
void CompressImage(jpeg_compress_struct* cinfo, const ImageBuffer* image, int32_t width, int32_t height,
                   int32_t quality, bool useLibraryQuality, const JpegHeaderExtras* extras) {
  const int step = JpegQualityStep(quality);
  cinfo->image_width = JDIMENSION(width);
  cinfo->image_height = JDIMENSION(height);
  cinfo->input_components = 3;
  cinfo->in_color_space = JCS_RGB;
  cinfo->data_precision = 8;
  // libjpeg needs in_color_space set before jpeg_set_defaults, which derives the YCbCr component
  // layout and the standard tables from it.
  jpeg_set_defaults(cinfo);
  if (useLibraryQuality) {
    // FALSE lets the library's scaled tables go past baseline's 8-bit limit at very low quality.
    jpeg_set_quality(cinfo, quality, FALSE);
  } else {
    // Optimised Huffman tables cost an extra pass over the data but shrink the output.
    cinfo->optimize_coding = TRUE;
    // Every component slot is set, though RGB input uses only three; component 0 is luminance, and
    // the other slots, the chroma among them, stay at 1x1.
    for (int c = 0; c < MAX_COMPONENTS; ++c) {
      cinfo->comp_info[c].h_samp_factor = c == 0 ? kLuminanceSampling[step][0] : 1;
      cinfo->comp_info[c].v_samp_factor = c == 0 ? kLuminanceSampling[step][1] : 1;
    }
    // Scale 100 keeps the values as given; under jpeg_set_defaults' assignment, slot 0 serves
    // luminance and slot 1 both chroma components.
    jpeg_add_quant_table(cinfo, 0, LuminanceQuantTable(step), 100, FALSE);
    jpeg_add_quant_table(cinfo, 1, ChrominanceQuantTable(step), 100, FALSE);
  }
  // TRUE writes complete tables, including the ones just added.
  jpeg_start_compress(cinfo, TRUE);
  // The frame header follows at the first scanline, so the extras land
  // between the JFIF header and the tables.
  WriteFileHeaderWithExtras(cinfo, extras);
  JSAMPARRAY row =
      (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, JDIMENSION(width) * 3, 1);
  for (int32_t y = 0; y < height; ++y) {
    FetchRowSamples(image, y, width, row[0]);
    jpeg_write_scanlines(cinfo, row, 1);
  }
  jpeg_finish_compress(cinfo);
}
}  // namespace

int16_t EncodeJpegToMemory(const ImageBuffer* image, const Rect* rect, uint8_t* buffer, uint64_t capacity,
                           int32_t quality, bool useLibraryQuality, uint64_t* bytesWritten, uint64_t iccLength,
                           const uint8_t* iccData, const IptcBlock* iptc, const ExifBlock* exif) {
  // Cleared first so that every failure, the jump back included, leaves 0 in *bytesWritten.
  if (bytesWritten) *bytesWritten = 0;
  if (!HasPixels(image) || !rect || !buffer) return kJpegImageMissing;
  // A null profile pointer also forces the length to 0, so a stray length never reaches the ICC
  // writer.
  const JpegHeaderExtras extras{iccData, iccData ? iccLength : 0, iptc, exif};

  JpegErrorManager err;
  InitJpegErrorManager(&err);
  jpeg_compress_struct cinfo;
  cinfo.err = &err.pub;
  // setjmp returns nonzero only when JpegErrorExit jumps back; nothing changed after this point is
  // read on that path, which is why the work sits in CompressImage.
  if (setjmp(err.exitPoint)) return kFileWriteError;  // the object is already destroyed

  jpeg_create_compress(&cinfo);
  SetupJpegMemoryDestination(&cinfo, buffer, capacity);
  // Example: a 10 x 40 rectangle encodes as 16 x 40, with the extra columns filled by
  // FetchRowSamples' clamping.
  CompressImage(&cinfo, image, std::max<int32_t>(kJpegMinimumSide, rect->right - rect->left),
                std::max<int32_t>(kJpegMinimumSide, rect->bottom - rect->top), quality, useLibraryQuality, &extras);
  uint64_t written = 0;
  // Read before the destroy, which frees the destination struct along with the permanent pool.
  GetJpegBytesWritten(&cinfo, &written);
  jpeg_destroy_compress(&cinfo);
  if (bytesWritten) *bytesWritten = written;
  return 0;
}

int16_t DecodeJpegFromMemory(ImageBuffer* image, const Rect* rect, const uint8_t* data, uint64_t size) {
  if (!HasPixels(image) || !rect || !data) return kJpegImageMissing;
  JpegErrorManager err;
  InitJpegErrorManager(&err);
  jpeg_decompress_struct dinfo;
  dinfo.err = &err.pub;
  // The error path skips the destroys below, because JpegErrorExit has already destroyed the
  // object.
  if (setjmp(err.exitPoint)) return kFileReadError;  // rows already stored stay

  jpeg_create_decompress(&dinfo);
  SetupJpegMemorySource(&dinfo, data, size);
  // TRUE makes a stream that holds only tables an error, rather than a return without an image.
  jpeg_read_header(&dinfo, TRUE);
  // Refused before the decoder sizes anything from the stream's header.
  if (!FitsDecodeRect(dinfo.image_width, dinfo.image_height, dinfo.num_components, rect)) {
    jpeg_destroy_decompress(&dinfo);
    return kFileReadError;
  }
  jpeg_start_decompress(&dinfo);
  // Checked again because output size and components are fixed only by jpeg_start_decompress and
  // can differ from the header's.
  if (!FitsDecodeRect(dinfo.output_width, dinfo.output_height, dinfo.output_components, rect)) {
    jpeg_destroy_decompress(&dinfo);
    return kFileReadError;
  }
  // The row holds what the decoder delivers, whatever the image's size.
  JSAMPARRAY row = (*dinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&dinfo), JPOOL_IMAGE,
                                              dinfo.output_width * JDIMENSION(dinfo.output_components), 1);
  while (dinfo.output_scanline < dinfo.output_height) {
    // Taken before jpeg_read_scanlines, which moves output_scanline past this row.
    const int32_t y = int32_t(dinfo.output_scanline);
    jpeg_read_scanlines(&dinfo, row, 1);
    StoreDecodedRow(image, y, row[0], int32_t(dinfo.output_width), dinfo.output_components);
  }
  // Finishing reads on to the end marker; running out of chunks there still gives kFileReadError
  // after every row has been stored.
  jpeg_finish_decompress(&dinfo);
  jpeg_destroy_decompress(&dinfo);
  return 0;
}
