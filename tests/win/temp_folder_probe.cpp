// Under Wine: the temporary folder that the state files live in, as Windows
// reports it, and the fixed fallback "C:\Windows\Temp\" when it reports none
// (a TMP longer than MAX_PATH makes GetTempPathA give 0). Prints
// "temp_folder_probe: ok" or what failed.
#include <windows.h>

#include <cstring>
#include <string>

#include "files/paths.h"
#include "platform/files.h"
#include "tests/win/probe_support.h"

namespace {

void SetTempVariables(const char* value) {
  SetEnvironmentVariableA("TMP", value);
  SetEnvironmentVariableA("TEMP", value);
}

std::string TempPath(const char* name) {
  PathRecord record;
  std::memset(record.path, 'x', sizeof record.path);
  if (MakeTempPath(&record, name) != 0) return "(refused)";
  return record.path;
}

}  // namespace

int main() {
  SetTempVariables("C:\\qb temp");
  Expect(TempPath("Quillabrand undo 0") == "C:\\qb temp\\Quillabrand undo 0", "the reported folder and the name");
  Expect(TempPath(nullptr) == "C:\\qb temp\\", "the reported folder alone");

  const std::string tooLong = "C:\\" + std::string(300, 'q');
  SetTempVariables(tooLong.c_str());
  char reported[MAX_PATH + 1];
  Expect(GetTempPathA(MAX_PATH, reported) == 0, "Windows reports no temporary folder for a TMP past MAX_PATH");
  Expect(TempPath("Quillabrand undo 0") == "C:\\Windows\\Temp\\Quillabrand undo 0", "the fallback and the name");
  char folder[kPathSize];
  Expect(GetPlatformTempFolder(folder, kPathSize) && std::strcmp(folder, "C:\\Windows\\Temp\\") == 0,
         "the platform's fallback folder");
  Expect(!GetPlatformTempFolder(folder, 16), "a fallback that does not fit the caller's field is refused");
  // A name that does not fit behind the fallback leaves an empty path.
  PathRecord record;
  Expect(MakeTempPath(&record, std::string(250, 'n').c_str()) == kPathSize && record.path[0] == 0,
         "a name too long for the fallback");
  return FinishProbe("temp_folder_probe");
}
