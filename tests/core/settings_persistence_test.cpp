// Settings that outlive a run: the cached settings written after the dialog
// and read by a later run that the host gives no descriptor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/selector_dispatch.h"
#include "host/host_session.h"
#include "host/host_settings.h"

namespace {
void QB_HOSTCALL TestEntry(int16_t selector, void* parameterBlock, intptr_t* data, int16_t* result) {
  DispatchSelector(selector, parameterBlock, data, result);
}

HostImage PatternImage() {
  HostImage image = MakeHostImage(40, 30, 3);
  for (size_t i = 0; i < image.samples.size(); ++i) image.samples[i] = static_cast<uint8_t>(i * 11);
  return image;
}

// Points the temporary folder at a new, empty place for one test.
struct FreshTempFolder {
  std::string saved;
  explicit FreshTempFolder(const std::string& name) {
    if (const char* old = std::getenv("TMPDIR")) saved = old;
    const auto dir = std::filesystem::path(::testing::TempDir()) / ("qb_fresh_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    setenv("TMPDIR", dir.c_str(), 1);
  }
  ~FreshTempFolder() {
    if (saved.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", saved.c_str(), 1);
    }
  }
};
}  // namespace

TEST(SettingsPersistence, ARunWithoutDescriptorUsesTheCachedSettingsOfTheDialogRun) {
  FreshTempFolder folder("cached");
  HostSession first;
  OpenHostDocument(first, PatternImage(), TestEntry);
  std::string problem;
  for (const char* setting : {"stripes=33", "glue=difference", "shape=4", "seed=321"}) {
    ASSERT_TRUE(PutSettingText(setting, first.playDescriptor, problem)) << problem;
  }
  first.hasPlayDescriptor = true;
  first.playInfo = plugInDialogDisplay;  // the dialog shows, and OK keeps its settings
  ASSERT_EQ(RunFilter(first, false).result, noErr);

  HostSession second;  // a new host with no descriptor for the plug-in
  OpenHostDocument(second, PatternImage(), TestEntry);
  // The host offers its descriptor procedures but has nothing recorded to play.
  ASSERT_EQ(RunFilter(second, false).result, noErr);
  EXPECT_EQ(second.result.samples, first.result.samples);

  HostSession plain;  // the defaults look different, so the cache was what counted
  OpenHostDocument(plain, PatternImage(), TestEntry);
  FreshTempFolder empty("empty");

  ASSERT_EQ(RunFilter(plain, false).result, noErr);
  EXPECT_NE(plain.result.samples, first.result.samples);
}
