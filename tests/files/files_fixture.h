// A scratch folder per test that is also the temporary folder, and the
// records that the file routines take.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "tests/support/native_files.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_records.h"

class FilesTest : public ::testing::Test, protected TestRecords {
 protected:
  void SetUp() override { ASSERT_FALSE(scratch.path.empty()); }

  // A native path in the scratch folder and its portable form.
  std::string Native(const std::string& name) const { return scratch.Native(name); }
  std::string Portable(const std::string& name) const { return scratch.Portable(name); }

  ScratchFolder scratch;
  // Where the plug-in keeps its state files under the temporary folder.
  const std::string stateFolder = scratch.path + "/quillabrand-" + std::to_string(getuid()) + "/";
};
