// Path records and the builders of paths: the temporary and desktop
// folders, joins, folder and file-name parts. Paths keep the "\" form;
// every join is bounded by the 260-byte field and refuses what would not fit.
#pragma once
#include <cstdint>

constexpr int kPathSize = 260;

struct PathRecord {
  char path[kPathSize];
};

// Results of the builders besides 0 (a refused join leaves the empty path
// and returns the capacity it did not fit).
constexpr int16_t kNoPathRecord = 1;
constexpr int16_t kSubfolderMissingArgument = 396;
constexpr int16_t kFolderMissingArgument = 398;

int16_t MakeTempPath(PathRecord* record, const char* name);
int16_t MakeTempPathWithSeparator(PathRecord* record, const char* name);
int16_t MakeDesktopPath(PathRecord* record, const char* name);
int16_t JoinPath(PathRecord* out, const char* folder, const char* name, int capacity);
int16_t JoinRecordPath(PathRecord* out, const PathRecord* folder, const char* name, bool asFolder);
int16_t JoinWithRecordFolder(PathRecord* out, const PathRecord* record, const char* name);
int16_t JoinPathCopyingName(PathRecord* out, const char* folder, const char* name, uint8_t* flag);
void CopyIntoPathRecord(PathRecord* out, const char* buffer, int count);
void CopyPathRecord(PathRecord* out, const PathRecord* source);
void GetPathFileName(const PathRecord* record, char* out);
int16_t GetPathFolder(const PathRecord* record, PathRecord* out);
int16_t MakeSubfolder(const PathRecord* folder, const char* name, PathRecord* out);
int16_t CreateFolderAt(const PathRecord* record);
int16_t HideFileAt(const PathRecord* record);
// name.ext with n becomes "name n.ext"; false (out empty) when it would not fit.
bool MakeNumberedName(char* out, int capacity, const char* name, int number);
