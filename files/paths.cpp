/*
 * Builds 260-byte path records: temporary and desktop paths, folder-and-name joins and numbered
 * names, and creates or hides folders through platform calls. A join that would not fit,
 * terminator included, leaves an empty path and returns the size it exceeded instead of 0. Most
 * builders end in JoinPath.
 */
#include "files/paths.h"

#include "files/file_io.h"
#include "files/text_strings.h"
#include "platform/files.h"

#include <cstdio>
#include <cstring>

// Either separator counts, so JoinPath adds no "\" after a folder ending in "/"; an empty text
// gives false.
static bool EndsWithSeparator(const char* text) {
  int length = GetTextLength(text);
  return length > 0 && (text[length - 1] == '\\' || text[length - 1] == '/');
}

// A separator goes in only after a non-empty folder that lacks one. For example, "C:\Temp" and
// "a.txt" need 7 + 1 + 5 + 1 = 14 bytes and give "C:\Temp\a.txt"; an empty folder gives the name
// alone.
int16_t JoinPath(PathRecord* out, const char* folder, const char* name, int capacity) {
  if (!out || !folder || !name) return 0;
  size_t folderLength = std::strlen(folder);
  size_t separator = (folderLength == 0 || EndsWithSeparator(folder)) ? 0 : 1;
  size_t nameLength = std::strlen(name);
  if (capacity > kPathSize) capacity = kPathSize;
  if (folderLength + separator + nameLength + 1 > size_t(capacity)) {
    out->path[0] = 0;
    return int16_t(capacity);
  }
  // The name may lie inside the output record: move it into place first.
  std::memmove(out->path + folderLength + separator, name, nameLength + 1);
  // The name was moved together with its NUL, so copying the folder's bytes now completes the
  // string. Copying the folder first would overwrite a name held at the start of the record.
  std::memmove(out->path, folder, folderLength);
  if (separator) out->path[folderLength] = '\\';
  return 0;
}

// One more "\" at the end, refused like a join that does not fit.
static int16_t AppendSeparator(PathRecord* record) {
  size_t length = std::strlen(record->path);
  // There must be room for the separator and the NUL: a 258-character path grows to 259
  // characters, and a 259-character path is refused.
  if (length + 2 > size_t(kPathSize)) {
    record->path[0] = 0;
    return kPathSize;
  }
  record->path[length] = '\\';
  record->path[length + 1] = 0;
  return 0;
}

int16_t MakeTempPath(PathRecord* record, const char* name) {
  if (!record) return kNoPathRecord;
  char folder[kPathSize];
  if (!GetPlatformTempFolder(folder, kPathSize)) {
    record->path[0] = 0;
    return kFileOpenError;  // no folder to keep the file in
  }
  // A null name joins as empty, which gives the temp folder with a trailing separator.
  return JoinPath(record, folder, name ? name : "", kPathSize);
}

int16_t MakeTempPathWithSeparator(PathRecord* record, const char* name) {
  if (!record) return kNoPathRecord;
  int16_t result = MakeTempPath(record, name);
  if (result != 0) return result;
  return AppendSeparator(record);
}

int16_t MakeDesktopPath(PathRecord* record, const char* name) {
  if (!record) return kNoPathRecord;
  char folder[kPathSize];
  // Falls back to "C:". A "\" always goes between folder and name, even after a folder that
  // already ends in one.
  if (!GetPlatformDesktopFolder(folder, kPathSize)) CopyText(folder, "C:");
  char tail[kPathSize + 1] = "\\";
  if (name && std::strlen(name) >= kPathSize) {
    record->path[0] = 0;
    return kPathSize;
  }
  if (name) AppendText(tail, name);
  size_t folderLength = std::strlen(folder);
  if (folderLength + std::strlen(tail) + 1 > size_t(kPathSize)) {
    record->path[0] = 0;
    return kPathSize;
  }
  CopyText(record->path, folder);
  AppendText(record->path, tail);
  return 0;
}

int16_t JoinRecordPath(PathRecord* out, const PathRecord* folder, const char* name, bool asFolder) {
  if (!folder) return 0;
  char copy[kPathSize];
  // Joining from a copy lets out be the same record as folder.
  CopyText(copy, folder->path);
  int16_t result = JoinPath(out, copy, name, kPathSize);
  if (result == 0 && asFolder && out) result = AppendSeparator(out);
  return result;
}

int16_t JoinWithRecordFolder(PathRecord* out, const PathRecord* record, const char* name) {
  char folder[kPathSize] = "";
  if (record) GetFolderPart(folder, record->path);
  return JoinPath(out, folder, name, kPathSize);
}

int16_t JoinPathCopyingName(PathRecord* out, const char* folder, const char* name, uint8_t* flag) {
  if (flag) *flag = 0;
  if (!name || std::strlen(name) >= kPathSize) {
    if (out && name) out->path[0] = 0;
    // A null name returns 0 and writes nothing; a name of 260 or more characters empties out and
    // returns 260.
    return name ? int16_t(kPathSize) : int16_t(0);
  }
  char copy[kPathSize];
  CopyText(copy, name);
  return JoinPath(out, folder, copy, kPathSize);
}

void CopyIntoPathRecord(PathRecord* out, const char* buffer, int count) {
  if (!out || !buffer) return;
  // The count is clamped to 0..260 and the last byte is forced to NUL, so the record always ends
  // terminated, even when the buffer is not.
  if (count > kPathSize) count = kPathSize;
  std::memmove(out->path, buffer, size_t(count < 0 ? 0 : count));
  out->path[kPathSize - 1] = 0;
}

void CopyPathRecord(PathRecord* out, const PathRecord* source) {
  if (out && source && out != source) std::memcpy(out->path, source->path, kPathSize);
}

void GetPathFileName(const PathRecord* record, char* out) {
  if (record && out) GetFileNamePart(out, record->path);
}

int16_t GetPathFolder(const PathRecord* record, PathRecord* out) {
  if (!record || !out) return kFolderMissingArgument;
  GetFolderPart(out->path, record->path);
  return 0;
}

int16_t MakeSubfolder(const PathRecord* folder, const char* name, PathRecord* out) {
  if (!folder || !name || !out) return kSubfolderMissingArgument;
  // Joined as a folder, so the path ends in "\": "C:\a\" and "b" give "C:\a\b\".
  int16_t result = JoinRecordPath(out, folder, name, true);
  if (result != 0) return result;
  return CreateFolderAt(out);
}

int16_t CreateFolderAt(const PathRecord* record) {
  if (!record) return kNoPathRecord;
  char folder[kPathSize];
  CopyText(folder, record->path);
  CutFinalSeparator(folder);
  return MakePlatformFolder(folder) ? int16_t(0) : kFileOpenError;
}

int16_t HideFileAt(const PathRecord* record) {
  if (!record) return kNoPathRecord;
  return HidePlatformFile(record->path) ? int16_t(0) : kFileOpenError;
}

bool MakeNumberedName(char* out, int capacity, const char* name, int number) {
  char extension[kPathSize];
  char stem[kPathSize];
  if (!out || capacity < 1) return false;
  out[0] = 0;
  if (!name || std::strlen(name) >= kPathSize) return false;
  GetExtension(extension, name);
  CopyText(stem, name);
  CutExtension(stem);
  // "photo.jpg" with 3 gives "photo 3.jpg". A negative or too-large snprintf count means the text
  // did not fit.
  int length = std::snprintf(out, size_t(capacity), "%s %d%s", stem, number, extension);
  if (length < 0 || length >= capacity) {
    out[0] = 0;
    return false;
  }
  return true;
}
