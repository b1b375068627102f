// The settings file layout shared by presets (".kv7"), memory-dot files,
// undo files and the cached settings: big-endian int32 fields taken from
// the ParameterBlock, then the raw preview block and the thumbnail block.
#pragma once
#include <cstdint>
#include <vector>

#include "files/paths.h"
#include "platform/files.h"
#include "sdk/host_interface.h"

struct PluginGlobals;
struct ParameterBlock;

constexpr int32_t kPresetVersion = 200;
constexpr int32_t kPresetFirstVersion = 1;        // the oldest version a writer wrote
constexpr int32_t kPresetColourVersion = 190;     // colour words from here on
constexpr int32_t kPresetThumbnailVersion = 200;  // thumbnail block from here on
constexpr int32_t kThumbnailBufferSize = 49152;   // the reader's JPEG buffer
constexpr int32_t kRawPreviewSkipBytes = 12288;   // pixels of a 64 x 64 raw preview
constexpr int32_t kStoredThumbnailMaxSide = 128;
constexpr int32_t kThumbnailSide = 128;
constexpr int32_t kThumbnailQuality = 80;
constexpr int16_t kPresetFileDone = 1;  // success of a whole save or read

enum PresetReadMode : int { kPresetApply = 0, kPresetPreview = 1 };
enum PresetWriteMode : int { kPresetScriptMode = 0, kPresetFileMode = 1 };

// The eleven integer settings in file order, by slot.
constexpr int kPresetIntegerCount = 11;
extern const int kPresetIntegerSlots[kPresetIntegerCount];

// Everything a read takes from a file, held until the whole file has been read.
struct PresetValues {
  int32_t version;
  int32_t integers[kPresetIntegerCount];
  int32_t fractions[3];  // value x 100
  bool hasColours;
  int32_t colours[6];
  int32_t shape;
  int32_t stripeKind;
  int32_t randomSeed;
  int32_t thumbnailWidth;  // stored size of the last picture block, 0..128
  int32_t thumbnailHeight;
  bool thumbnailFound;
  std::vector<uint8_t> thumbnailJpeg;  // the JPEG bytes of a kind-1 picture block
  std::vector<uint8_t> rawPreview;     // an old writer's side x side RGB preview
  int32_t rawPreviewSide = 0;
  // Whether every picture block read whole: a raw preview of kind 0, or of a
  // side 1..128 whose pixels the file holds; a thumbnail block of kind 0, of
  // kind 1 whose count fits the reader's buffer, or of a larger kind, whose
  // bytes the file holds. Load does without it; the batch re-render does not.
  bool pictureWhole = false;
};

// 1 after a complete save; 99 when no file can be created; -20 when a write
// failed (the file at the path is left as it was).
int16_t SavePresetFile(PluginGlobals* globals, const PathRecord* path);
int16_t WritePresetParameters(PluginGlobals* globals, FileHandle file, int mode, PIWriteDescriptor writer);
int16_t WriteThumbnailBlock(PluginGlobals* globals, FileHandle file, bool header, int32_t width, int32_t height,
                            int32_t quality);

// Reads a file as far as its version reaches (below 190 without colour
// words, below 200 ending after the seed). 99 when it cannot be opened; -19
// when it ends inside its settings (the seed included) or a raw preview does
// not fit, and then nothing is applied; 1 otherwise. A thumbnail block that
// is cut or whose count does not fit costs only its picture.
int16_t ReadPresetValues(FileHandle file, PresetValues* values);
int16_t ReadPresetFile(PluginGlobals* globals, const PathRecord* path, int readMode, bool* foundThumbnail);
int16_t LoadPresetFile(PluginGlobals* globals, const PathRecord* path);
int16_t LoadStateFile(PluginGlobals* globals, const PathRecord* path);
// The batch re-render's read, which saves the file again: LoadPresetFile for
// a file of a version 1..200 that reads whole, its picture blocks included
// (pictureWhole). Any other file gives -19 and changes nothing, so that a
// text, an icon, an archive or a preset with a damaged picture is never
// written over.
int16_t LoadWholePresetFile(PluginGlobals* globals, const PathRecord* path);

// The Load button: the defaults, then the file, so that fields an older
// version lacks take the defaults; a file that cannot be read changes
// nothing, the preset thumbnail included. The result codes of ReadPresetFile.
int16_t LoadPresetOverDefaults(PluginGlobals* globals, const PathRecord* path);
// The same into a ParameterBlock alone, without the picture.
int16_t LoadPresetIntoParameterBlock(ParameterBlock* block, const char* path);
void ApplyPresetValues(ParameterBlock* block, const PresetValues* values);
void WritePresetLayout(const ParameterBlock* block, uint8_t* bytes);  // the 100 bytes before the thumbnail
constexpr int kPresetLayoutBytes = 100;
