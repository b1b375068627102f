#include "files/preset_file.h"

#include <algorithm>
#include <cstring>

#include "files/file_io.h"
#include "files/preset_thumbnail.h"
#include "files/script_params.h"
#include "params/effect_defaults.h"
#include "records/plugin_records.h"
#include "sdk/module_variant.h"

const int kPresetIntegerSlots[kPresetIntegerCount] = {
    Slot::glue,  Slot::overlap, Slot::stripes,    Slot::warping, Slot::softness, Slot::doublure,
    Slot::color, Slot::zoom,    Slot::complexity, Slot::hue,     Slot::merge,
};

void WritePresetLayout(const ParameterBlock* block, uint8_t* bytes) {
  uint8_t* at = bytes;
  auto put = [&at](int32_t value) {
    PutInt32BE(at, value);
    at += 4;
  };
  put(kPresetVersion);
  for (int slot : kPresetIntegerSlots) put(block->slots[slot]);
  for (int i = 0; i < 3; ++i) put(int32_t(double(GetSlotFloat(block, Slot::floatSettings + i)) * 100.0));
  for (int i = 0; i < 6; ++i) put(int32_t(uint16_t(GetSlotInt16(block, Slot::gradientColours, i))));
  put(block->slots[Slot::shape]);
  put(block->slots[Slot::stripeKind]);
  put(0);  // raw preview block: none
  put(block->slots[Slot::randomSeed]);
}

int16_t WriteThumbnailBlock(PluginGlobals* globals, FileHandle file, bool header, int32_t width, int32_t height,
                            int32_t quality) {
  return WriteThumbnailJpegBlock(globals, file, header, width, height, quality, nullptr, nullptr, nullptr);
}

int16_t WritePresetParameters(PluginGlobals* globals, FileHandle file, int mode, PIWriteDescriptor writer) {
  ParameterBlock* block = GetParameterBlock(globals);
  if (mode == kPresetScriptMode) return PutScriptParameters(globals, writer);
  block->slots[Slot::presetVersion] = kPresetVersion;
  uint8_t bytes[kPresetLayoutBytes];
  WritePresetLayout(block, bytes);
  int32_t count = kPresetLayoutBytes;
  int16_t result = WriteFileBlock(file, &count, bytes);
  if (result != 0) return result;
  const bool small = GetModuleVariant() == ModuleVariant32;
  const int32_t side = small ? kSmallThumbnailSide : kThumbnailSide;
  return WriteThumbnailBlock(globals, file, true, side, side, small ? kSmallThumbnailQuality : kThumbnailQuality);
}

int16_t SavePresetFile(PluginGlobals* globals, const PathRecord* path) {
  SafeSave save;
  if (!path || BeginSafeSave(&save, path) != 0) return kFileOpenError;
  int16_t result = WritePresetParameters(globals, save.file, kPresetFileMode, nullptr);
  result = EndSafeSave(&save, result);
  return result == 0 ? kPresetFileDone : result;
}

// A read that checks every length against the bytes the file still holds.
struct PresetReader {
  FileHandle file;
  int64_t remaining;
  int16_t result;
};

// Whether count more bytes lie in the file; a count it does not hold fails the read.
static bool ReserveBytes(PresetReader* reader, int64_t count) {
  if (reader->result != 0) return false;
  if (count < 0 || count > reader->remaining) {
    reader->result = kFileReadError;
    return false;
  }
  reader->remaining -= count;
  return true;
}

static void ReadExactly(PresetReader* reader, void* data, int32_t count) {
  int32_t moved = count;
  if (ReadFileBlock(reader->file, &moved, data) != 0 || moved != count) reader->result = kFileReadError;
}

static int32_t TakeInt32(PresetReader* reader) {
  uint8_t bytes[4];
  if (!ReserveBytes(reader, 4)) return 0;
  ReadExactly(reader, bytes, 4);
  return reader->result == 0 ? GetInt32BE(bytes) : 0;
}

static void SkipBytes(PresetReader* reader, int64_t count) {
  if (ReserveBytes(reader, count) && SkipFileBytes(int32_t(count), reader->file) != 0) reader->result = kFileReadError;
}

static void TakeBytes(PresetReader* reader, int64_t count, std::vector<uint8_t>* bytes) {
  if (!ReserveBytes(reader, count)) return;
  bytes->resize(size_t(count));
  ReadExactly(reader, bytes->data(), int32_t(count));
}

static int32_t ClampStoredSide(int32_t side) { return std::clamp(side, 0, kStoredThumbnailMaxSide); }

// Old writers' RGB preview, taken by the size its pixels occupy. The seed
// follows it, so a block that does not fit cuts the settings.
static void ReadRawPreviewBlock(PresetReader* reader, PresetValues* values) {
  values->thumbnailWidth = values->thumbnailHeight = 0;
  if (TakeInt32(reader) == 0) return;
  const int32_t stored = TakeInt32(reader);
  const int32_t side = ClampStoredSide(stored);
  TakeInt32(reader);  // second value, not used
  values->thumbnailWidth = values->thumbnailHeight = side;
  // A side the clamp changed leaves pixels unread or reads 12288 bytes that
  // no writer put there.
  if (side != stored || side == 0) values->pictureWhole = false;
  if (side == 0) {
    SkipBytes(reader, kRawPreviewSkipBytes);
    return;
  }
  TakeBytes(reader, int64_t(side) * side * 3, &values->rawPreview);
  values->rawPreviewSide = side;
}

// The JPEG thumbnail block ends the file, so damage in it costs the picture
// alone: a block cut short, or whose count does not fit the file, leaves no
// picture and no stored size. Only kind 1 within the reader's buffer is
// decoded; any other block is skipped by its count. The block is whole
// when it is of kind 0, of kind 1 within the buffer or of a larger kind, and
// the file holds its bytes.
static void ReadJpegBlock(PresetReader* reader, PresetValues* values) {
  values->thumbnailWidth = values->thumbnailHeight = 0;
  const int32_t kind = TakeInt32(reader);
  if (reader->result != 0) values->pictureWhole = false;  // a version-200 file cut before its block
  if (kind == 0) return;
  const int32_t width = ClampStoredSide(TakeInt32(reader));
  const int32_t height = ClampStoredSide(TakeInt32(reader));
  const int32_t count = TakeInt32(reader);
  const bool decoded = kind == 1 && count <= kThumbnailBufferSize;
  if (decoded)
    TakeBytes(reader, count, &values->thumbnailJpeg);
  else
    SkipBytes(reader, count);
  if (!decoded && kind < 2) values->pictureWhole = false;
  if (reader->result != 0) {
    values->thumbnailJpeg.clear();
    values->pictureWhole = false;
    return;
  }
  values->thumbnailWidth = width;
  values->thumbnailHeight = height;
}

int16_t ReadPresetValues(FileHandle file, PresetValues* values) {
  PresetReader reader = {file, 0, 0};
  if (!GetPlatformFileSize(file, &reader.remaining)) return kFileReadError;
  PresetValues read = {};
  read.pictureWhole = true;
  // Every version reads: the gates below decide which fields it has.
  read.version = TakeInt32(&reader);
  for (int32_t& value : read.integers) value = TakeInt32(&reader);
  for (int32_t& value : read.fractions) value = TakeInt32(&reader);
  read.hasColours = read.version >= kPresetColourVersion;
  if (read.hasColours)
    for (int32_t& value : read.colours) value = TakeInt32(&reader);
  read.shape = TakeInt32(&reader);
  read.stripeKind = TakeInt32(&reader);
  ReadRawPreviewBlock(&reader, &read);
  read.randomSeed = TakeInt32(&reader);
  if (reader.result != 0) return reader.result;
  if (read.version >= kPresetThumbnailVersion) ReadJpegBlock(&reader, &read);
  *values = read;
  return 0;
}

void ApplyPresetValues(ParameterBlock* block, const PresetValues* values) {
  for (int i = 0; i < kPresetIntegerCount; ++i) block->slots[kPresetIntegerSlots[i]] = values->integers[i];
  for (int i = 0; i < 3; ++i) SetSlotFloat(block, Slot::floatSettings + i, float(values->fractions[i] * 0.01));
  if (values->hasColours)
    for (int i = 0; i < 6; ++i) SetSlotInt16(block, Slot::gradientColours, i, int16_t(uint16_t(values->colours[i])));
  block->slots[Slot::shape] = values->shape;
  block->slots[Slot::stripeKind] = values->stripeKind;
  block->slots[Slot::randomSeed] = values->randomSeed;
  ClampEffectSettings(block);
}

static int16_t ReadPresetPath(const char* path, PresetValues* values) {
  FileHandle file;
  if (OpenPlainPathFile(path, &file, 0) != 0) return kFileOpenError;
  int16_t result = ReadPresetValues(file, values);
  ClosePlatformFile(file);
  return result == 0 ? kPresetFileDone : result;
}

// The picture of a file read whole into the preset thumbnail, and its stored size.
static bool TakePresetPicture(PluginGlobals* globals, PresetValues* values) {
  globals->thumbnailWidth = values->thumbnailWidth;
  globals->thumbnailHeight = values->thumbnailHeight;
  if (!values->rawPreview.empty())
    values->thumbnailFound = DecodeRawPreview(globals, values->rawPreview.data(), values->rawPreviewSide);
  if (!values->thumbnailJpeg.empty())
    values->thumbnailFound =
        DecodeThumbnailBlock(globals, values->thumbnailJpeg.data(), int32_t(values->thumbnailJpeg.size()),
                             values->thumbnailWidth, values->thumbnailHeight);
  return values->thumbnailFound;
}

// A file a preset writer could have written: a version one of them wrote
// and whole picture blocks. Icons, pictures, databases and libraries often
// read as some version with zero words where the blocks' kinds fall, so the
// version decides for most of them.
static bool IsWholePreset(const PresetValues* values) {
  return values->version >= kPresetFirstVersion && values->version <= kPresetVersion && values->pictureWhole;
}

// ReadPresetFile, or with wholeOnly the read that refuses a file that is not
// a whole preset.
static int16_t ReadPresetPathInto(PluginGlobals* globals, const PathRecord* path, int readMode, bool wholeOnly,
                                  bool* foundThumbnail) {
  if (foundThumbnail) *foundThumbnail = false;
  if (!path) return kFileOpenError;
  PresetValues values;
  int16_t result = ReadPresetPath(path->path, &values);
  if (result != kPresetFileDone) return result;
  if (wholeOnly && !IsWholePreset(&values)) return kFileReadError;
  if (readMode == kPresetApply) ApplyPresetValues(GetParameterBlock(globals), &values);
  const bool found = TakePresetPicture(globals, &values);
  if (foundThumbnail) *foundThumbnail = found;
  return result;
}

int16_t ReadPresetFile(PluginGlobals* globals, const PathRecord* path, int readMode, bool* foundThumbnail) {
  return ReadPresetPathInto(globals, path, readMode, false, foundThumbnail);
}

int16_t LoadPresetFile(PluginGlobals* globals, const PathRecord* path) {
  bool found;
  return ReadPresetFile(globals, path, kPresetApply, &found);
}

int16_t LoadStateFile(PluginGlobals* globals, const PathRecord* path) {
  bool found;
  return ReadPresetFile(globals, path, kPresetApply, &found);
}

int16_t LoadWholePresetFile(PluginGlobals* globals, const PathRecord* path) {
  bool found;
  return ReadPresetPathInto(globals, path, kPresetApply, true, &found);
}

static void ApplyPresetOverDefaults(ParameterBlock* block, const PresetValues* values) {
  WriteEffectDefaults(block);
  ApplyPresetValues(block, values);
}

int16_t LoadPresetOverDefaults(PluginGlobals* globals, const PathRecord* path) {
  if (!path) return kFileOpenError;
  PresetValues values;
  int16_t result = ReadPresetPath(path->path, &values);
  if (result != kPresetFileDone) return result;
  ApplyPresetOverDefaults(GetParameterBlock(globals), &values);
  TakePresetPicture(globals, &values);
  return result;
}

int16_t LoadPresetIntoParameterBlock(ParameterBlock* block, const char* path) {
  PresetValues values;
  int16_t result = ReadPresetPath(path, &values);
  if (result != kPresetFileDone) return result;
  ApplyPresetOverDefaults(block, &values);
  return result;
}
