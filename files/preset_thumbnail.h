// The preset thumbnail: the small picture of the effect that every settings
// file carries. It is captured from the host's output, cleared to a grey
// ramp, copied to and from other images, turned into rows for painting, and
// written to and read from the settings files' picture block as JPEG.
//
// The 64-bit module keeps it as the 128 x 128 Rgba8 `thumbnail` of the
// globals. The 32-bit module keeps an 88 x 88 RGB array instead and copies
// it to and from images pixel by pixel without resampling.
#pragma once

#include <cstdint>
#include <vector>

#include "files/file_io.h"
#include "files/host_profile.h"
#include "files/paths.h"
#include "sdk/host_interface.h"

struct PluginGlobals;
struct ImageBuffer;
struct IptcBlock;
struct ExifBlock;

constexpr int32_t kSmallThumbnailSide = 88;
constexpr int32_t kSmallThumbnailQuality = 60;

// The 32-bit module's thumbnail: rows from the top, three bytes a pixel.
struct SmallThumbnail {
  uint8_t rgb[kSmallThumbnailSide * kSmallThumbnailSide * 3];
};
SmallThumbnail* GetSmallThumbnail();

void ClearThumbnail(PluginGlobals* globals);
// From the centred square of what was last rendered into the host's output
// buffer; nothing without a thumbnail or without advanceState.
void CaptureThumbnail(PluginGlobals* globals);
// The capture's last step: builds the captured square's mip levels (state 2;
// in the 32-bit module propagated from its whole level 0 to the last level,
// the same pixels with state 3) and resamples it into the thumbnail.
void StoreCapturedSquare(PluginGlobals* globals, ImageBuffer* square);
// CaptureThumbnail while the dialog shows a preview the host delivered (the
// preview-possible flag). Without one, as after a failed tile request, the
// host's output buffer need not match its rectangle: nothing is read.
void CaptureDialogThumbnail(PluginGlobals* globals);
void CopyThumbnailTo(PluginGlobals* globals, ImageBuffer* destination);
// A source without pixels leaves the thumbnail as it is.
void CopyThumbnailFrom(PluginGlobals* globals, const ImageBuffer* source);
void CopyHostOutputToImage(PluginGlobals* globals, const Rect* rect, ImageBuffer* destination);
// Scales the size so that its larger side equals maximum, each side at
// least 1; nothing changes for a maximum or a size of 0 or less.
void FitSizeWithin(int32_t* width, int32_t* height, int32_t maximum);

// The thumbnail as rows of RGB bytes for a window's rect, and the area they
// cover (the 32-bit module's array keeps its own size, from rect's corner);
// false when no picture size is recorded (thumbnailWidth or Height 0).
bool GetThumbnailRgbRows(PluginGlobals* globals, const Rect* rect, Rect* area, std::vector<uint8_t>* rgbRows);

// The settings files' picture block. Writes the thumbnail resampled to
// width x height as a JPEG block (kind 0 when there is no picture to
// write), with the profile (or none) and the blocks given; the code of the
// writes. Without the header it writes a JPEG file, and no picture to write
// gives -108.
int16_t WriteThumbnailJpegBlock(PluginGlobals* globals, FileHandle file, bool header, int32_t width, int32_t height,
                                int32_t quality, const HostProfile* profile, IptcBlock* iptc, ExifBlock* exif);
// Decodes a block's JPEG bytes (at most 49152) of the stored width x height
// into the thumbnail. False, with the thumbnail unchanged, when the data do
// not decode into that size.
bool DecodeThumbnailBlock(PluginGlobals* globals, const uint8_t* data, int32_t count, int32_t width, int32_t height);

// Smaller facilities.
// An old writer's raw preview: side x side RGB rows into the preset
// thumbnail; false (the thumbnail untouched) without one to fill.
bool DecodeRawPreview(PluginGlobals* globals, const uint8_t* rgb, int32_t side);
void ThumbnailFromImage(PluginGlobals* globals, const ImageBuffer* image);
void ThumbnailFromMipLevel(PluginGlobals* globals, const ImageBuffer* image, int32_t level);
// Halves rect until it fits inside limit, at most maxCount (never above
// 100) times; the number of halvings.
int32_t CountHalvingsToFit(Rect* rect, const Rect* limit, int32_t maxCount);
// (0, 0, 128, 128) limited to the host's output size and centred on it.
void GetThumbnailRect(PluginGlobals* globals, Rect* rect);
void CopyImageRectAtLevel(const ImageBuffer* source, ImageBuffer* destination, const Rect* rect, int32_t level);
// The first i in 0..n whose selection value at (i, i) is nonzero, else -1.
int32_t FindFirstMaskedDiagonal(PluginGlobals* globals, int32_t n);
bool IsPresetFileName(const char* name);
