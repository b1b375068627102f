/*
 * Keeps an image as a pyramid of mip levels, each cut into tiles whose pixel memory comes from the
 * host's buffer services. The level sizes come from HalveLevelDimension, and every routine that
 * walks the pyramid (area sum, tile count, geometry, allocation) goes through ForEachLevel, so
 * they all agree on the same levels. BindImageBuffer attaches the host services and band queue
 * first. CreateImageBuffer then frees any old tiles, allocates the tile table and the tiles level
 * by level, and fills in the per-level geometry. The tile helpers copy or swap tile contents
 * between buffers of matching geometry, and RunImageBufferJob dispatches the two level-reduction
 * band jobs.
 */
#include "image/image_buffer.h"

#include <cstring>
#include <utility>

#include "image/image_sampling_kit.h"
#include "image/mip_levels.h"
#include "sdk/band_jobs.h"
#include "sdk/host_buffers.h"

namespace {

// For each pixel type: the bytes a pixel takes, its channels, and the value that stands for full
// intensity (1 for the float-like types).
struct PixelTypeInfo {
  int32_t bytesPerPixel;
  int32_t channels;
  float fullScale;
};

// Indexed by ImagePixelType; codes 6 and 8 do not exist (bytesPerPixel 0).
const PixelTypeInfo kPixelTypes[] = {
    {1, 1, 255.0f},                   // Grey8
    {2, 1, 32768.0f},                 // Grey16
    {2, 1, 1.0f},                     // two-byte type
    {4, 4, 255.0f},                   // Rgba8
    {8, 4, 32768.0f},                 // Rgba16
    {4, 1, 1.0f},                     // GreyFloat
    {0, 0, 0.0f},     {6, 3, 1.0f},   // Rgb16Signed
    {0, 0, 0.0f},     {16, 4, 1.0f},  // RgbaFloat
};

// Returns null for a code outside the table or for the empty slots 6 and 8, so every accessor
// below reads zero or false for those.
const PixelTypeInfo* FindPixelType(int32_t pixelType) {
  if (pixelType < 0 || pixelType > RgbaFloat || kPixelTypes[pixelType].bytesPerPixel == 0) return nullptr;
  return &kPixelTypes[pixelType];
}

// Calls f(level, width, height) for each level 0..last with the nominal level size.
template <typename F>
void ForEachLevel(int32_t width, int32_t height, F f) {
  const int32_t last = FindLastMipLevel(width, height);
  for (int32_t n = 0; n <= last; ++n) {
    // The callback gets the size without border; callers that need the border add it themselves.
    f(n, width, height);
    width = HalveLevelDimension(width);
    height = HalveLevelDimension(height);
  }
}

// Counts the tiles along a side, the partly filled last tile included.
int32_t TilesAcross(int32_t n) { return (n + kTileMask) / kTileSize; }

// Forgets the table without freeing it; callers either free first or have nothing allocated.
void ResetTileTable(ImageBuffer* buffer) {
  buffer->tileCount = 0;
  buffer->tiles = nullptr;
  buffer->tilesHostId = BufferID();
}

// Frees only the first allocatedTiles tiles, so a half-finished allocation can be undone, then
// frees the table itself.
void FreeTiles(ImageBuffer* buffer, int32_t allocatedTiles) {
  for (int32_t i = 0; i < allocatedTiles; ++i) {
    ImageTile& tile = buffer->tiles[i];
    FreeHostBuffer(&tile.data, &tile.hostId, buffer->bufferProcs);
  }
  // FreeHostBuffer takes the address of a void pointer, so the table pointer goes through a local
  // copy; ResetTileTable then clears the field.
  void* table = buffer->tiles;
  FreeHostBuffer(&table, &buffer->tilesHostId, buffer->bufferProcs);
  ResetTileTable(buffer);
}

}  // namespace

// Odd sizes of 3 and above go up to the next even number; 1 and 2 stay as they are, so the pyramid
// can end at 1.
int32_t RoundLevelDimension(int32_t a) { return (a < 3 || (a & 1) == 0) ? a : a + 1; }

// Worked: 7 gives 4, 5 gives 3 then 4, 3 gives 2, 2 gives 1, and 1 stays 1.
int32_t HalveLevelDimension(int32_t d) {
  // Half, rounded up; odd results above 2 are made even.
  return RoundLevelDimension(d / 2 + (d & 1));
}

// Counts halvings until both sides reach 1, capped at kMaxImageLevels - 1. For 5 x 3 the steps are
// 4 x 2, 2 x 1 and 1 x 1, which gives 3; an empty size gives 0.
int32_t FindLastMipLevel(int32_t width, int32_t height) {
  if (width < 1 || height < 1) return 0;
  // Even a 1 x 1 image has a level 1; the first level of 1 x 1 past level 0 ends the pyramid.
  int32_t level = 0;
  do {
    width = HalveLevelDimension(width);
    height = HalveLevelDimension(height);
    ++level;
  } while ((width != 1 || height != 1) && level < kMaxImageLevels - 1);
  return level;
}

// Both outputs are 0 for a negative level, an empty image or a level past the last; the border
// adds one pixel on each side, hence 2.
void ComputeLevelSize(int32_t width, int32_t height, int32_t n, bool withBorder, int32_t* levelWidth,
                      int32_t* levelHeight) {
  int32_t w = 0, h = 0;
  if (n >= 0 && width >= 1 && height >= 1 && n <= FindLastMipLevel(width, height)) {
    w = width;
    h = height;
    for (int32_t i = 0; i < n; ++i) {
      w = HalveLevelDimension(w);
      h = HalveLevelDimension(h);
    }
    if (withBorder) {
      w += 2;
      h += 2;
    }
  }
  *levelWidth = w;
  *levelHeight = h;
}

// Pixels over all levels, summed in 64 bits because a large image can pass 2^31; a 1 x 1 image
// without border gives 2, since it has levels 0 and 1.
int64_t SumLevelAreas(int32_t width, int32_t height, bool hasBorder) {
  int64_t sum = 0;
  if (width < 1 || height < 1) return 0;
  const int32_t border = hasBorder ? 2 : 0;
  ForEachLevel(width, height, [&](int32_t, int32_t w, int32_t h) { sum += int64_t(w + border) * (h + border); });
  return sum;
}

// Uses the same per-level rule as AllocateImageTiles, which sizes its tile table from this count.
int32_t CountAllTiles(int32_t width, int32_t height, bool hasBorder) {
  int32_t count = 0;
  if (width < 1 || height < 1) return 0;
  const int32_t border = hasBorder ? 2 : 0;
  ForEachLevel(width, height,
               [&](int32_t, int32_t w, int32_t h) { count += TilesAcross(w + border) * TilesAcross(h + border); });
  return count;
}

// Every tile before the last along a side is full; the last one takes what is left of n.
int32_t TileExtent(int32_t j, int32_t n) {
  return j < TilesAcross(n) - 1 ? kTileSize : (n + kTileMask) % kTileSize + 1;
}

int32_t BytesPerPixel(int32_t pixelType) {
  const PixelTypeInfo* info = FindPixelType(pixelType);
  return info ? info->bytesPerPixel : 0;
}

int32_t ChannelCount(int32_t pixelType) {
  const PixelTypeInfo* info = FindPixelType(pixelType);
  return info ? info->channels : 0;
}

int32_t BytesPerChannel(int32_t pixelType) {
  const PixelTypeInfo* info = FindPixelType(pixelType);
  // For example, Rgb16Signed has 6 bytes over 3 channels, which gives 2.
  return info ? info->bytesPerPixel / info->channels : 0;
}

bool IsKnownPixelType(int32_t pixelType) { return FindPixelType(pixelType) != nullptr; }

int64_t LevelPixelCount(int32_t width, int32_t height, int32_t n) {
  int32_t w, h;
  ComputeLevelSize(width, height, n, false, &w, &h);
  return int64_t(w) * h;
}

int64_t LevelPixelCountWithBorder(int32_t width, int32_t height, int32_t n) {
  int32_t w, h;
  ComputeLevelSize(width, height, n, true, &w, &h);
  return int64_t(w) * h;
}

// Returns the smallest power of two not below n: 1 for n up to 1, and 0 when the answer would pass
// 2^30.
int32_t NextPowerOfTwo(int32_t n) {
  int32_t p = 1;
  while (p < n) {
    if (p >= (1 << 30)) return 0;
    p <<= 1;
  }
  return p;
}

void LevelSizeOfRect(int32_t width, int32_t height, int32_t n, float* levelWidth, float* levelHeight) {
  int32_t w, h;
  ComputeLevelSize(width, height, n, false, &w, &h);
  *levelWidth = float(w);
  *levelHeight = float(h);
}

// Fills the per-level tables for levels 0 to lastLevel. The stored widths and heights include the
// border, while the inverse sizes use the nominal size.
void ComputeLevelGeometry(int32_t width, int32_t height, ImageBuffer* buffer, int32_t bytesPerPixel,
                          bool setReference) {
  const int32_t border = buffer->hasBorder ? 2 : 0;
  buffer->lastLevel = FindLastMipLevel(width, height);
  // Three levels above the last one, or level 0 for pyramids of three levels or fewer.
  buffer->coarseLevel = buffer->lastLevel > 3 ? buffer->lastLevel - 3 : 0;
  ForEachLevel(width, height, [&](int32_t n, int32_t w, int32_t h) {
    buffer->levelWidth[n] = buffer->sampleWidth[n] = w + border;
    buffer->levelHeight[n] = buffer->sampleHeight[n] = h + border;
    // maxX and maxY are the last valid indices, one less than the stored width and height.
    buffer->maxX[n] = w + border - 1;
    buffer->maxY[n] = h + border - 1;
    buffer->invLevelWidth[n] = float(1.0 / w);
    buffer->invLevelHeight[n] = float(1.0 / h);
  });
  buffer->bytesPerPixel = bytesPerPixel;
  // Without setReference, the reference size from an earlier call is kept, so the aspect comes
  // from it and not from this level 0.
  if (setReference) {
    buffer->referenceWidth = buffer->levelWidth[0];
    buffer->referenceHeight = buffer->levelHeight[0];
  }
  const int32_t rw = buffer->referenceWidth, rh = buffer->referenceHeight;
  // Only the longer side gets a factor above 1: 200 x 100 gives aspectX 2 and aspectY 1, and a
  // square gives 1 for both.
  buffer->aspectX = (rw > rh && rh > 0) ? float(rw) / float(rh) : 1.0f;
  buffer->aspectY = (rh > rw && rw > 0) ? float(rh) / float(rw) : 1.0f;
}

// Allocates the table first, then one host buffer per tile, level by level and row by row, so each
// level's tiles run contiguously from firstTile[n] to lastTile[n].
bool AllocateImageTiles(ImageBuffer* buffer, int32_t pixelType, int32_t width, int32_t height) {
  const int32_t bytesPerPixel = BytesPerPixel(pixelType);
  const int32_t count = CountAllTiles(width, height, buffer->hasBorder);
  if (bytesPerPixel == 0 || count < 1) return false;
  void* table = AllocHostBuffer(int64_t(count) * int64_t(sizeof(ImageTile)), &buffer->tilesHostId, buffer->bufferProcs);
  if (!table) {
    ResetTileTable(buffer);
    return false;
  }
  buffer->tiles = static_cast<ImageTile*>(table);
  buffer->tileCount = count;
  for (int32_t i = 0; i < count; ++i) {
    // All tiles start blank, so the table holds no stale pointers if allocation stops partway.
    buffer->tiles[i] = ImageTile{BufferID(), nullptr, -1, -1, -1, -1};
  }
  buffer->lastLevel = FindLastMipLevel(width, height);
  buffer->coarseLevel = buffer->lastLevel > 3 ? buffer->lastLevel - 3 : 0;

  const int32_t border = buffer->hasBorder ? 2 : 0;
  int32_t index = 0;
  bool failed = false;
  ForEachLevel(width, height, [&](int32_t n, int32_t w, int32_t h) {
    if (failed) return;
    w += border;
    h += border;
    const int32_t across = TilesAcross(w), down = TilesAcross(h);
    // Indices run on across levels, so firstTile[n+1] is lastTile[n] + 1.
    buffer->firstTile[n] = index;
    buffer->tilesPerRow[n] = across;
    for (int32_t ty = 0; ty < down && !failed; ++ty) {
      for (int32_t tx = 0; tx < across; ++tx) {
        ImageTile& tile = buffer->tiles[index];
        tile.x0 = tx * kTileSize;
        tile.y0 = ty * kTileSize;
        tile.width = TileExtent(tx, w);
        tile.height = TileExtent(ty, h);
        tile.data =
            AllocHostBuffer(int64_t(tile.width) * tile.height * bytesPerPixel, &tile.hostId, buffer->bufferProcs);
        // The tile that failed has no data, so only the index tiles before it get freed.
        if (!tile.data) {
          failed = true;
          break;
        }
        buffer->lastTile[n] = index;
        ++index;
      }
    }
  });
  if (failed) {
    // Undoes everything done so far: the earlier tiles, the table and the table fields.
    FreeTiles(buffer, index);
    return false;
  }
  return true;
}

// Sets the services the later calls read and forgets any tile table without freeing it, so it
// belongs before CreateImageBuffer, on a buffer that holds no tiles.
void BindImageBuffer(ImageBuffer* buffer, PluginGlobals* owner, BufferProcs* bufferProcs, BandJobQueue* bandJobs,
                     ResampleKernelTables* kernelTables) {
  if (!buffer) return;
  buffer->owner = owner;
  buffer->bufferProcs = bufferProcs;
  buffer->bandJobs = bandJobs;
  buffer->kernelTables = kernelTables;
  ResetTileTable(buffer);
}

bool CreateImageBuffer(ImageBuffer* buffer, int32_t width, int32_t height, int32_t pixelType, int32_t wrapMode,
                       bool hasBorder) {
  // Refuse before touching anything: sizes pass through int16 rectangles.
  // The byte total may pass 2^31 (a large export in 16 bits or float): every
  // allocation is one tile, so only an allocation that fails refuses it.
  if (!buffer || width < 1 || height < 1 || width > kMaxImageDimension || height > kMaxImageDimension) return false;
  const PixelTypeInfo* info = FindPixelType(pixelType);
  if (!info) return false;
  // Computed here but stored only after allocation succeeds.
  const int64_t totalBytes = SumLevelAreas(width, height, hasBorder) * info->bytesPerPixel;

  // The old tiles go first; if allocation then fails, the buffer holds no tiles and the fields
  // after the table keep their old values.
  FreeImageBuffer(buffer);
  // Set before allocation because CountAllTiles and the tile sizes read it.
  buffer->hasBorder = hasBorder;
  if (!AllocateImageTiles(buffer, pixelType, width, height)) return false;

  buffer->pixelType = pixelType;
  buffer->channelCount = info->channels;
  buffer->bytesPerChannel = info->bytesPerPixel / info->channels;
  ComputeLevelGeometry(width, height, buffer, info->bytesPerPixel, true);
  buffer->totalBytes = totalBytes;
  buffer->wrapMode = wrapMode;
  buffer->edgeMode = 3;
  buffer->state = ImageStateNew;
  buffer->fullScale = info->fullScale;
  // Computed in double and then narrowed; for 255 this is the float nearest to 1/255.
  buffer->inverseFullScale = float(1.0 / double(info->fullScale));
  return true;
}

bool CreateImageBufferNoBorder(ImageBuffer* buffer, int32_t width, int32_t height, int32_t pixelType,
                               int32_t wrapMode) {
  return CreateImageBuffer(buffer, width, height, pixelType, wrapMode, false);
}

bool CreateImageBufferNoBorderTwin(ImageBuffer* buffer, int32_t width, int32_t height, int32_t pixelType,
                                   int32_t wrapMode) {
  return CreateImageBufferNoBorder(buffer, width, height, pixelType, wrapMode);
}

// Any count other than 1 or 2, including 0 and 3, gets Rgba8.
int32_t PixelTypeForComponents(int32_t components) {
  if (components == 1) return Grey8;
  if (components == 2) return PixelTypeTwoByte;
  return Rgba8;
}

bool CreateImageBufferForComponents(ImageBuffer* buffer, int32_t width, int32_t height, int32_t components,
                                    int32_t wrapMode) {
  return CreateImageBuffer(buffer, width, height, PixelTypeForComponents(components), wrapMode, false);
}

bool CreateImageBufferForComponentsTwin(ImageBuffer* buffer, int32_t width, int32_t height, int32_t components,
                                        int32_t wrapMode) {
  return CreateImageBufferForComponents(buffer, width, height, components, wrapMode);
}

// With no table, only tileCount is zeroed, so a second call does nothing more.
void FreeImageBuffer(ImageBuffer* buffer) {
  if (!buffer) return;
  if (buffer->tileCount >= 1 && buffer->tiles) {
    FreeTiles(buffer, buffer->tileCount);
  }
  buffer->tileCount = 0;
}

bool HasSameGeometry(const ImageBuffer* a, const ImageBuffer* b) {
  return HasSameSize(a, b) && a->bytesPerPixel == b->bytesPerPixel && a->lastLevel == b->lastLevel;
}

bool HasSameSize(const ImageBuffer* a, const ImageBuffer* b) {
  return a && b && a->levelWidth[0] == b->levelWidth[0] && a->levelHeight[0] == b->levelHeight[0];
}

// Returns 0 for a null buffer, a missing table or an index out of range; callers treat 0 as "no
// such tile".
int32_t TilePixelCount(const ImageBuffer* buffer, int32_t i) {
  if (!buffer || !buffer->tiles || i < 0 || i >= buffer->tileCount) return 0;
  return buffer->tiles[i].width * buffer->tiles[i].height;
}

int64_t ImageTileByteCount(const ImageBuffer* buffer, int32_t i) {
  return int64_t(TilePixelCount(buffer, i)) * buffer->bytesPerChannel * buffer->channelCount;
}

// Bounds are in the level's own pixel coordinates, border included, with right and bottom
// exclusive; all four are 0 for an invalid index.
void ImageTileBounds(const ImageBuffer* buffer, int32_t i, int32_t* left, int32_t* top, int32_t* right,
                     int32_t* bottom) {
  *left = *top = *right = *bottom = 0;
  if (TilePixelCount(buffer, i) == 0) return;
  const ImageTile& tile = buffer->tiles[i];
  *left = tile.x0;
  *top = tile.y0;
  *right = tile.x0 + tile.width;
  *bottom = tile.y0 + tile.height;
}

// Copies raw bytes only. On any mismatch in size, depth, level count, total bytes or tile count it
// returns without touching the destination.
void CopyImageTiles(const ImageBuffer* source, ImageBuffer* destination) {
  if (!HasSameGeometry(source, destination) || source->totalBytes != destination->totalBytes) return;
  if (!source->tiles || !destination->tiles || source->tileCount < 1) return;
  if (source->tileCount != destination->tileCount) return;
  // firstTile[0] through lastTile[lastLevel] spans every tile, since indices run on from level to
  // level.
  const int32_t first = source->firstTile[0], last = source->lastTile[source->lastLevel];
  for (int32_t i = first; i <= last; ++i) {
    const int64_t bytes = int64_t(TilePixelCount(source, i)) * source->bytesPerPixel;
    if (bytes == int64_t(TilePixelCount(destination, i)) * destination->bytesPerPixel)
      std::memcpy(destination->tiles[i].data, source->tiles[i].data, size_t(bytes));
  }
  // The destination takes the source's state along with its pixels.
  destination->state = source->state;
}

// Swaps only the pixel memory and its host ids, so each buffer later frees the memory it now
// holds; tile positions and sizes already match because of the geometry test.
void SwapImageTiles(ImageBuffer* a, ImageBuffer* b) {
  if (!HasSameGeometry(a, b) || !a->tiles || !b->tiles || a->tileCount != b->tileCount) return;
  for (int32_t i = 0; i < a->tileCount; ++i) {
    ImageTile& ta = a->tiles[i];
    ImageTile& tb = b->tiles[i];
    std::swap(ta.hostId, tb.hostId);
    std::swap(ta.data, tb.data);
  }
}

bool RunImageBufferJob(BandJob* job) {
  // Returns false only for a job this function does not run; a job without an argument or buffer
  // counts as done.
  if (!job || (job->code != JobReduceLevel && job->code != JobResampleReduce)) return false;
  const ImageJobArgument* argument = static_cast<const ImageJobArgument*>(job->data);
  if (!argument || !argument->buffer) return true;
  // The band functions get a copy, so job->rect stays as it was queued.
  Rect band = job->rect;
  if (job->code == JobReduceLevel)
    ReduceLevelBand(argument->buffer, argument->level, &band);
  else
    ResampleReduceBand(argument->buffer, argument->level, &band);
  return true;
}
