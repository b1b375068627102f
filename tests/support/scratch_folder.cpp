/*
 * ScratchFolder makes a fresh folder under TMPDIR, or /tmp, and points TMPDIR at it while the
 * object lives. The destructor removes the folder and restores the earlier TMPDIR. Portable and
 * Record give names in it in the plug-in's forms.
 */
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/support/native_files.h"

namespace {
constexpr char kScratchPrefix[] = "/qb-scratch-";
}  // namespace

ScratchFolder::ScratchFolder() {
  const char* tmp = std::getenv("TMPDIR");
  savedTmp = tmp ? tmp : "";
  // An empty TMPDIR counts as unset. For example, TMPDIR "/var/t" gives the pattern
  // "/var/t/qb-scratch-XXXXXX".
  const std::string pattern = (tmp && *tmp ? std::string(tmp) : std::string("/tmp")) + kScratchPrefix + "XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // mkdtemp rewrites the X's in place, so it needs this writable copy; on failure path stays
  // empty.
  if (mkdtemp(buffer.data())) path = buffer.data();
  EXPECT_FALSE(path.empty()) << "could not make " << pattern;
  setenv("TMPDIR", path.c_str(), 1);
}

ScratchFolder::~ScratchFolder() {
  // Only ever a folder this made: some tests leave read-only files behind.
  if (!path.empty() && path.find(kScratchPrefix) != std::string::npos) {
    // chmod runs first so that rm can remove files and enter folders a test made read-only.
    const std::string command = "chmod -R u+w '" + path + "' && rm -rf '" + path + "'";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not remove " << path;
  }
  // savedTmp cannot tell an empty TMPDIR from an absent one, so both end unset.
  if (savedTmp.empty()) {
    unsetenv("TMPDIR");
  } else {
    setenv("TMPDIR", savedTmp.c_str(), 1);
  }
}

std::string ScratchFolder::Portable(const std::string& name) const { return ToPortablePath(Native(name)); }

PathRecord ScratchFolder::Record(const std::string& name) const { return PortableRecord(Native(name)); }
