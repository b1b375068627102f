/*
 * Turns a path the user chose in a file prompt into an action: saving or loading settings there,
 * remembering its folder and name in the ParameterBlock, taking a source folder, or building
 * output paths beside a source file. Chosen paths of kPathSize characters or more are refused
 * before anything changes.
 */
#include "files/file_prompts.h"

#include <cstdio>
#include <cstring>

#include "files/file_io.h"
#include "files/preset_file.h"
#include "files/text_strings.h"
#include "records/plugin_records.h"

void GetSavePromptName(const PluginGlobals* globals, char* name) {
  CopyText(name, GetParameterBlock(globals)->presetName);
  CutExtension(name);
}

void RememberChosenSettingsFile(PluginGlobals* globals, const char* chosenPath) {
  ParameterBlock* block = GetParameterBlock(globals);
  if (!chosenPath || std::strlen(chosenPath) >= kPathSize) return;
  GetFileNamePart(block->presetName, chosenPath);
  GetFolderPart(block->settingsFolder, chosenPath);
}

int16_t SavePresetToChosenPath(PluginGlobals* globals, const char* chosenPath) {
  if (!chosenPath || std::strlen(chosenPath) >= kPathSize) return kFileOpenError;
  RememberChosenSettingsFile(globals, chosenPath);
  PathRecord path;
  CopyText(path.path, chosenPath);
  return SavePresetFile(globals, &path);
}

bool OpenPresetFromChosenPath(PluginGlobals* globals, const char* chosenPath) {
  if (!chosenPath || std::strlen(chosenPath) >= kPathSize) return false;
  PathRecord path;
  CopyText(path.path, chosenPath);
  // The name and folder are remembered only after the load succeeds, so a failed open leaves them
  // as they were.
  if (LoadPresetOverDefaults(globals, &path) != kPresetFileDone) return false;
  RememberChosenSettingsFile(globals, chosenPath);
  return true;
}

bool TakeSourceFolder(char* folderText, const char* chosenPath) {
  if (!folderText || !chosenPath || std::strlen(chosenPath) >= kPathSize) return false;
  GetFolderPart(folderText, chosenPath);
  return true;
}

int16_t MakeNumberedOutputPath(const PathRecord* source, PathRecord* out, int number, int count,
                               const char* newExtension, int webSafe, const char* suffix, bool blank) {
  if (!source || !out) return kNoPathRecord;
  const char* separator = blank ? " " : "";
  bool hasSuffix = suffix && suffix[0];
  bool hasExtension = newExtension && newExtension[0];
  // With no suffix, no new extension and a single output, the source path is returned unchanged.
  if (!hasSuffix && count <= 1 && !hasExtension) {
    CopyPathRecord(out, source);
    return 0;
  }
  char name[kPathSize], extension[kPathSize], folder[kPathSize];
  GetFileNamePart(name, source->path);
  GetExtension(extension, name);
  if (hasExtension) {
    if (std::strlen(newExtension) >= kPathSize) {
      out->path[0] = 0;
      return kPathSize;
    }
    CopyText(extension, newExtension);
  }
  GetFolderPart(folder, source->path);
  CutExtension(name);
  if (webSafe == 1) MakeWebSafeName(name);
  char middle[kPathSize + 2] = "";
  // A suffix takes the place of the number, and the number appears only for two or more outputs:
  // number 7 with count 12 gives " 007" with blank set, or "007" without it.
  if (hasSuffix)
    std::snprintf(middle, sizeof middle, "%s%s", separator, suffix);
  else if (count >= 2)
    std::snprintf(middle, sizeof middle, "%s%03d", separator, number);
  char joined[3 * kPathSize + 2];
  int length = std::snprintf(joined, sizeof joined, "%s%s%s", name, middle, extension);
  // The joined name must fit in kPathSize with its terminator. When it does not, out is emptied
  // and kPathSize is returned rather than a cut-down name.
  if (length < 0 || length >= kPathSize) {
    out->path[0] = 0;
    return kPathSize;
  }
  return JoinPath(out, folder, joined, kPathSize);
}

int16_t ChangePathExtension(const PathRecord* source, PathRecord* out, const char* newExtension, int webSafe) {
  return MakeNumberedOutputPath(source, out, 0, 1, newExtension, webSafe, nullptr, false);
}

int16_t CopyFileTo(const PathRecord* from, const PathRecord* to) {
  FileHandle input;
  SafeSave save;
  if (!from || !to || OpenPathFile(from, &input, 0) != 0) return kFileOpenError;
  if (BeginSafeSave(&save, to) != 0) {
    ClosePlatformFile(input);
    return kFileOpenError;
  }
  uint8_t piece[4096];
  int16_t result = 0;
  // Copies in 4096-byte pieces until a read returns 0 bytes or a call fails. The first failure
  // goes to EndSafeSave, which then discards the partial copy, and that failure's code is returned
  // ahead of the save's.
  for (;;) {
    int32_t count = sizeof piece;
    result = ReadFileBlock(input, &count, piece);
    if (result != 0 || count == 0) break;
    result = WriteFileBlock(save.file, &count, piece);
    if (result != 0) break;
  }
  ClosePlatformFile(input);
  int16_t saved = EndSafeSave(&save, result);
  return result != 0 ? result : saved;
}
