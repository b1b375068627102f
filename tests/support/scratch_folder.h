// A new folder of its own under TMPDIR (or /tmp) that is also the temporary
// folder while it lives: the plug-in's state files, undo files and exports
// land in it and go with it.
#pragma once

#include <string>

#include "files/paths.h"

struct ScratchFolder {
  std::string path;  // empty when the folder could not be made
  std::string savedTmp;

  ScratchFolder();
  // Removes the folder with all in it and gives TMPDIR back its old value.
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // A native path in the folder, its portable form, and that form in a path record.
  std::string Native(const std::string& name) const { return path + "/" + name; }
  std::string Portable(const std::string& name) const;
  PathRecord Record(const std::string& name) const;
};
