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
  std::strncpy(record.path, portable.c_str(), kPathSize - 1);
  return record;
}

StartedRun::StartedRun(const HostImage& image, Rect filterRect) {
  OpenHostDocument(session, image, ExportsTestEntry);
  session.filterRect = filterRect;
  for (int16_t selector : {int16_t(SelectorPrepare), int16_t(SelectorStart)}) {
    PrepareFilterRecord(session);
    SetActiveHostSession(&session);
    int16_t r = 0;
    ExportsTestEntry(selector, &session.record, &session.data, &r);
    EXPECT_EQ(r, noErr) << "selector " << selector;
  }
  globals = reinterpret_cast<PluginGlobals*>(FindSessionHandle(session, reinterpret_cast<Handle>(session.data))->data);
  globals->result = &result;
  globals->parameterBlock =
      reinterpret_cast<ParameterBlock*>(FindSessionHandle(session, session.record.parameters)->data);
  SetActiveHostSession(&session);
}

StartedRun::~StartedRun() { SetActiveHostSession(nullptr); }
