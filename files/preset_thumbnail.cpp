/*
 * Keeps the picture saved with presets. It captures the host's output, writes it as a JPEG block
 * into a settings file, and decodes that block or an older raw RGB preview back. The full module
 * stores the picture in the globals' thumbnail ImageBuffer; the 32-bit variant stores a static RGB
 * array instead, so the copy, encode and decode paths check ThumbnailExists and branch on the
 * variant. Working pictures are TempImage objects that use the globals' kernel tables and are
 * freed on every return.
 */
#include "files/preset_thumbnail.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "effect/pixel_compositor.h"
#include "files/jpeg_files.h"
#include "files/jpeg_memory.h"
#include "files/preset_file.h"
#include "image/image_operations.h"
#include "image/image_sampling.h"
#include "image/level_fills.h"
#include "image/mip_levels.h"
#include "image/pixel_accessors.h"
#include "records/plugin_records.h"
#include "records/run_area.h"
#include "sdk/host_kit.h"
#include "sdk/module_variant.h"
#include "sdk/rect16.h"

namespace {

constexpr float kThumbnailBias = 0.2f;
constexpr float kCaptureBias = 0.5f;  // the image copy's
constexpr float kIntermediateBias = 0.5f;
constexpr int32_t kMaxMipHalvings = 3;
constexpr int32_t kHalvingLimit = 100;

// The 32-bit variant's only picture store. There is one per module, shared by every globals, and
// it is laid out row-major at three bytes a pixel.
SmallThumbnail gSmallThumbnail;

bool IsSmallVariant() { return GetModuleVariant() == ModuleVariant32; }

bool HasPixels(const ImageBuffer* image) { return image && image->tiles && image->tileCount > 0; }

// In the 32-bit variant the static array always exists, even with null globals; otherwise the
// thumbnail must have tiles.
bool ThumbnailExists(const PluginGlobals* globals) {
  return IsSmallVariant() || (globals && HasPixels(&globals->thumbnail));
}

// Prefers the work block's tables, which CaptureThumbnail rebuilds first; without a work block it
// uses the thumbnail's own tables.
ResampleKernelTables* KernelTablesOf(PluginGlobals* globals) {
  return globals && globals->workBlock ? &globals->workBlock->kernelTables : globals->thumbnail.kernelTables;
}

// A working picture bound to the globals, freed with it.
struct TempImage {
  ImageBuffer buffer;
  explicit TempImage(PluginGlobals* globals) : buffer() {
    AttachImageBuffer(&buffer, globals, KernelTablesOf(globals));
  }
  // Copying is deleted, so no two objects ever free the same buffer.
  ~TempImage() { FreeImageBuffer(&buffer); }
  TempImage(const TempImage&) = delete;
  TempImage& operator=(const TempImage&) = delete;
  bool Create(int32_t width, int32_t height) {
    return CreateImageBufferNoBorder(&buffer, width, height, Rgba8, WrapModeClamp);
  }
};

// There is no bounds check here: callers keep x and y below kSmallThumbnailSide. Pixel (1, 2)
// starts at byte (2 x side + 1) x 3.
uint8_t* SmallPixel(int32_t x, int32_t y) { return &gSmallThumbnail.rgb[(y * kSmallThumbnailSide + x) * 3]; }

int32_t UnitToByte(float value) {
  if (!(value > 0.0f)) return 0;
  return value >= 1.0f ? 255 : int32_t(value * 255.0f);
}

void LevelZeroRect(const ImageBuffer* image, Rect* rect) {
  SetRect16(rect, 0, 0, image->levelWidth[0], image->levelHeight[0]);
}

// A 16-bit host sample (0..32768) as a byte.
int32_t Sample16ToByte(int32_t v) { return v + 1 >= 32768 ? 255 : (v + 1) / 128; }

// The plane offset scales by the sample size. Samples are read through memcpy, so the host buffer
// needs no alignment. For 16 bits, 32767 gives 255 and 16383 gives 16384 / 128 = 128; an unknown
// path gives 0.
int32_t ReadHostSample(const uint8_t* pixel, int plane, PixelPath path) {
  switch (path) {
    case PixelPath::Eight:
      return pixel[plane];
    case PixelPath::Sixteen: {
      uint16_t v;
      std::memcpy(&v, pixel + 2 * plane, 2);
      return Sample16ToByte(v);
    }
    case PixelPath::Float: {
      float v;
      std::memcpy(&v, pixel + 4 * plane, 4);
      return ConvertFloatToByteSqrt(v);
    }
    default:
      return 0;
  }
}

int32_t SampleBytes(PixelPath path) { return path == PixelPath::Sixteen ? 2 : (path == PixelPath::Float ? 4 : 1); }

}  // namespace

// The 32-bit module has no image copy: it brings the levels up from the
// whole of level 0 as a dirty rectangle, then resamples the square, whatever
// its size, to 88 x 88 for its array.
void StoreCapturedSquare(PluginGlobals* globals, ImageBuffer* square) {
  // The full module rebuilds the square's levels and copies the square into the globals'
  // thumbnail.
  if (!IsSmallVariant()) {
    RebuildAllMipLevels(square);
    CopyImageBuffer(square, &globals->thumbnail);
    return;
  }
  Rect whole, to;
  LevelZeroRect(square, &whole);
  PropagateDirtyRect(square, whole, 0, square->lastLevel);
  TempImage small(globals);
  // If the small picture cannot be made, the array keeps its earlier pixels.
  if (!small.Create(kSmallThumbnailSide, kSmallThumbnailSide)) return;
  LevelZeroRect(&small.buffer, &to);
  ResampleImageRect(square, &small.buffer, whole, to, kCaptureBias);
  CopyThumbnailFrom(globals, &small.buffer);
}

SmallThumbnail* GetSmallThumbnail() { return &gSmallThumbnail; }

void ClearThumbnail(PluginGlobals* globals) {
  if (IsSmallVariant()) {
    // Each row is a single grey: 255 at the top, one less per row, the same ramp the full module
    // draws below.
    for (int32_t y = 0; y < kSmallThumbnailSide; ++y)
      std::memset(SmallPixel(0, y), 255 - y, size_t(kSmallThumbnailSide) * 3);
    return;
  }
  if (!ThumbnailExists(globals)) return;
  ImageBuffer* thumbnail = &globals->thumbnail;
  for (int32_t y = 0; y < thumbnail->levelHeight[0]; ++y)
    for (int32_t x = 0; x < thumbnail->levelWidth[0]; ++x)
      SetPixelRgba8(x, y, thumbnail, 0, 255 - y, 255 - y, 255 - y, 255);
  RebuildAllMipLevels(thumbnail);
}

void CaptureThumbnail(PluginGlobals* globals) {
  // Needs a filter record with advance-state support. The kernel tables are rebuilt before any
  // TempImage uses them.
  if (!ThumbnailExists(globals) || !globals->filterRecord || !HostHasAdvanceState(globals->filterRecord)) return;
  if (globals->workBlock) BuildKernelTables(&globals->workBlock->kernelTables);
  // The thumbnail is cleared first, so a capture that fails below leaves the grey ramp instead of
  // the previous picture.
  ClearThumbnail(globals);
  Rect output = globals->filterRecord->outRect;
  // Moved to the origin, because CopyHostOutputToImage indexes outData from the output rectangle's
  // corner; the square's side is the shorter edge, so a 300 x 200 output gives 200.
  OffsetRect16(&output, -output.left, -output.top);
  const int32_t side = std::min(Rect16Width(&output), Rect16Height(&output));
  if (side <= 0) return;
  Rect square;
  SetRect16(&square, 0, 0, side, side);
  CenterRect16On(&square, &output);
  TempImage image(globals);
  if (!image.Create(side, side)) return;
  CopyHostOutputToImage(globals, &square, &image.buffer);
  StoreCapturedSquare(globals, &image.buffer);
}

void CaptureDialogThumbnail(PluginGlobals* globals) {
  const ParameterBlock* block = globals ? GetParameterBlock(globals) : nullptr;
  // Runs only when byte 1 of the previewPossible slot is set.
  if (block && GetSlotByte(block, Slot::previewPossible, 1)) CaptureThumbnail(globals);
}

void CopyHostOutputToImage(PluginGlobals* globals, const Rect* rect, ImageBuffer* destination) {
  const FilterRecord* record = globals ? globals->filterRecord : nullptr;
  if (!record || !record->outData || !rect || !destination) return;
  const PixelPath path = ChoosePixelPath(record->imageMode, record->depth);
  const int32_t planes = record->planes;
  if (path == PixelPath::None || planes < 1) return;
  // Only what the host's output buffer holds is read.
  Rect limit = *rect;
  Rect buffer;
  SetRect16(&buffer, 0, 0, Rect16Width(&record->outRect), Rect16Height(&record->outRect));
  ClipRect16(&limit, &buffer);
  // A pixel spans planes x sample bytes: four 16-bit planes make 8 bytes, so column 10 starts at
  // byte 80 of its row. Rows step by the host's outRowBytes.
  const int64_t pixelBytes = int64_t(planes) * SampleBytes(path);
  const uint8_t* base = static_cast<const uint8_t*>(record->outData);
  for (int32_t row = limit.top; row < limit.bottom; ++row) {
    const uint8_t* line = base + int64_t(row) * record->outRowBytes;
    for (int32_t column = limit.left; column < limit.right; ++column) {
      const uint8_t* pixel = line + column * pixelBytes;
      const int32_t r = ReadHostSample(pixel, 0, path);
      // With fewer than three planes the first plane fills all three channels; alpha is always
      // 255.
      const int32_t g = planes < 3 ? r : ReadHostSample(pixel, 1, path);
      const int32_t b = planes < 3 ? r : ReadHostSample(pixel, 2, path);
      // Destination coordinates are relative to rect, so rect's corner lands at (0, 0).
      SetPixelRgba8(column - rect->left, row - rect->top, destination, 0, r, g, b, 255);
    }
  }
}

void CopyThumbnailTo(PluginGlobals* globals, ImageBuffer* destination) {
  if (!ThumbnailExists(globals) || !HasPixels(destination)) return;
  if (!IsSmallVariant()) {
    CopyImageBuffer(&globals->thumbnail, destination);
    return;
  }
  // The array goes to the destination's corner, cut to the smaller size; pixels beyond it keep
  // their values through the level rebuild.
  const int32_t width = std::min(kSmallThumbnailSide, destination->levelWidth[0]);
  const int32_t height = std::min(kSmallThumbnailSide, destination->levelHeight[0]);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* p = SmallPixel(x, y);
      SetPixelFromUnit(x, y, destination, 0, UnitRgba{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f});
    }
  RebuildAllMipLevels(destination);
}

void CopyThumbnailFrom(PluginGlobals* globals, const ImageBuffer* source) {
  if (!ThumbnailExists(globals) || !HasPixels(source)) return;
  if (!IsSmallVariant()) {
    CopyImageBuffer(source, &globals->thumbnail);
    return;
  }
  const int32_t width = std::min(kSmallThumbnailSide, source->levelWidth[0]);
  const int32_t height = std::min(kSmallThumbnailSide, source->levelHeight[0]);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      UnitRgba unit{0.0f, 0.0f, 0.0f, 0.0f};
      FetchPixelFloat(x, y, source, 0, &unit);
      uint8_t* p = SmallPixel(x, y);
      p[0] = uint8_t(UnitToByte(unit.r));
      p[1] = uint8_t(UnitToByte(unit.g));
      p[2] = uint8_t(UnitToByte(unit.b));
    }
}

void FitSizeWithin(int32_t* width, int32_t* height, int32_t maximum) {
  if (!width || !height || maximum <= 0) return;
  // Scales the larger side to maximum and keeps the ratio, enlarging small sizes too. For example,
  // 300 x 200 with 128 gives 128 x 85, since 200 x 128 / 300 = 85.3. Each side stays at least 1,
  // and 64-bit products avoid overflow.
  const int64_t larger = std::max(*width, *height);
  if (larger <= 0) return;
  *width = int32_t(std::max<int64_t>(1, int64_t(*width) * maximum / larger));
  *height = int32_t(std::max<int64_t>(1, int64_t(*height) * maximum / larger));
}

bool GetThumbnailRgbRows(PluginGlobals* globals, const Rect* rect, Rect* area, std::vector<uint8_t>* rgbRows) {
  // Fails when either stored side is zero.
  if (!rect || !ThumbnailExists(globals) || globals->thumbnailWidth == 0 || globals->thumbnailHeight == 0) return false;
  std::vector<uint8_t>& rgb = *rgbRows;
  if (IsSmallVariant()) {
    // The stored size of the array's pixels, straight, from the corner.
    const int32_t width = std::clamp(globals->thumbnailWidth, 0, kSmallThumbnailSide);
    const int32_t height = std::clamp(globals->thumbnailHeight, 0, kSmallThumbnailSide);
    // The area takes the stored size at rect's corner, not rect's own size; rows are packed at
    // width x 3 bytes.
    SetRect16(area, rect->left, rect->top, rect->left + width, rect->top + height);
    rgb.assign(size_t(width) * size_t(height) * 3, 0);
    for (int32_t y = 0; y < height; ++y) std::memcpy(&rgb[size_t(y) * width * 3], SmallPixel(0, y), size_t(width) * 3);
    return true;
  }
  // The full module renders the thumbnail at rect's size and returns rect itself as the area.
  const int32_t width = Rect16Width(rect), height = Rect16Height(rect);
  TempImage image(globals);
  if (width <= 0 || height <= 0 || !image.Create(width, height)) return false;
  CopyThumbnailTo(globals, &image.buffer);
  *area = *rect;
  rgb.assign(size_t(width) * size_t(height) * 3, 0);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      int32_t r, g, b, a;
      GetPixelRgba8(x, y, &image.buffer, 0, &r, &g, &b, &a);
      uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
      p[0] = uint8_t(r);
      p[1] = uint8_t(g);
      p[2] = uint8_t(b);
    }
  return true;
}

int16_t WriteThumbnailJpegBlock(PluginGlobals* globals, FileHandle file, bool header, int32_t width, int32_t height,
                                int32_t quality, const HostProfile* profile, IptcBlock* iptc, ExifBlock* exif) {
  TempImage image(globals);
  if (!ThumbnailExists(globals) || !image.Create(width, height))
    return header ? WriteInt32BE(kThumbnailBlockNone, file) : memFullErr;
  CopyThumbnailTo(globals, &image.buffer);
  return WriteJpegBlock(&image.buffer, file, header, quality, profile ? profile->data : nullptr,
                        profile ? uint64_t(profile->size) : 0, iptc, exif);
}

bool DecodeThumbnailBlock(PluginGlobals* globals, const uint8_t* data, int32_t count, int32_t width, int32_t height) {
  // count must lie in 1..kThumbnailBufferSize, the same limit the preset reader uses to decide
  // whether to decode a kind-1 block.
  if (!ThumbnailExists(globals) || !data || count <= 0 || count > kThumbnailBufferSize) return false;
  width = std::clamp(width, 0, kStoredThumbnailMaxSide);
  height = std::clamp(height, 0, kStoredThumbnailMaxSide);
  TempImage image(globals);
  if (!image.Create(width, height)) return false;
  // The memory source reads whole chunks; the zero tail holds no marker,
  // so a stream cut short still fails.
  std::vector<uint8_t> chunks((size_t(count) + kJpegStagingSize - 1) / kJpegStagingSize * kJpegStagingSize, 0);
  std::memcpy(chunks.data(), data, size_t(count));
  // Pixels the decoder does not reach keep this fill; a failed decode leaves the stored picture
  // unchanged.
  FillLevel(&image.buffer, 0, 0, 0, 0, 255);
  Rect rect;
  SetRect16(&rect, 0, 0, width, height);
  if (DecodeJpegFromMemory(&image.buffer, &rect, chunks.data(), chunks.size()) != 0) return false;
  RebuildAllMipLevels(&image.buffer);
  CopyThumbnailFrom(globals, &image.buffer);
  return true;
}

bool DecodeRawPreview(PluginGlobals* globals, const uint8_t* rgb, int32_t side) {
  // side must lie in 1..128, and rgb must hold side x side x 3 bytes, the count
  // ReadRawPreviewBlock takes.
  if (!ThumbnailExists(globals) || !rgb || side <= 0 || side > kStoredThumbnailMaxSide) return false;
  TempImage image(globals);
  if (!image.Create(side, side)) return false;
  // Cleared first, so in the 32-bit variant, array pixels outside a smaller preview show the ramp
  // rather than an older picture.
  ClearThumbnail(globals);
  for (int32_t y = 0; y < side; ++y) {
    for (int32_t x = 0; x < side; ++x) {
      const uint8_t* p = rgb + (size_t(y) * side + x) * 3;
      SetPixelRgba8(x, y, &image.buffer, 0, p[0], p[1], p[2], 255);
    }
  }
  RebuildAllMipLevels(&image.buffer);
  CopyThumbnailFrom(globals, &image.buffer);
  return true;
}

void ThumbnailFromImage(PluginGlobals* globals, const ImageBuffer* image) {
  if (!globals || !HasPixels(&globals->thumbnail) || !HasPixels(image)) return;
  Rect source, destination;
  LevelZeroRect(image, &source);
  LevelZeroRect(&globals->thumbnail, &destination);
  ResampleImageRect(image, &globals->thumbnail, source, destination, kThumbnailBias);
}

void ThumbnailFromMipLevel(PluginGlobals* globals, const ImageBuffer* image, int32_t level) {
  if (!globals || !HasPixels(&globals->thumbnail) || !HasPixels(image)) return;
  level = std::clamp(level, 0, image->lastLevel);
  Rect source, limit, destination;
  SetRect16(&source, 0, 0, image->levelWidth[level], image->levelHeight[level]);
  SetRect16(&limit, 0, 0, kThumbnailSide, kThumbnailSide);
  // The source rectangle's size is halved up to three times until it fits 128 x 128: 1000 x 800
  // becomes 500 x 400, then 250 x 200, then 125 x 100. That rectangle then passes through a 128 x
  // 128 intermediate picture.
  CountHalvingsToFit(&source, &limit, kMaxMipHalvings);
  TempImage middle(globals);
  if (!middle.Create(kThumbnailSide, kThumbnailSide)) return;
  ResampleImageRect(image, &middle.buffer, source, limit, kIntermediateBias);
  LevelZeroRect(&globals->thumbnail, &destination);
  ResampleImageRect(&middle.buffer, &globals->thumbnail, limit, destination, kThumbnailBias);
}

int32_t CountHalvingsToFit(Rect* rect, const Rect* limit, int32_t maxCount) {
  if (!rect || !limit) return 0;
  const int32_t most = std::clamp(maxCount, 0, kHalvingLimit);
  int32_t count = 0;
  // Uses integer halving. The loop stops at the clamped count even if the rectangle still does not
  // fit, and returns the number of halvings made.
  while (count < most && (Rect16Width(rect) > Rect16Width(limit) || Rect16Height(rect) > Rect16Height(limit))) {
    SetRect16Size(rect, Rect16Width(rect) / 2, Rect16Height(rect) / 2);
    ++count;
  }
  return count;
}

void GetThumbnailRect(PluginGlobals* globals, Rect* rect) {
  if (!rect) return;
  SetRect16(rect, 0, 0, kThumbnailSide, kThumbnailSide);
  if (!globals || !globals->filterRecord) return;
  const Rect& output = globals->filterRecord->outRect;
  LimitRect16Size(&output, rect);
  CenterRect16On(rect, &output);
}

void CopyImageRectAtLevel(const ImageBuffer* source, ImageBuffer* destination, const Rect* rect, int32_t level) {
  if (!HasPixels(source) || !HasPixels(destination) || !rect) return;
  for (int32_t y = rect->top; y < rect->bottom; ++y)
    for (int32_t x = rect->left; x < rect->right; ++x) {
      UnitRgba unit{0.0f, 0.0f, 0.0f, 0.0f};
      FetchPixelFloat(x, y, source, level, &unit);
      SetPixelFromUnit(x, y, destination, 0, unit);
    }
}

int32_t FindFirstMaskedDiagonal(PluginGlobals* globals, int32_t n) {
  // Checks (0, 0) through (n, n) inclusive. Returns -1 when none of them is masked or when n is
  // negative.
  for (int32_t i = 0; i <= n; ++i) {
    if (GetSelectionMaskValue(i, i, globals) != 0) return i;
  }
  return -1;
}

bool IsPresetFileName(const char* name) {
  if (!name) return false;
  static const char kExtension[] = ".kv7";
  for (; *name; ++name) {
    size_t i = 0;
    // ASCII capitals fold to lower case, and ".kv7" may start anywhere in the name: "Sky.KV7"
    // matches, and so does "a.kv7.bak".
    while (kExtension[i] && name[i] && (name[i] >= 'A' && name[i] <= 'Z' ? name[i] + 32 : name[i]) == kExtension[i])
      ++i;
    if (kExtension[i] == '\0') return true;
  }
  return false;
}
