/*
 * Builds the double-NUL filter strings of the file dialogs from one table indexed by
 * FileDialogType. The same table also gives each type's default extension. FindFilter
 * bounds-checks the type and applies the table's save and open flags, so a type that a dialog does
 * not offer yields an empty filter. KeepChosenFile splits a chosen path into its name and folder.
 */
#include <cstring>

#include "files/text_strings.h"
#include "ui/file_dialogs.h"

namespace {
struct FileTypeFilter {
  const char* description;
  const char* pattern;
  bool inSave, inOpen;
};
// The row order must match the values of FileDialogType, since the type is used directly as the
// index.
constexpr FileTypeFilter kFileTypeFilters[] = {
    {"Bitmap files (*.bmp)", "*.bmp", true, true},     {"Quillabrand presets (*.kv7)", "*.kv7", true, true},
    {"Photoshop files (*.psd)", "*.psd", true, false}, {"HTML files (*.html)", "*.html", true, false},
    {"LDraw files (*.ldr)", "*.ldr", true, false},     {"All files (*.*)", "*.*", false, true},
    {"Wavefront files (*.obj)", "*.obj", true, false},
};
constexpr int32_t kFileTypeCount = int32_t(sizeof kFileTypeFilters / sizeof kFileTypeFilters[0]);

const FileTypeFilter* FindFilter(int32_t type, bool forSave) {
  if (type < 0 || type >= kFileTypeCount) return nullptr;
  const FileTypeFilter& filter = kFileTypeFilters[type];
  return (forSave ? filter.inSave : filter.inOpen) ? &filter : nullptr;
}
}  // namespace

int32_t BuildFileFilter(char* out, int32_t capacity, int32_t type, bool forSave) {
  if (!out || capacity < 2) return 0;
  // Both first bytes are cleared, so every early return leaves a valid empty double-NUL list.
  out[0] = out[1] = '\0';
  const FileTypeFilter* filter = FindFilter(type, forSave);
  if (!filter) return 0;
  const int32_t description = int32_t(std::strlen(filter->description)) + 1;
  const int32_t pattern = int32_t(std::strlen(filter->pattern)) + 1;
  // "Bitmap files (*.bmp)" takes 21 bytes and "*.bmp" 6, so the filter needs 28 bytes and 27 is
  // returned.
  if (description + pattern + 1 > capacity) return 0;
  std::memcpy(out, filter->description, size_t(description));
  std::memcpy(out + description, filter->pattern, size_t(pattern));
  out[description + pattern] = '\0';
  return description + pattern;
}

const char* DefaultExtensionFor(int32_t type) {
  if (type < 0 || type >= kFileTypeCount) return "";
  const char* pattern = kFileTypeFilters[type].pattern;
  // "*.kv7" gives "kv7", by skipping the "*."; "*.*" gives "".
  return std::strcmp(pattern, "*.*") == 0 ? "" : pattern + 2;
}

void KeepChosenFile(const char* chosenPath, char* fileTitle, char* folder) {
  if (!chosenPath) return;
  if (fileTitle) GetFileNamePart(fileTitle, chosenPath);
  if (folder) GetFolderPart(folder, chosenPath);
}
