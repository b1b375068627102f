/*
 * Names, reads and writes the state files in the temporary folder. Each path joins the product
 * word with a dot or undo number and goes through MakeTempPath. Memory dots and cached settings
 * are settings files, saved and loaded by the preset code. The memory-dot map is a fixed-size
 * block: a big-endian version word followed by one big-endian 32-bit kept flag per dot, written
 * through a safe save and read only when complete.
 */
#include "files/state_files.h"

#include <cstdio>

#include "files/file_io.h"
#include "files/preset_file.h"
#include "records/plugin_records.h"
#include "files/preset_thumbnail.h"
#include "image/image_buffer.h"

const char kMemdotMapName[] = "Quillabrand memdot map 3";
const char kCachedSettingsName[] = "Quillabrand cached settings C";

static const char kProductWord[] = "Quillabrand";

int16_t MemoryDotPath(PathRecord* record, int dot, int mode) {
  char name[64];
  // Dot 3 gives the product word followed by " memory dot 3.kv7".
  std::snprintf(name, sizeof name, "%s memory dot %d%s", kProductWord, dot, ".kv7");
  return MakeTempPath(record, name);
}

int16_t UndoFilePath(PathRecord* record, int index) {
  char name[64];
  std::snprintf(name, sizeof name, "%s undo %d", kProductWord, index);
  return MakeTempPath(record, name);
}

int16_t TempPicturePath(PathRecord* record) {
  char name[64];
  std::snprintf(name, sizeof name, "%s temp image.png", kProductWord);
  return MakeTempPath(record, name);
}

int16_t SaveMemoryDot(PluginGlobals* globals, int dot) {
  PathRecord path;
  // A path the builder refuses is skipped and the save's own result is dropped, so the call always
  // returns 0.
  if (MemoryDotPath(&path, dot, 0) == 0) SavePresetFile(globals, &path);
  return 0;
}

bool LoadMemoryDotThumbnail(const PathRecord* path, ImageBuffer* destination, PluginGlobals* globals, int32_t side,
                            bool* fileRead) {
  // Cleared first, so the preset thumbnail reflects only this file.
  ClearThumbnail(globals);
  bool found = false;
  const bool read = ReadPresetFile(globals, path, kPresetPreview, &found) == kPresetFileDone;
  if (fileRead) *fileRead = read;
  if (!read || !found) return false;
  // Attaching forgets the tiles: free them first.
  FreeImageBuffer(destination);
  AttachImageBuffer(destination, globals, &GetWorkBlock(globals)->kernelTables);
  if (!CreateImageBufferNoBorder(destination, side, side, Rgba8, WrapModeClamp)) return false;
  CopyThumbnailTo(globals, destination);
  return true;
}

int16_t LoadMemoryDot(PluginGlobals* globals, int dot) {
  PathRecord path;
  if (MemoryDotPath(&path, dot, 0) == 0) LoadStateFile(globals, &path);
  return 0;
}

int16_t WriteMemdotMap(PluginGlobals* globals) {
  const WorkBlock* work = GetWorkBlock(globals);
  PathRecord path;
  SafeSave save;
  if (!work || MakeTempPath(&path, kMemdotMapName) != 0 || BeginSafeSave(&save, &path) != 0) return kFileOpenError;
  uint8_t bytes[kMemdotMapBytes];
  PutInt32BE(bytes, kMemdotMapVersion);
  // The flag of dot d sits at byte 4 + 4d, after the 4-byte version: dot 3's flag is at byte 16.
  for (int dot = 0; dot < kMemoryDotCount; ++dot) PutInt32BE(bytes + 4 + 4 * dot, work->dotKept[dot]);
  int32_t count = kMemdotMapBytes;
  // EndSafeSave receives the write's result, and its return becomes the call's.
  return EndSafeSave(&save, WriteFileBlock(save.file, &count, bytes));
}

void ReadMemdotMap(PluginGlobals* globals) {
  WorkBlock* work = GetWorkBlock(globals);
  PathRecord path;
  FileHandle file;
  if (!work || MakeTempPath(&path, kMemdotMapName) != 0 || OpenPathFile(&path, &file, 0) != 0) return;
  uint8_t bytes[kMemdotMapBytes];
  int32_t count = kMemdotMapBytes;
  int16_t result = ReadFileBlock(file, &count, bytes);
  ClosePlatformFile(file);
  // A short map is not trusted in part: the flags stay cleared.
  if (result != 0 || count != kMemdotMapBytes) return;
  // Any nonzero stored word counts as kept and is stored as 1.
  for (int dot = 0; dot < kMemoryDotCount; ++dot) work->dotKept[dot] = GetInt32BE(bytes + 4 + 4 * dot) != 0 ? 1 : 0;
}

int16_t SaveCachedSettings(PluginGlobals* globals) {
  PathRecord path;
  if (MakeTempPath(&path, kCachedSettingsName) != 0) return kFileOpenError;
  return SavePresetFile(globals, &path);
}

int16_t LoadCachedSettings(PluginGlobals* globals) {
  PathRecord path;
  if (MakeTempPath(&path, kCachedSettingsName) != 0) return kFileOpenError;
  return LoadPresetFile(globals, &path);
}
