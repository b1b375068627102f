// JPEG data to and from files: the picture block of the settings files and
// the HTML pages, the image writer with the maker's metadata, the export job,
// and the small loaders and header scanner.
#pragma once

#include <cstdint>

#include "files/file_io.h"
#include "files/paths.h"

struct ImageBuffer;
struct IptcBlock;
struct ExifBlock;
struct PluginGlobals;

constexpr int32_t kThumbnailBlockNone = 0;
constexpr int32_t kThumbnailBlockJpeg = 1;
constexpr int32_t kImageJpegQuality = 80;
constexpr int32_t kSavedJpegQuality = 90;
constexpr int16_t kJpegImageNotCreated = -99;
constexpr int16_t kJpegNoPixels = 2;
constexpr int16_t kJpegImageUnbound = 3;

// Encodes the image and writes it, behind the block head (kind 1, width,
// height, byte count) when header is set. Builds the given IPTC and EXIF
// blocks with their headers first. 1 no image, 2 no pixels, 3 an image not
// bound to the globals; otherwise the write's code. When no buffer can be
// had or the encode fails, a header write gives kind 0 (no picture). Without
// the header no buffer gives -108 and a failed encode -20, and nothing is
// written.
int16_t WriteJpegBlock(const ImageBuffer* image, FileHandle file, bool header, int32_t quality, const uint8_t* iccData,
                       uint64_t iccLength, IptcBlock* iptc, ExifBlock* exif);
// Quality 80 with the EXIF block, an IPTC block without keywords and the
// host's ICC profile; closeFile cuts the file at the current position and
// closes it. mode is not used.
int16_t WriteImageAsJpeg(const ImageBuffer* image, FileHandle file, int mode, bool closeFile);
// Quality 90, no metadata; the file at path is replaced only by a whole one.
int16_t SaveImageAsJpeg(const PathRecord* path, const ImageBuffer* image);
// Renders the whole image offscreen and writes it as a JPEG file at path.
// The file-open code, or -99 when the image cannot be created.
int16_t ExportJpeg(PluginGlobals* globals, const PathRecord* path, uint8_t* cancel);
// Creates image as Rgba8 at the file's size and decodes the file into it.
// 4 when the file states no size, -19 when it states a frame larger than
// its bytes can hold (before anything is allocated), -108 when the image or
// the buffer cannot be had, else the decode's result. A failed load frees
// the image.
int16_t LoadJpegFile(const PathRecord* path, ImageBuffer* image, int32_t ignored, PluginGlobals* globals);

// Scanner codes.
constexpr int16_t kJpegScanEnded = 1;
constexpr int16_t kJpegScanLengthCut = 2;     // no first length byte
constexpr int16_t kJpegScanLengthCutLow = 3;  // no second length byte
constexpr int16_t kJpegScanShortSegment = 5;  // a length below 2
constexpr int16_t kJpegScanBadFrame = 8;      // a frame length that does not fit its components
constexpr int16_t kJpegScanNoSoi = 9;

int16_t ReadJpegFileSize(const PathRecord* path, int32_t* width, int32_t* height, int32_t* components);
// Reads markers up to the first scan, taking the frame's size and components.
int16_t ScanJpegHeader(BufferedFile* file, int32_t* width, int32_t* height, int32_t* components);
// Replaces the low byte of each of n words with the matching byte.
void SetLowBytes(const uint8_t* bytes, uint32_t* words, int32_t n);
