// The tiled, mip-mapped image record: pixel types, level geometry, tiles.
#pragma once

#include <cstdint>

#include "image/resample_kernels.h"
#include "sdk/host_interface.h"

struct PluginGlobals;
struct BandJob;
struct BandJobQueue;

enum ImagePixelType : int32_t {
  Grey8 = 0,
  Grey16 = 1,
  PixelTypeTwoByte = 2,
  Rgba8 = 3,
  Rgba16 = 4,
  GreyFloat = 5,
  Rgb16Signed = 7,
  RgbaFloat = 9,
};

// R << 24 | G << 16 | B << 8 | A, in native byte order.
typedef uint32_t PackedRgba8;

enum ImageWrapMode : int32_t {
  WrapModeNoLevels = -1,
  WrapModeClamp = 0,
  WrapModeXY = 1,
  WrapModeX = 2,
};

enum ImageBufferState : int32_t {
  ImageStateNew = 0,
  ImageStateLevelResampled = 1,
  ImageStateLevelsRebuilt = 2,
  ImageStateDirtyPropagated = 3,
};

enum ImageJobCode : int32_t {
  JobReduceLevel = -1000,
  JobResampleReduce = -1001,
};

constexpr int kMaxImageLevels = 20;
constexpr int kTileShift = 9;
constexpr int kTileSize = 512;
constexpr int kTileMask = 511;
// Sizes travel in int16 rectangles.
constexpr int kMaxImageDimension = 32767;

struct ImageTile {
  BufferID hostId;  // none for global-memory fallback tiles
  void* data;       // height rows of width pixels, packed
  int32_t y0;
  int32_t x0;
  int32_t width;  // also the row stride in pixels
  int32_t height;
};

struct ImageBuffer {
  int32_t levelWidth[kMaxImageLevels];
  int32_t levelHeight[kMaxImageLevels];
  int32_t sampleWidth[kMaxImageLevels];
  int32_t sampleHeight[kMaxImageLevels];
  int32_t referenceWidth;
  int32_t referenceHeight;
  int32_t maxX[kMaxImageLevels];
  int32_t maxY[kMaxImageLevels];
  int32_t lastLevel;
  int32_t coarseLevel;
  int64_t totalBytes;  // of all levels; beyond int32 for the largest images
  int32_t bytesPerPixel;
  int32_t channelCount;
  int32_t bytesPerChannel;
  int32_t pixelType;
  int32_t tileCount;
  ImageTile* tiles;
  BufferID tilesHostId;
  int32_t firstTile[kMaxImageLevels];
  int32_t lastTile[kMaxImageLevels];
  int32_t tilesPerRow[kMaxImageLevels];
  BufferProcs* bufferProcs;
  PluginGlobals* owner;    // the run that holds the image (opaque here), or none
  BandJobQueue* bandJobs;  // where its level jobs run, or none
  ResampleKernelTables* kernelTables;
  float invLevelWidth[kMaxImageLevels];
  float invLevelHeight[kMaxImageLevels];
  int32_t wrapMode;
  int32_t edgeMode;
  int32_t state;
  float aspectX;
  float aspectY;
  float inverseFullScale;
  float fullScale;
  bool hasBorder;
};

// Argument of the mip-level band jobs (carried in BandJob::data).
struct ImageJobArgument {
  ImageBuffer* buffer;
  int32_t level;
};

// Creation and release.
// An image outside a run has no owner, buffer procedures or job queue: its
// tiles are global memory and its level jobs run directly.
void BindImageBuffer(ImageBuffer* buffer, PluginGlobals* owner, BufferProcs* bufferProcs, BandJobQueue* bandJobs,
                     ResampleKernelTables* kernelTables);
bool CreateImageBuffer(ImageBuffer* buffer, int32_t width, int32_t height, int32_t pixelType, int32_t wrapMode,
                       bool hasBorder);
bool CreateImageBufferNoBorder(ImageBuffer* buffer, int32_t width, int32_t height, int32_t pixelType, int32_t wrapMode);
// The same operation under a second entry.
bool CreateImageBufferNoBorderTwin(ImageBuffer* buffer, int32_t width, int32_t height, int32_t pixelType,
                                   int32_t wrapMode);
int32_t PixelTypeForComponents(int32_t components);
bool CreateImageBufferForComponents(ImageBuffer* buffer, int32_t width, int32_t height, int32_t components,
                                    int32_t wrapMode);
// The same operation under a second entry.
bool CreateImageBufferForComponentsTwin(ImageBuffer* buffer, int32_t width, int32_t height, int32_t components,
                                        int32_t wrapMode);
void FreeImageBuffer(ImageBuffer* buffer);

// Size arithmetic by the level rule (each level about half the one before).
int32_t RoundLevelDimension(int32_t a);
int32_t HalveLevelDimension(int32_t d);
int32_t FindLastMipLevel(int32_t width, int32_t height);
void ComputeLevelSize(int32_t width, int32_t height, int32_t n, bool withBorder, int32_t* levelWidth,
                      int32_t* levelHeight);
int64_t SumLevelAreas(int32_t width, int32_t height, bool hasBorder);
int32_t CountAllTiles(int32_t width, int32_t height, bool hasBorder);
int32_t TileExtent(int32_t j, int32_t n);
int32_t BytesPerPixel(int32_t pixelType);
int32_t ChannelCount(int32_t pixelType);
int32_t BytesPerChannel(int32_t pixelType);
bool IsKnownPixelType(int32_t pixelType);
int64_t LevelPixelCount(int32_t width, int32_t height, int32_t n);
int64_t LevelPixelCountWithBorder(int32_t width, int32_t height, int32_t n);
int32_t NextPowerOfTwo(int32_t n);
void LevelSizeOfRect(int32_t width, int32_t height, int32_t n, float* levelWidth, float* levelHeight);

// Internal steps of creation, exposed for the tests.
bool AllocateImageTiles(ImageBuffer* buffer, int32_t pixelType, int32_t width, int32_t height);
void ComputeLevelGeometry(int32_t width, int32_t height, ImageBuffer* buffer, int32_t bytesPerPixel, bool setReference);

// Queries.
bool HasSameGeometry(const ImageBuffer* a, const ImageBuffer* b);
bool HasSameSize(const ImageBuffer* a, const ImageBuffer* b);
int32_t TilePixelCount(const ImageBuffer* buffer, int32_t i);
int64_t ImageTileByteCount(const ImageBuffer* buffer, int32_t i);
void ImageTileBounds(const ImageBuffer* buffer, int32_t i, int32_t* left, int32_t* top, int32_t* right,
                     int32_t* bottom);
void CopyImageTiles(const ImageBuffer* source, ImageBuffer* destination);
void SwapImageTiles(ImageBuffer* a, ImageBuffer* b);

// Runs mip-level jobs (-1000, -1001); false for any other code. The job's
// data is the ImageJobArgument.
bool RunImageBufferJob(BandJob* job);
