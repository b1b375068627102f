// A temporary folder of the test's own, so that the state files (memory
// dots, undo files) of tests running side by side never meet.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

struct TempFolderScope {
  std::string path, saved;
  TempFolderScope() {
    const char* tmp = std::getenv("TMPDIR");
    saved = tmp ? tmp : "";
    std::string pattern = (saved.empty() ? std::string("/tmp") : saved) + "/qb-ui-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data())) path = buffer.data();
    setenv("TMPDIR", path.c_str(), 1);
  }
  ~TempFolderScope() {
    if (path.find("/qb-ui-") != std::string::npos && std::system(("rm -rf '" + path + "'").c_str()) != 0)
      ADD_FAILURE() << "could not remove " << path;
    if (saved.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", saved.c_str(), 1);
    }
  }
};
