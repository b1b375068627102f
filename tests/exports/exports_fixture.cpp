/*
 * Builds the shared fixture: a sorted listing of a native folder, and a scratch folder that also
 * serves as TMPDIR while it lives. It also starts a run in process on a substitute host session,
 * stopped inside Start. The destructor deletes the scratch folder and restores the old TMPDIR, or
 * unsets it if there was none.
 */
#include "exports_fixture.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>

#include "host/host_session.h"

std::vector<std::string> ListNativeFolder(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  // readdir returns names in no set order, so they are sorted to let listings be compared
  // directly.
  std::sort(names.begin(), names.end());
  return names;
}

ScratchFolder::ScratchFolder() {
  const char* tmp = std::getenv("TMPDIR");
  savedTmp = tmp ? tmp : "";
  std::string pattern = (tmp && *tmp ? std::string(tmp) : std::string("/tmp")) + "/qb-exports-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data())) path = buffer.data();
  setenv("TMPDIR", path.c_str(), 1);
}

ScratchFolder::~ScratchFolder() {
  // Removes only a path that holds the mkdtemp pattern. chmod comes first so that anything a test
  // made read-only cannot stop the removal.
  if (!path.empty() && path.find("/qb-exports-") != std::string::npos) {
    const std::string command = "chmod -R u+w '" + path + "' && rm -rf '" + path + "'";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not remove " << path;
  }
  if (savedTmp.empty()) {
    unsetenv("TMPDIR");
  } else {
    setenv("TMPDIR", savedTmp.c_str(), 1);
  }
}

PathRecord ScratchFolder::Record(const std::string& name) const {
  PathRecord record{};
  const std::string portable = ToPortablePath(Native(name));
  // Copies at most kPathSize - 1 bytes; the zeroed record supplies the terminator.
  std::strncpy(record.path, portable.c_str(), kPathSize - 1);
  return record;
}

StartedRun::StartedRun(const HostImage& image, Rect filterRect) {
  OpenHostDocument(session, image, PluginEntryInProcess);
  session.filterRect = filterRect;
  globals = StopInsideStart(session, &result);
  EXPECT_NE(globals, nullptr) << "Prepare or Start failed";
}

StartedRun::~StartedRun() { SetActiveHostSession(nullptr); }
