// --preset: a preset file read as Load reads it becomes the fourteen
// entries of the replayed descriptor.
#include <gtest/gtest.h>

#include <string>

#include "records/plugin_records.h"
#include "files/preset_file.h"
#include "host/host_settings.h"
#include "tests/support/native_files.h"
#include "tests/support/scratch_folder.h"

namespace {

const DescriptorEntry* FindEntry(const HostDescriptor& d, uint32_t key) {
  for (const DescriptorEntry& e : d)
    if (e.key == key) return &e;
  return nullptr;
}

TEST(PresetReplayTest, TurnsAPresetIntoTheFourteenEntries) {
  // A version-200 preset: eleven integers by slot, three fractions, six
  // colour words, shape, stripe kind, no raw preview, seed and no thumbnail.
  std::vector<uint8_t> bytes;
  AppendBe32(&bytes, kPresetVersion);
  for (int slot : kPresetIntegerSlots) {
    int32_t value = slot == Slot::glue ? 4 : slot == Slot::overlap ? 33 : slot == Slot::merge ? 2 : 50;
    AppendBe32(&bytes, value);
  }
  for (int i = 0; i < 3 + 6; ++i) AppendBe32(&bytes, 0);
  for (int32_t value : {2, 3, 0, 1234, 0}) AppendBe32(&bytes, value);
  ScratchFolder scratch;
  const std::string path = scratch.Native("look.kv7");
  WriteNativeFile(path, bytes);

  HostDescriptor d;
  std::string error;
  ASSERT_TRUE(ReadPresetDescriptor(path, d, error)) << error;
  EXPECT_EQ(d.size(), 14u);
  const struct {
    const char* key;
    int32_t integer;
    const char* code;
  } expected[] = {{"GLUE", 0, "GL04"}, {"0002", 33, nullptr}, {"0011", 2, nullptr},
                  {"Qsky", 0, "Qs02"}, {"Qtky", 0, "Qt03"},   {"0014", 1234, nullptr}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.key);
    const DescriptorEntry* entry = FindEntry(d, FourCharCode(e.key[0], e.key[1], e.key[2], e.key[3]));
    ASSERT_NE(entry, nullptr);
    if (e.code)
      EXPECT_EQ(entry->enumValue, FourCharCode(e.code[0], e.code[1], e.code[2], e.code[3]));
    else
      EXPECT_EQ(entry->integer, e.integer);
  }

  // A short file is no preset, and nothing is put.
  bytes.resize(20);
  WriteNativeFile(path, bytes);
  HostDescriptor none;
  EXPECT_FALSE(ReadPresetDescriptor(path, none, error));
  EXPECT_NE(error.find("not a readable preset"), std::string::npos) << error;
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(ReadPresetDescriptor(path + ".missing", none, error));
  EXPECT_NE(error.find("cannot open preset"), std::string::npos) << error;
}

}  // namespace
