// Settings that outlive a run: the cached settings written after the dialog
// and read by a later run that the host gives no descriptor.
#include <gtest/gtest.h>

#include <string>

#include "host/host_session.h"
#include "host/host_settings.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/started_run.h"

TEST(SettingsPersistence, ARunWithoutDescriptorUsesTheCachedSettingsOfTheDialogRun) {
  ScratchFolder folder;
  HostSession first;
  OpenHostDocument(first, PatternImage(40, 30, plugInModeRGBColor), PluginEntryInProcess);
  std::string problem;
  for (const char* setting : {"stripes=33", "glue=difference", "shape=4", "seed=321"}) {
    ASSERT_TRUE(PutSettingText(setting, first.playDescriptor, problem)) << problem;
  }
  first.hasPlayDescriptor = true;
  first.playInfo = plugInDialogDisplay;  // the dialog shows, and OK keeps its settings
  ASSERT_EQ(RunFilter(first, false).result, noErr);

  HostSession second;  // a new host with no descriptor for the plug-in
  OpenHostDocument(second, PatternImage(40, 30, plugInModeRGBColor), PluginEntryInProcess);
  // The host offers its descriptor procedures but has nothing recorded to play.
  ASSERT_EQ(RunFilter(second, false).result, noErr);
  EXPECT_EQ(second.result.samples, first.result.samples);

  HostSession plain;  // the defaults look different, so the cache was what counted
  OpenHostDocument(plain, PatternImage(40, 30, plugInModeRGBColor), PluginEntryInProcess);
  ScratchFolder empty;

  ASSERT_EQ(RunFilter(plain, false).result, noErr);
  EXPECT_NE(plain.result.samples, first.result.samples);
}
