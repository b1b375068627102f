// The operating system's file calls. Paths are in the "\" form the rest of
// the system uses; the POSIX side turns the separators into "/" at the call.
// Every path is at most 259 characters; a longer one is refused.
#pragma once
#include <cstdint>

// A file descriptor on POSIX, a HANDLE on Windows.
using FileHandle = intptr_t;
constexpr FileHandle kNoFileHandle = -1;
constexpr int kPlatformPathSize = 260;

enum class FileOpenMode {
  Read,       // an existing regular file
  Write,      // created when missing, kept when present; position 0
  CreateNew,  // created, refused when the name exists
};

enum class FileSeekOrigin { Start, Current, End };

struct FolderEntry {
  char name[kPlatformPathSize];
  bool isDirectory;
  bool isReadOnly;
};
// Returns false to stop the listing.
using FolderEntryVisitor = bool (*)(const FolderEntry* entry, void* context);

bool OpenPlatformFile(const char* path, FileOpenMode mode, FileHandle* file);
// Both report the bytes moved; a read at the end of the file succeeds with fewer.
bool ReadPlatformFile(FileHandle file, void* data, int32_t count, int32_t* moved);
bool WritePlatformFile(FileHandle file, const void* data, int32_t count, int32_t* moved);
bool SeekPlatformFile(FileHandle file, int64_t offset, FileSeekOrigin origin);
bool GetPlatformFileSize(FileHandle file, int64_t* size);
bool SetPlatformFileEnd(FileHandle file);
bool ClosePlatformFile(FileHandle file);

bool DeletePlatformFile(const char* path);
// Never replaces an existing file.
bool RenamePlatformFile(const char* from, const char* to);
// Moves a finished file over its target in one step.
bool ReplacePlatformFile(const char* from, const char* to);
// An existing folder is no failure.
bool MakePlatformFolder(const char* path);
bool HidePlatformFile(const char* path);
bool ListPlatformFolder(const char* folder, FolderEntryVisitor visit, void* context);

// The user's temporary folder, or the platform's own when it has none
// (Windows: C:\Windows\Temp\; POSIX: a private folder under /tmp, never one
// taken against the current folder); false when neither can be used. It ends
// with "\".
bool GetPlatformTempFolder(char* out, int capacity);
// False when there is none; created when missing; no final "\".
bool GetPlatformDesktopFolder(char* out, int capacity);
