/*
 * Implements the platform file interface on Win32 with ANSI paths: a FileHandle carries the HANDLE
 * that OpenPlatformFile returns and that the read, write, seek, size, end and close calls take.
 * Each path argument passes FitsPath first, so a null, empty or too-long path fails before any
 * system call. The folder listing and the temp and desktop lookups copy their results into caller
 * buffers and fail, or fall back, when the result does not fit.
 */
#include "platform/files.h"

#include <cstring>
#include <windows.h>
#include <shlobj.h>

static HANDLE ToHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

// The length must stay below kPlatformPathSize so the path plus its terminator fits a buffer of
// that size.
static bool FitsPath(const char* path) { return path && path[0] && std::strlen(path) < size_t(kPlatformPathSize); }

bool OpenPlatformFile(const char* path, FileOpenMode mode, FileHandle* file) {
  *file = kNoFileHandle;
  if (!FitsPath(path)) return false;
  DWORD access = mode == FileOpenMode::Read ? GENERIC_READ : GENERIC_WRITE;
  // Write opens an existing file without truncating it (OPEN_ALWAYS), so old bytes past the
  // written end remain until SetPlatformFileEnd; the third mode fails when the file exists
  // (CREATE_NEW).
  DWORD disposition = mode == FileOpenMode::Read    ? OPEN_EXISTING
                      : mode == FileOpenMode::Write ? OPEN_ALWAYS
                                                    : CREATE_NEW;
  HANDLE handle = CreateFileA(path, access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  // Only disk files are kept; pipes, consoles and devices are closed and refused.
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return false;
  }
  *file = reinterpret_cast<FileHandle>(handle);
  return true;
}

bool ReadPlatformFile(FileHandle file, void* data, int32_t count, int32_t* moved) {
  *moved = 0;
  DWORD got = 0;
  // Negative counts are refused before the DWORD cast, which would turn -1 into 4294967295; a read
  // at end of file succeeds with *moved 0.
  if (count < 0 || !ReadFile(ToHandle(file), data, DWORD(count), &got, nullptr)) return false;
  *moved = int32_t(got);
  return true;
}

bool WritePlatformFile(FileHandle file, const void* data, int32_t count, int32_t* moved) {
  *moved = 0;
  DWORD put = 0;
  if (count < 0 || !WriteFile(ToHandle(file), data, DWORD(count), &put, nullptr)) return false;
  *moved = int32_t(put);
  // A short write returns false although *moved still reports the bytes written.
  return put == DWORD(count);
}

bool SeekPlatformFile(FileHandle file, int64_t offset, FileSeekOrigin origin) {
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  DWORD method = origin == FileSeekOrigin::Start     ? FILE_BEGIN
                 : origin == FileSeekOrigin::Current ? FILE_CURRENT
                                                     : FILE_END;
  return SetFilePointerEx(ToHandle(file), distance, nullptr, method) != 0;
}

bool GetPlatformFileSize(FileHandle file, int64_t* size) {
  LARGE_INTEGER value;
  if (!GetFileSizeEx(ToHandle(file), &value)) return false;
  *size = value.QuadPart;
  return true;
}

bool SetPlatformFileEnd(FileHandle file) { return SetEndOfFile(ToHandle(file)) != 0; }

bool ClosePlatformFile(FileHandle file) { return file != kNoFileHandle && CloseHandle(ToHandle(file)) != 0; }

bool DeletePlatformFile(const char* path) { return FitsPath(path) && DeleteFileA(path) != 0; }

bool RenamePlatformFile(const char* from, const char* to) {
  // MoveFileA fails when the target exists.
  return FitsPath(from) && FitsPath(to) && MoveFileA(from, to) != 0;
}

bool ReplacePlatformFile(const char* from, const char* to) {
  return FitsPath(from) && FitsPath(to) &&
         MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool MakePlatformFolder(const char* path) {
  if (!FitsPath(path)) return false;
  // An existing folder counts as success, but an existing file of that name does not.
  if (CreateDirectoryA(path, nullptr)) return true;
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool HidePlatformFile(const char* path) {
  if (!FitsPath(path)) return false;
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && SetFileAttributesA(path, attributes | FILE_ATTRIBUTE_HIDDEN) != 0;
}

bool ListPlatformFolder(const char* folder, FolderEntryVisitor visit, void* context) {
  if (!FitsPath(folder)) return false;
  char pattern[kPlatformPathSize];
  size_t length = std::strlen(folder);
  // length is at least 1 because FitsPath refused an empty path.
  bool separated = folder[length - 1] == '\\' || folder[length - 1] == '/';
  // Room for an optional backslash, the '*' and the terminator: "C:\data" (7 characters) needs 7 +
  // 1 + 2 = 10 bytes.
  if (length + (separated ? 0 : 1) + 2 > sizeof pattern) return false;
  std::strcpy(pattern, folder);
  if (!separated) std::strcat(pattern, "\\");
  std::strcat(pattern, "*");
  WIN32_FIND_DATAA found;
  HANDLE listing = FindFirstFileA(pattern, &found);
  // No match at all counts as an empty listing; any other error, such as a missing folder, fails.
  if (listing == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  bool going = true;
  do {
    // In a do-while, continue jumps to the condition, so skipping "." and ".." still advances
    // FindNextFileA.
    if (!std::strcmp(found.cFileName, ".") || !std::strcmp(found.cFileName, "..")) continue;
    FolderEntry entry;
    std::strcpy(entry.name, found.cFileName);
    entry.isDirectory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.isReadOnly = (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    // The visitor returns false to stop early; the listing still returns true.
    going = visit(&entry, context);
  } while (going && FindNextFileA(listing, &found));
  FindClose(listing);
  return true;
}

bool GetPlatformTempFolder(char* out, int capacity) {
  char folder[MAX_PATH + 1];
  DWORD length = GetTempPathA(MAX_PATH, folder);
  // A length of MAX_PATH or more is the size needed rather than a copy, and a capacity too small
  // for the result also falls back.
  if (length == 0 || length >= MAX_PATH || int(length) >= capacity) {
    static const char kFallback[] = "C:\\Windows\\Temp\\";
    if (int(sizeof kFallback) > capacity) return false;
    std::memcpy(out, kFallback, sizeof kFallback);
    return true;
  }
  // length + 1 copies the terminator as well.
  std::memcpy(out, folder, length + 1);
  return true;
}

bool GetPlatformDesktopFolder(char* out, int capacity) {
  char folder[MAX_PATH];
  if (!SHGetSpecialFolderPathA(nullptr, folder, CSIDL_DESKTOPDIRECTORY, TRUE)) return false;
  size_t length = std::strlen(folder);
  // A length below capacity leaves room for the terminator.
  if (length == 0 || length >= size_t(capacity)) return false;
  std::memcpy(out, folder, length + 1);
  return true;
}
