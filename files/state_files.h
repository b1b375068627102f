// State files kept in the temporary folder between runs: memory-dot files,
// the memory-dot map, the cached settings and the two undo files. They are
// settings files, except the map. A missing or unreadable state file is
// skipped without a message.
#pragma once
#include <cstdint>

#include "files/paths.h"

struct PluginGlobals;
struct ImageBuffer;

constexpr int kMemoryDotFileCount = 26;  // 25 dots and the spare copy, number 25
constexpr int kSpareMemoryDot = 25;
constexpr int32_t kMemdotMapVersion = 200;
constexpr int kMemdotMapBytes = 104;

extern const char kMemdotMapName[];
extern const char kCachedSettingsName[];

// The temporary-folder path of a dot's file; 0, or the builder's refusal.
int16_t MemoryDotPath(PathRecord* record, int dot, int mode);
int16_t UndoFilePath(PathRecord* record, int index);
int16_t TempPicturePath(PathRecord* record);

int16_t SaveMemoryDot(PluginGlobals* globals, int dot);
// The thumbnail of a settings file, read in preview mode and resampled into
// destination as a side x side Rgba8 image (its old tiles freed first).
// False when the file holds none (destination as it was) or the image cannot
// be made (destination empty). The preset thumbnail is left holding the
// file's picture. fileRead, when given, tells whether the file could be read.
bool LoadMemoryDotThumbnail(const PathRecord* path, ImageBuffer* destination, PluginGlobals* globals, int32_t side,
                            bool* fileRead = nullptr);
int16_t LoadMemoryDot(PluginGlobals* globals, int dot);

// The 25 kept flags of the dots.
int16_t WriteMemdotMap(PluginGlobals* globals);
void ReadMemdotMap(PluginGlobals* globals);

int16_t SaveCachedSettings(PluginGlobals* globals);
int16_t LoadCachedSettings(PluginGlobals* globals);
