// JPEG data in memory over libjpeg (release-6 interface): our own error
// manager, memory destination and source, quantisation and sampling tables,
// and the marker extras (comment, EXIF, ICC profile chunks, IPTC) written
// right behind the JFIF header.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

#include "sdk/host_interface.h"

struct ImageBuffer;
struct IptcBlock;
struct ExifBlock;

constexpr int kJpegQualitySteps = 11;
constexpr int kJpegStagingSize = 4096;
constexpr int kJpegMinimumSide = 16;
constexpr int kJpegMaxMarkerPayload = 65533;
constexpr int kIccChunkPayload = 65519;
constexpr int kIccMaxChunks = 255;
constexpr int kJpegMessageInputEnded = 35;  // the source ran past its stated size
constexpr int kJpegMessageOutputFull = 36;  // the destination's capacity was reached
constexpr int16_t kJpegImageMissing = 1;

// The 64 quantiser values of a quality step (0..10) in natural (row-major)
// order, all within 1..51.
const unsigned int* LuminanceQuantTable(int step);
const unsigned int* ChrominanceQuantTable(int step);
// Per step, the luminance sampling factors (horizontal, vertical).
extern const int kLuminanceSampling[kJpegQualitySteps][2];
// Quality clamped to 0..99, divided by ten.
int JpegQualityStep(int32_t quality);

// The library's error manager with the point an error exit jumps back to.
struct JpegErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf exitPoint;
};
// No message is ever produced; warnings are ignored.
void InitJpegErrorManager(JpegErrorManager* err);

struct JpegMemoryDestination {
  jpeg_destination_mgr pub;
  uint8_t* buffer;
  uint64_t capacity;
  uint64_t bytesWritten;
  JOCTET* staging;
};

struct JpegMemorySource {
  jpeg_source_mgr pub;
  const uint8_t* data;
  uint64_t size;  // whole 4096-byte chunks are staged from it
  uint64_t offset;
  JOCTET* staging;
  bool startOfFile;
};

void SetupJpegMemoryDestination(j_compress_ptr cinfo, uint8_t* buffer, uint64_t capacity);
void GetJpegBytesWritten(j_compress_ptr cinfo, uint64_t* out);
void SetupJpegMemorySource(j_decompress_ptr dinfo, const uint8_t* data, uint64_t size);

// The extras a compression object writes after its JFIF header.
struct JpegHeaderExtras {
  const uint8_t* iccData;
  uint64_t iccLength;  // 0: no profile
  const IptcBlock* app13Block;
  const ExifBlock* app1Block;
};

// COM with the maker's address, APP1 EXIF, the ICC chunks, APP13 IPTC; run
// right after jpeg_start_compress. A block above 65533 bytes is skipped.
void WriteFileHeaderWithExtras(j_compress_ptr cinfo, const JpegHeaderExtras* extras);
// APP2 "ICC_PROFILE" chunks of at most 65519 bytes; a profile needing more
// than 255 chunks is skipped, since a chunk count is one byte.
void WriteIccProfileMarkers(j_compress_ptr cinfo, const uint8_t* data, uint64_t length);

// Encodes the image's level 0 from (0, 0), the rectangle giving only the
// size (each side at least 16). 0 on success; 1 when the image, its pixels
// or the buffer is missing; -20 when the library gave up (the buffer too
// small among others), with *bytesWritten 0.
int16_t EncodeJpegToMemory(const ImageBuffer* image, const Rect* rect, uint8_t* buffer, uint64_t capacity,
                           int32_t quality, bool useLibraryQuality, uint64_t* bytesWritten, uint64_t iccLength,
                           const uint8_t* iccData, const IptcBlock* iptc, const ExifBlock* exif);
// Decodes into an Rgba8 or Grey8 image that already exists at the JPEG's
// size. 0 when decoded; 1 when the image, its pixels or the data are
// missing; -19 when the data are not a JPEG, are cut short, are larger than
// the rectangle or have other than 1 or 3 components. size: whole 4096-byte
// chunks that cover the stream.
int16_t DecodeJpegFromMemory(ImageBuffer* image, const Rect* rect, const uint8_t* data, uint64_t size);
