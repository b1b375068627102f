/*
 * Encodes images to JPEG and reads JPEG files back. On the write side, WriteJpegBlock encodes into
 * a host buffer sized from the pixel count plus the marker extras. It then writes the bytes,
 * optionally behind a block head. WriteImageAsJpeg, SaveImageAsJpeg and ExportJpeg wrap it with
 * metadata, a safe save that replaces the target only when complete, or an offscreen render. On
 * the read side, ScanJpegHeader walks the markers to the first scan to find the frame size.
 * LoadJpegFile uses that size to refuse impossible frames before it allocates, then decodes from a
 * zero-padded copy of the file.
 */
#include "files/jpeg_files.h"

#include <algorithm>
#include <climits>

#include "files/host_profile.h"
#include "files/jpeg_memory.h"
#include "files/metadata_blocks.h"
#include "files/psd_export.h"
#include "image/mip_levels.h"
#include "records/plugin_records.h"
#include "render/whole_image_render.h"
#include "sdk/host_buffers.h"
#include "sdk/host_kit.h"
#include "sdk/rect16.h"

namespace {

// The encode buffer reserves this many bytes for each pixel of the image, after each side is
// raised to at least kJpegMinimumSide.
constexpr int32_t kJpegBytesPerPixel = 6;
// LoadJpegFile returns this when no image is given or when the image or its staging buffer cannot
// be had.
constexpr int16_t kMemoryError = -108;
// Huffman-coded data spend at least one bit on every 8 x 8 block, so a file
// holds at most 512 pixels a byte; a frame above that is a damaged header.
constexpr uint64_t kJpegMostPixelsPerByte = 8 * 64;

// True only when the image is non-null and has at least one tile.
bool HasPixels(const ImageBuffer* image) { return image && image->tiles && image->tileCount > 0; }

// Room for the marker extras beside the pixels, so a small image with a
// large profile still fits its buffer.
uint64_t ExtrasCapacity(uint64_t iccLength, const IptcBlock* iptc, const ExifBlock* exif) {
  // The maker address is counted with 4 more bytes of marker overhead.
  uint64_t bytes = sizeof kMakerWebAddress + 4;
  // The profile is split into chunks of kIccChunkPayload bytes, each costing 18 more bytes; a
  // profile one byte longer than a chunk takes two chunks, so 36 extra bytes.
  bytes += iccLength + 18 * ((iccLength + kIccChunkPayload - 1) / kIccChunkPayload);
  // IPTC and EXIF count only when their built data exists, each with 4 bytes of overhead.
  if (iptc && iptc->head.data) bytes += uint64_t(iptc->head.length) + 4;
  if (exif && exif->head.data) bytes += uint64_t(exif->head.length) + 4;
  return bytes;
}

// Every field is a big-endian int32. A kind of kThumbnailBlockNone is written alone, so a "no
// picture" head is 4 bytes long.
int16_t WriteBlockHead(FileHandle file, int32_t kind, int32_t width, int32_t height, int32_t count) {
  int16_t result = WriteInt32BE(kind, file);
  if (result != 0 || kind == kThumbnailBlockNone) return result;
  if ((result = WriteInt32BE(width, file)) != 0) return result;
  if ((result = WriteInt32BE(height, file)) != 0) return result;
  return WriteInt32BE(count, file);
}

// A negative byte from the buffered reader means the data ran out.
int16_t TakeByte(BufferedFile* file, int* value) {
  *value = TakeBufferedByte(file);
  return *value < 0 ? kJpegScanEnded : 0;
}

// Big-endian. Separate codes tell a missing first byte from a missing second one; the value is set
// only when both bytes are read.
int16_t TakeInt16(BufferedFile* file, int32_t* value, int16_t highCode, int16_t lowCode) {
  const int high = TakeBufferedByte(file);
  if (high < 0) return highCode;
  const int low = TakeBufferedByte(file);
  if (low < 0) return lowCode;
  *value = (high << 8) | low;
  return 0;
}

// Skips byte by byte so running out is caught; a count of zero or less skips nothing.
int16_t SkipScanBytes(BufferedFile* file, int32_t count) {
  int value;
  for (int32_t i = 0; i < count; ++i) {
    if (TakeByte(file, &value) != 0) return kJpegScanEnded;
  }
  return 0;
}

// Start-of-frame markers of the JPEG standard: C0 to CF without DHT (C4), JPG (C8) and DAC (CC).
bool IsFrameMarker(int marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Reads the fields in JPEG order: length, precision, height, width, component count. Precision is
// read but not checked.
int16_t ReadFrameHeader(BufferedFile* file, int32_t* width, int32_t* height, int32_t* components) {
  int32_t length = 0, h = 0, w = 0;
  int precision = 0, count = 0;
  int16_t result = TakeInt16(file, &length, kJpegScanLengthCut, kJpegScanLengthCutLow);
  if (result == 0) result = TakeByte(file, &precision);
  if (result == 0) result = TakeInt16(file, &h, kJpegScanEnded, kJpegScanEnded);
  if (result == 0) result = TakeInt16(file, &w, kJpegScanEnded, kJpegScanEnded);
  if (result == 0) result = TakeByte(file, &count);
  if (result != 0) return result;
  // The length counts itself and the fixed fields plus 3 bytes per component: 3 components need
  // 17. Outputs are written only past this check.
  if (length != 8 + 3 * count) return kJpegScanBadFrame;
  *height = h;
  *width = w;
  *components = count;
  return SkipScanBytes(file, 3 * count);
}

}  // namespace

// Validation order fixes the codes: a null image, then one with no pixels, then one with no owner.
int16_t WriteJpegBlock(const ImageBuffer* image, FileHandle file, bool header, int32_t quality, const uint8_t* iccData,
                       uint64_t iccLength, IptcBlock* iptc, ExifBlock* exif) {
  if (!image) return kJpegImageMissing;
  if (!HasPixels(image)) return kJpegNoPixels;
  if (!image->owner) return kJpegImageUnbound;
  if (iptc) BuildIptcBlock(iptc, true, false);
  if (exif) BuildExifSoftwareBlock(exif, true, false);
  // The clamped sides size the buffer and go into the block head; the encode rect below uses the
  // real level-0 size.
  const int32_t width = std::max(kJpegMinimumSide, image->levelWidth[0]);
  const int32_t height = std::max(kJpegMinimumSide, image->levelHeight[0]);
  // A null profile pointer counts as an empty profile, whatever length is passed.
  const uint64_t profileLength = iccData ? iccLength : 0;
  const uint64_t capacity =
      uint64_t(width) * uint64_t(height) * kJpegBytesPerPixel + ExtrasCapacity(profileLength, iptc, exif);
  BufferID id = BufferID();
  void* buffer = AllocHostBuffer(int64_t(capacity), &id, image->bufferProcs);
  // A settings file's block says "no picture" and the file stays whole; a
  // JPEG file without its picture is a failed write.
  if (!buffer) return header ? WriteBlockHead(file, kThumbnailBlockNone, 0, 0, 0) : memFullErr;

  Rect rect;
  rect.left = rect.top = 0;
  rect.right = int16_t(image->levelWidth[0]);
  rect.bottom = int16_t(image->levelHeight[0]);
  uint64_t count = 0;
  int16_t result = EncodeJpegToMemory(image, &rect, static_cast<uint8_t*>(buffer), capacity, quality, false, &count,
                                      profileLength, iccData, iptc, exif);
  // WriteFileBlock takes an int32 count, so a larger encode cannot be written.
  if (result == 0 && count > uint64_t(INT32_MAX)) result = kFileWriteError;
  // The head's own write result is dropped here; the caller always gets kFileWriteError.
  if (result != 0) {
    // No picture rather than a broken one.
    if (header) WriteBlockHead(file, kThumbnailBlockNone, 0, 0, 0);
    FreeHostBuffer(&buffer, &id, image->bufferProcs);
    return kFileWriteError;
  }
  if (header) result = WriteBlockHead(file, kThumbnailBlockJpeg, width, height, int32_t(count));
  if (result == 0) {
    // A short write counts as a failure.
    int32_t moved = int32_t(count);
    result = WriteFileBlock(file, &moved, buffer);
    if (result == 0 && moved != int32_t(count)) result = kFileWriteError;
  }
  // The buffer is freed on every path after a successful allocation.
  FreeHostBuffer(&buffer, &id, image->bufferProcs);
  return result;
}

int16_t WriteImageAsJpeg(const ImageBuffer* image, FileHandle file, int mode, bool closeFile) {
  IptcBlock iptc;
  ClearIptcBlock(&iptc);
  ExifBlock exif;
  ResetExifBlock(&exif);
  BuildExifSoftwareBlock(&exif, true, false);

  // Without an owner there is no record and so no profile; WriteJpegBlock then returns
  // kJpegImageUnbound.
  const FilterRecord* record = image && image->owner ? image->owner->filterRecord : nullptr;
  const HostProfile profile = LockHostProfile(record);
  int16_t result =
      WriteJpegBlock(image, file, false, kImageJpegQuality, profile.data, uint64_t(profile.size), &iptc, &exif);
  // The profile is unlocked and the metadata freed whatever the write returned.
  UnlockHostProfile(record, &profile);
  FreeIptcBlock(&iptc);
  FreeExifBlock(&exif);
  if (closeFile) {
    // The file is cut at the current position before closing. The first failure of write, cut or
    // close is kept.
    const int16_t cut = SetFileEnd(file);
    if (result == 0) result = cut;
    if (!ClosePlatformFile(file) && result == 0) result = kFileWriteError;
  }
  return result;
}

int16_t SaveImageAsJpeg(const PathRecord* path, const ImageBuffer* image) {
  SafeSave save;
  // A null path or a failed start gives kFileOpenError without touching any file.
  if (!path || BeginSafeSave(&save, path) != 0) return kFileOpenError;
  const int16_t result = WriteJpegBlock(image, save.file, false, kSavedJpegQuality, nullptr, 0, nullptr, nullptr);
  // EndSafeSave is given the write's result and so decides whether the target is replaced.
  return EndSafeSave(&save, result);
}

int16_t ExportJpeg(PluginGlobals* globals, const PathRecord* path, uint8_t* cancel) {
  if (!globals || !globals->workBlock || !globals->filterRecord) return kJpegImageNotCreated;
  ParameterBlock* block = GetParameterBlock(globals);
  WorkBlock* work = globals->workBlock;
  RenderStateSnapshot state;
  // The snapshot is restored on every path below, including when the image cannot be created.
  SaveRenderState(&state, globals);
  block->slots[Slot::renderTarget] = 2;
  int32_t width = Rect16Width(&globals->filterRecord->filterRect);
  int32_t height = Rect16Height(&globals->filterRecord->filterRect);
  // Only size mode 6 takes the stored export width and height; any other mode uses the filter
  // rectangle.
  if (block->slots[Slot::exportSizeMode] == 6) {
    width = block->slots[Slot::exportWidth];
    height = block->slots[Slot::exportHeight];
  }
  ImageBuffer* image = &work->offscreenImage;
  AttachImageBuffer(image, globals, &work->kernelTables);
  int16_t result = kJpegImageNotCreated;
  if (CreateImageBufferNoBorder(image, width, height, Rgba8, WrapModeClamp)) {
    // The file is written beside the target first, so a path that cannot
    // be written costs no render, and a cancelled or failed render leaves
    // the old file as it was.
    SafeSave save;
    result = BeginSafeSave(&save, path);
    if (result == 0) {
      SetRenderPassTotal(globals, 1);
      uint8_t noCancel = 0;
      // Without a caller flag, a local one receives the render's cancel.
      uint8_t* cancelFlag = cancel ? cancel : &noCancel;
      RenderWholeImage(globals, image, 1, cancelFlag);
      int16_t written;
      // A cancel from the flag or from the host result is reported through the caller's flag as
      // well.
      if (*cancelFlag || *globals->result == userCanceledErr) {
        *cancelFlag = 1;
        written = kExportCancelled;
      } else if (*globals->result != 0) {
        written = *globals->result;
      } else {
        written = WriteImageAsJpeg(image, save.file, 0, false);
      }
      const int16_t saved = EndSafeSave(&save, written);
      // A render or write failure outranks the safe save's own code.
      result = written != 0 ? written : saved;
      *globals->result = 0;
    }
    FreeImageBuffer(image);
  }
  RestoreRenderState(&state, globals);
  return result;
}

int16_t LoadJpegFile(const PathRecord* path, ImageBuffer* image, int32_t, PluginGlobals*) {
  int32_t width = 0, height = 0, components = 0;
  int16_t result = ReadJpegFileSize(path, &width, &height, &components);
  if (result != 0) return result;
  // A file that ends without a frame header leaves both sides 0.
  if (width == 0 || height == 0) return 4;
  if (!image) return kMemoryError;
  FileHandle file;
  if ((result = OpenPathFile(path, &file, 0)) != 0) return result;
  int64_t fileSize = 0;
  // A frame the file cannot hold is refused before its image is created.
  if (!GetPlatformFileSize(file, &fileSize) || fileSize <= 0 || fileSize > INT32_MAX - kJpegStagingSize ||
      uint64_t(width) * uint64_t(height) > uint64_t(fileSize) * kJpegMostPixelsPerByte) {
    ClosePlatformFile(file);
    return kFileReadError;
  }
  if (!CreateImageBufferNoBorder(image, width, height, Rgba8, WrapModeClamp)) {
    ClosePlatformFile(file);
    return kMemoryError;
  }
  // The source takes whole chunks: round up and leave the tail zero.
  const int64_t size = (fileSize + kJpegStagingSize - 1) / kJpegStagingSize * kJpegStagingSize;
  BufferID id = BufferID();
  void* buffer = AllocHostBuffer(size, &id, image->bufferProcs);
  if (!buffer) {
    ClosePlatformFile(file);
    FreeImageBuffer(image);
    return kMemoryError;
  }
  // Zeroing makes the bytes past the file's end zero for the decoder.
  std::fill_n(static_cast<uint8_t*>(buffer), size_t(size), uint8_t(0));
  int32_t count = int32_t(fileSize);
  result = ReadFileBlock(file, &count, buffer);
  ClosePlatformFile(file);
  if (result == 0) {
    Rect rect;
    SetRect16(&rect, 0, 0, width, height);
    result = DecodeJpegFromMemory(image, &rect, static_cast<const uint8_t*>(buffer), uint64_t(size));
  }
  FreeHostBuffer(&buffer, &id, image->bufferProcs);
  // A failed load leaves no half-decoded image behind.
  if (result != 0) {
    FreeImageBuffer(image);
    return result;
  }
  // Smaller mip levels are rebuilt from the decoded level 0.
  RebuildAllMipLevels(image);
  return 0;
}

int16_t ReadJpegFileSize(const PathRecord* path, int32_t* width, int32_t* height, int32_t* components) {
  FileHandle file;
  const int16_t opened = OpenPathFile(path, &file, 0);
  if (opened != 0) return opened;
  *width = *height = *components = 0;
  BufferedFile buffered;
  BeginBufferedFile(&buffered, file);
  const int16_t result = ScanJpegHeader(&buffered, width, height, components);
  ClosePlatformFile(file);
  return result;
}

int16_t ScanJpegHeader(BufferedFile* file, int32_t* width, int32_t* height, int32_t* components) {
  int first, second;
  // The file must begin with SOI (FF D8).
  if (TakeByte(file, &first) != 0 || TakeByte(file, &second) != 0) return kJpegScanEnded;
  if (first != 0xFF || second != 0xD8) return kJpegScanNoSoi;
  for (;;) {
    int marker;
    // Bytes before the next FF are skipped, and repeated FF fill bytes are passed over.
    do {
      if (TakeByte(file, &marker) != 0) return kJpegScanEnded;
    } while (marker != 0xFF);
    while (marker == 0xFF) {
      if (TakeByte(file, &marker) != 0) return kJpegScanEnded;
    }
    // The outputs then hold the last frame header seen, or stay as the caller set them when none
    // was seen.
    if (marker == 0xDA || marker == 0xD9) return 0;  // SOS, EOI
    int16_t result;
    if (IsFrameMarker(marker)) {
      result = ReadFrameHeader(file, width, height, components);
    } else {
      int32_t length = 0;
      result = TakeInt16(file, &length, kJpegScanLengthCut, kJpegScanLengthCutLow);
      // A segment length counts its own two bytes, so values below 2 are refused and 2 skips
      // nothing.
      if (result == 0 && length < 2) result = kJpegScanShortSegment;
      if (result == 0) result = SkipScanBytes(file, length - 2);
    }
    if (result != 0) return result;
  }
}

void SetLowBytes(const uint8_t* bytes, uint32_t* words, int32_t n) {
  // The high 24 bits are kept: word 0x11223344 with byte 0xAB becomes 0x112233AB.
  for (int32_t i = 0; i < n; ++i) words[i] = (words[i] & 0xFFFFFF00u) | bytes[i];
}
