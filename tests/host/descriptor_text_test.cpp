// The descriptor's text form: round trips, setting names, and replay files
// that must be refused with a message.
#include "host/descriptor_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "host/host_settings.h"
#include "sdk/host_interface.h"
#include "tests/support/scratch_folder.h"

namespace {

// Builds an entry with only key and type set, so the other fields keep DescriptorEntry's defaults,
// and SameEntries compares those fields too; the parser must give unused fields the same defaults
// for round trips to match.
DescriptorEntry Entry(uint32_t key, uint32_t type) {
  DescriptorEntry e;
  e.key = key;
  e.type = type;
  return e;
}

// Entries must match in the same order, field by field; `number` is compared with `!=`, so a
// double must read back bit for bit, not just close.
bool SameEntries(const HostDescriptor& a, const HostDescriptor& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].key != b[i].key || a[i].type != b[i].type || a[i].enumType != b[i].enumType ||
        a[i].enumValue != b[i].enumValue || a[i].integer != b[i].integer || a[i].number != b[i].number)
      return false;
  }
  return true;
}

// Each of the four types appears once, and each uses an edge value: the lowest 32-bit integer, a
// double with no exact binary form, and keys made of spaces or holding the comment sign and a
// quote.
TEST(DescriptorTextTest, RoundTripsEveryType) {
  HostDescriptor d;
  DescriptorEntry glue = Entry(FourCharCode("GLUE"), FourCharCode("enum"));
  glue.enumType = FourCharCode("GLty");
  glue.enumValue = FourCharCode("GL26");
  d.push_back(glue);
  DescriptorEntry overlap = Entry(FourCharCode("0002"), FourCharCode("long"));
  // Written as -2147483647 - 1 because the literal 2147483648 does not fit in an int before
  // negation.
  overlap.integer = -2147483647 - 1;
  d.push_back(overlap);
  // The key holds '#' and a quote, so the written line must keep the parser from cutting the line
  // at '#' or ending the key early; otherwise the round trip below fails.
  DescriptorEntry number = Entry(FourCharCode("a#b'"), FourCharCode("doub"));
  number.number = 0.1;
  d.push_back(number);
  DescriptorEntry flag = Entry(FourCharCode("    "), FourCharCode("bool"));
  flag.integer = 1;
  d.push_back(flag);

  std::string text = FormatDescriptorText(d);
  EXPECT_NE(text.find("'GLUE' enum 'GLty' 'GL26'"), std::string::npos) << text;
  // The formatter adds a readable comment after the enum line, and the parse below must skip it.
  EXPECT_NE(text.find("# glue hard diff"), std::string::npos) << text;
  HostDescriptor back;
  std::string error;
  ASSERT_TRUE(ParseDescriptorText(text, back, error)) << error;
  EXPECT_TRUE(SameEntries(back, d)) << text;
}

// Six settings in name = value form, with a trailing comment, CRLF, a blank line and a
// comment-only line, all of which must be skipped; "hard light" shows a value may contain a space.
TEST(DescriptorTextTest, ReadsSettingNamesAsTheirKeys) {
  HostDescriptor d;
  std::string error;
  ASSERT_TRUE(
      ParseDescriptorText("overlap = 30\nglue = hard light  # a comment\nshape=3\r\n\n# only a comment\n"
                          "seed = 2047\nstripekind = 4\nmerge = 2\n",
                          d, error))
      << error;
  ASSERT_EQ(d.size(), 6u);
  EXPECT_EQ(d[0].key, FourCharCode("0002"));
  EXPECT_EQ(d[0].integer, 30);
  EXPECT_EQ(d[1].key, FourCharCode("GLUE"));
  EXPECT_EQ(d[1].enumType, FourCharCode("GLty"));
  EXPECT_EQ(d[1].enumValue, FourCharCode("GL11"));
  EXPECT_EQ(d[2].enumValue, FourCharCode("Qs03"));
  EXPECT_EQ(d[3].key, FourCharCode("0014"));
  EXPECT_EQ(d[4].enumValue, FourCharCode("Qt04"));
  EXPECT_EQ(d[5].key, FourCharCode("0011"));  // merge is a plain integer
  EXPECT_EQ(d[5].type, FourCharCode("long"));
}

// PutSettingText overwrites the entry that already has the setting's key and appends any new key,
// so overlap replaces '0002' in place and glue becomes the third entry, leaving '0003' between
// them untouched.
TEST(DescriptorTextTest, SetOptionsOverrideEarlierEntries) {
  HostDescriptor d;
  std::string error;
  ASSERT_TRUE(ParseDescriptorText("'0002' long 10\n'0003' long 20\n", d, error)) << error;
  ASSERT_TRUE(PutSettingText("overlap=55", d, error)) << error;
  ASSERT_TRUE(PutSettingText("glue=Difference", d, error)) << error;
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].integer, 55);
  EXPECT_EQ(d[2].enumValue, FourCharCode("GL04"));
  // Text without '=' is refused, and the error names the expected form.
  EXPECT_FALSE(PutSettingText("overlap", d, error));
  EXPECT_NE(error.find("name=value"), std::string::npos);
}

// Every case must fail, name its fault and leave the descriptor empty. The last case has a valid
// first line, so parsing is all or nothing, and the duplicate check covers a quoted key and a
// setting name that map to the same key.
TEST(DescriptorTextTest, RefusesHostileText) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"'0002' long 99999999999\n", "line 1: '99999999999' is not a 32-bit integer"},
      {"'0002' long 12abc\n", "not a 32-bit integer"},
      {"'0002' long\n", "not a 32-bit integer"},
      {"\n'GL' long 1\n", "line 2: expected a key"},
      {"'GLUE\x01' long 1\n", "expected a key"},
      {"'GLUE' frob 1\n", "unknown type 'frob'"},
      {"'GLUE' enum GLty GL01\n", "single quotes"},
      {"'0002' long 5 6\n", "unexpected text"},
      {"'00ff' doub nan\n", "finite"},
      {"'00ff' doub 1e999\n", "finite"},
      {"'00bb' bool yes\n", "true or false"},
      {"glue = nonsense\n", "glue takes 1..62 or a name"},
      {"hue = 101\n", "hue takes 0..100"},
      {"seed = -1\n", "seed takes 0..2047"},
      {"shape = 99999999999999999999\n", "shape takes 1..7"},
      {"colour = 5\n", "unknown setting 'colour'"},
      {"overlap 5\n", "expected 'key' type value or name = value"},
      {"'0002' long 1\noverlap = 2\n", "line 2: key '0002' given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    HostDescriptor d;
    std::string error;
    EXPECT_FALSE(ParseDescriptorText(c.text, d, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_TRUE(d.empty());
  }
}

// The first call sends one line of 2000 characters, and the second sends 300 short valid entries;
// each must break a different limit.
TEST(DescriptorTextTest, RefusesOversizedText) {
  HostDescriptor d;
  std::string error;
  EXPECT_FALSE(ParseDescriptorText(std::string(2000, ' ') + "\n", d, error));
  EXPECT_NE(error.find("too long"), std::string::npos) << error;
  std::string many;
  for (int i = 0; i < 300; ++i) {
    char key[5];
    // "k%03d" gives four characters for i up to 999, so the five-byte buffer holds the key and its
    // terminator.
    std::snprintf(key, sizeof key, "k%03d", i);
    many += std::string("'") + key + "' long 1\n";
  }
  EXPECT_FALSE(ParseDescriptorText(many, d, error));
  EXPECT_NE(error.find("too many"), std::string::npos) << error;
}

TEST(DescriptorTextTest, FilesRoundTripAndBadFilesAreNamed) {
  ScratchFolder scratch;
  const std::string path = scratch.Native("descriptor.txt");
  HostDescriptor d;
  std::string error;
  ASSERT_TRUE(PutSettingText("zoom=12", d, error)) << error;
  ASSERT_TRUE(WriteDescriptorFile(path, d, error)) << error;
  HostDescriptor back;
  ASSERT_TRUE(ReadDescriptorFile(path, back, error)) << error;
  EXPECT_TRUE(SameEntries(back, d));

  // The length-10 constructor keeps the NUL that a plain literal would stop at. The temporary
  // stream is closed at the end of the statement, before the read.
  std::ofstream(path, std::ios::binary) << std::string("zoom = 1\0\n", 10);
  EXPECT_FALSE(ReadDescriptorFile(path, back, error));
  EXPECT_NE(error.find("not a text file"), std::string::npos) << error;
  std::ofstream(path, std::ios::binary) << "zoom = 1000\n";
  EXPECT_FALSE(ReadDescriptorFile(path, back, error));
  // The error must name both the file path and the line, so the reader adds the path to the
  // parser's line message.
  EXPECT_NE(error.find(path + ", line 1"), std::string::npos) << error;
  EXPECT_FALSE(ReadDescriptorFile(path + ".missing", back, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
