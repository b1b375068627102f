// The layered PSD export: the effect rendered over the whole image into the
// offscreen image while a Photoshop document with one layer "layer 1" and a
// flattened composite is written, in 8-bit, 16-bit or 32-bit float channels
// to match the host image. All numbers in the file are big-endian.
//
// Every section whose length stands in front of it is written twice: once
// measuring (nothing written, the byte count returned), then for real; the
// bytes written must match the measured length or the export fails. The file
// is written beside its target and replaces it only when complete.
#pragma once
#include <cstdint>

#include "files/host_profile.h"
#include "files/paths.h"
#include "platform/files.h"

struct PluginGlobals;
struct ImageBuffer;
struct IptcBlock;
struct ExifBlock;

struct PsdExportRecord {
  int32_t channels;         // 4
  int32_t layerCount;       // 1
  int32_t width, height;    // the export size in pixels
  int32_t firstFrame;       // 1; a layer renders frame firstFrame + index - 1
  int32_t sizeMode;         // the ParameterBlock's export size mode (3 image size, 6 custom)
  int32_t reserved;         // -1
  int32_t bytesPerChannel;  // 1, 2 or 4
  uint8_t separateFiles;    // always 0: layers and composite share the file
  int32_t currentLayer;     // -1
};

constexpr int16_t kPsdImageNotCreated = -99;
constexpr int16_t kExportCancelled = 199;
// The export does not fit the format's 32-bit lengths or its 30000-pixel sides.
constexpr int16_t kPsdTooLarge = -20;
// A section whose bytes did not match its measured length.
constexpr int16_t kPsdLengthMismatch = -20;
constexpr int32_t kPsdMaxSide = 30000;

// Where the section writers put their bytes: the file behind a write buffer.
// Counts what it accepted and keeps the first failure; after a failure it
// drops further bytes.
constexpr int kPsdOutputBufferSize = 1 << 16;
struct PsdOutput {
  FileHandle file;
  int64_t written;
  int16_t result;
  int32_t held;
  uint8_t buffer[kPsdOutputBufferSize];
};

void BeginPsdOutput(PsdOutput* out, FileHandle file);
void FailPsdOutput(PsdOutput* out, int16_t result);  // keeps the first failure
void FlushPsdOutput(PsdOutput* out);
// Each returns the byte count, measuring or not.
int64_t PutPsdBytes(PsdOutput* out, bool measure, const void* data, int64_t count);
int64_t PutPsdZeros(PsdOutput* out, bool measure, int64_t count);
int64_t PutPsdInt16(PsdOutput* out, bool measure, int32_t value);
int64_t PutPsdInt32(PsdOutput* out, bool measure, int32_t value);
// A stored length: a value beyond int32 fails the output as too large.
int64_t PutPsdLength(PsdOutput* out, bool measure, int64_t value);

void InitPsdExportRecord(PluginGlobals* globals, PsdExportRecord* record);
// 0, or kPsdTooLarge when a side is outside 1..30000, the depth unknown or a
// stored length would exceed int32.
int16_t CheckPsdExportSize(const PsdExportRecord* record);
void SetRenderPassTotal(PluginGlobals* globals, int32_t total);

// Progress job 2: saves and restores the render state around WritePsdFile.
int16_t ExportPsd(PluginGlobals* globals, const PathRecord* path, uint8_t* cancel);
// 0; kPsdTooLarge before anything is made; -99 when the offscreen image
// cannot be created (no file is made); 99 when the file cannot be made;
// 199 when cancelled; a write's code. On any failure the file at path is
// left as it was.
int16_t WritePsdFile(PluginGlobals* globals, const PathRecord* path, uint8_t* cancel, const PsdExportRecord* record);

// The sections, in file order.
int64_t WritePsdHeader(const PsdExportRecord* record, PsdOutput* out, bool measure);
int64_t WritePsdColorModeData(const ImageBuffer* image, const PsdExportRecord* record, PsdOutput* out, bool measure);
int64_t WritePsdImageResources(const ImageBuffer* image, const PsdExportRecord* record, PsdOutput* out, bool measure,
                               const IptcBlock* iptc, const ExifBlock* exif, const HostProfile* profile);
// Renders each layer into image while writing it (not when measuring).
int64_t WritePsdLayerAndMask(ImageBuffer* image, const PsdExportRecord* record, PsdOutput* out, bool measure,
                             PluginGlobals* globals, uint8_t* cancel);
int64_t WritePsdLayerBlock16(ImageBuffer* image, const PsdExportRecord* record, PsdOutput* out, bool measure,
                             PluginGlobals* globals, uint8_t* cancel);
int64_t WritePsdLayerBlock32(ImageBuffer* image, const PsdExportRecord* record, PsdOutput* out, bool measure,
                             PluginGlobals* globals, uint8_t* cancel);
int64_t WritePsdLayerInfo(ImageBuffer* image, const PsdExportRecord* record, PsdOutput* out, bool measure,
                          PluginGlobals* globals, uint8_t* cancel);
int64_t WritePsdLayerRecord(const PsdExportRecord* record, PsdOutput* out, bool measure);
int64_t WritePsdLayerChannels(const ImageBuffer* image, const PsdExportRecord* record, PsdOutput* out, bool measure);
// The composite: the compression word and every plane, never measured.
void WritePsdMergedImage(const ImageBuffer* image, const PsdExportRecord* record, PsdOutput* out);
// plane 0..2 red, green, blue; 3 the fourth plane; 4 the 16-bit fifth plane.
void WritePsdCompositePlane(const ImageBuffer* image, const PsdExportRecord* record, PsdOutput* out, int plane);
void WritePsdFloatPlane(const ImageBuffer* image, const PsdExportRecord* record, PsdOutput* out, int plane);

// The single pieces under the sections, each with its measuring mode.
int64_t WritePsdCountedName(PsdOutput* out, bool measure, const char* name, int multiple);
int64_t WritePsdBlendingRanges(PsdOutput* out, bool measure);
int64_t WritePsdChannelInfo(const PsdExportRecord* record, PsdOutput* out, bool measure);
int64_t WritePsdZeroLengths(PsdOutput* out, bool measure, int count);
int64_t WritePsdMtBlock(const PsdExportRecord* record, PsdOutput* out, bool measure);
int64_t WritePsdMaskAndPatternBlocks(PsdOutput* out, bool measure);
int64_t WritePsdUrlResource(PsdOutput* out, bool measure);
int64_t WritePsdIptcResource(PsdOutput* out, bool measure, const IptcBlock* iptc);
int64_t WritePsdExifResource(PsdOutput* out, bool measure, const ExifBlock* exif);
int64_t WritePsdFloatResources(const PsdExportRecord* record, PsdOutput* out, bool measure);
int64_t WritePsdLayerRecords(const PsdExportRecord* record, PsdOutput* out, bool measure);
// Renders the layer into image and counts the pass; a cancel or a failed
// render fails the output.
void RenderPsdLayer(ImageBuffer* image, const PsdExportRecord* record, int32_t layer, PsdOutput* out,
                    PluginGlobals* globals, uint8_t* cancel);
const char* PsdDefaultLayerName();
int32_t PsdDefaultOpacity();
const char* PsdBlendKey();
