/*
 * Tests the text helpers that work on C strings and on counted strings, where a length byte comes
 * before the characters. They cover searching, length and case folding, splitting paths into name,
 * folder and extension, cleaning file names, conversion between C and counted text, numeric
 * filtering and integer parsing, extension checks, and small append, copy and escape helpers. Each
 * test calls the helpers directly on local buffers, most of which are changed in place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "files/text_strings.h"

TEST(TextStrings, FindTextCases) {
  struct Case {
    const char* pattern;
    const char* text;
    bool ignoreCase;
    int expected;
  };
  // FindText returns the index of the first match, so "b" in "abcb" gives 1, and ignoreCase folds
  // the case. It returns -1 for no match, an empty pattern, empty or null text, or a pattern
  // longer than the text.
  const Case cases[] = {
      {"\\", "C:\\a\\b", false, 2},  {"KV7", "x.kv7", true, 2}, {"KV7", "x.kv7", false, -1},
      {"longer", "long", false, -1}, {"", "text", false, -1},   {"a", "", false, -1},
      {"a", nullptr, false, -1},     {"b", "abcb", false, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindText(c.pattern, c.text, c.ignoreCase), c.expected)
        << c.pattern << " in " << (c.text ? c.text : "(none)");
}

TEST(TextStrings, LengthAndLowerCase) {
  EXPECT_EQ(GetTextLength(nullptr), 0);
  EXPECT_EQ(GetTextLength("abc"), 3);
  std::string big(40000, 'x');
  // The length is capped at 32767, even for a 40000-character string.
  EXPECT_EQ(GetTextLength(big.c_str()), 32767);
  EXPECT_EQ(ToLowerAscii('Q'), 'q');
  // Upper-case letters fold to lower case, while '[' just past 'Z' and high bytes stay as they
  // are.
  EXPECT_EQ(ToLowerAscii(0xC4), 0xC4);  // only A to Z fold
  EXPECT_EQ(ToLowerAscii('['), '[');
}

TEST(TextStrings, FileNameFolderAndExtension) {
  struct Case {
    const char* path;
    const char* fileName;
    const char* folder;
    const char* extension;
  };
  // The file name is the part after the last backslash, and the folder keeps its trailing
  // backslash. The extension runs from the last dot and includes it. A lone "." counts as having
  // no extension.
  const Case cases[] = {
      {"C:\\a\\b.kv7", "b.kv7", "C:\\a\\", ".kv7"},
      {"C:\\a\\", "", "C:\\a\\", ""},
      {"bare.kv7", "bare.kv7", "", ".kv7"},
      {"a.b.kv7", "a.b.kv7", "", ".kv7"},
      {"noext", "noext", "", ""},
      {"x", "x", "", ""},
      {".", ".", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    char out[300];
    GetFileNamePart(out, c.path);
    EXPECT_STREQ(out, c.fileName) << c.path;
    GetFolderPart(out, c.path);
    EXPECT_STREQ(out, c.folder) << c.path;
    GetExtension(out, c.path);
    EXPECT_STREQ(out, c.extension) << c.path;
  }
  GetFileNamePart(nullptr, "x");  // a missing output does nothing
  char cut[] = "a.b.kv7";
  // CutExtension cuts at the last dot only, and a name with no dot is left unchanged.
  CutExtension(cut);
  EXPECT_STREQ(cut, "a.b");
  char plain[] = "plain";
  CutExtension(plain);
  EXPECT_STREQ(plain, "plain");
}

TEST(TextStrings, SanitizeFileName) {
  // The tab becomes a space, and the colon, slash and backslash each become an underscore.
  char text[] = "\x8E\x8F\xE9\tA:b/c\\d";
  SanitizeFileName(text);
  EXPECT_STREQ(text, "__\x89 A_b_c_d");
  // Characters Windows refuses in names, as typed and as made from high
  // bytes: 0xDC gives "|", 0x9C "<", 0x9E ">", 0x8A "*", 0x9F "?", 0x82 '"'.
  char refused[] = "a<b>c\"d|e?f*g \xDC\x9C\x9E\x8A\x9F\x82";
  SanitizeFileName(refused);
  EXPECT_STREQ(refused, "a_b_c_d_e_f_g ______");
  char web[] = "my pic:1";
  // MakeWebSafeName turns the space and the colon into underscores.
  MakeWebSafeName(web);
  EXPECT_STREQ(web, "my_pic_1");
}

TEST(TextStrings, CountedConversions) {
  uint8_t buffer[400];
  std::memset(buffer, 'z', 300);
  buffer[300] = 0;
  // A 300-character text gets a count byte of 255, the most one byte can hold.
  ConvertTextToCounted(buffer);
  EXPECT_EQ(buffer[0], 255);
  EXPECT_EQ(buffer[1], 'z');
  uint8_t round[256] = "hello";
  // Converting "hello" gives the count 5, and converting back restores the terminated text.
  ConvertTextToCounted(round);
  EXPECT_EQ(round[0], 5);
  ConvertCountedToText(round);
  EXPECT_STREQ(reinterpret_cast<char*>(round), "hello");
}

TEST(TextStrings, NumericFilters) {
  char text[] = "a1.5-x+2";
  // Digits, '.', '-' and '+' are kept, and every other character is dropped.
  FilterNumericChars(text, true);
  EXPECT_STREQ(text, "1.5-+2");
  char integer[] = "a1.5-x+2";
  // The integer filter also drops the '.', so "1.5" becomes "15".
  FilterIntegerChars(integer);
  EXPECT_STREQ(integer, "15-+2");
  std::string longText(600, '7');
  FilterIntegerChars(&longText[0]);
  EXPECT_EQ(std::strlen(longText.c_str()), 255u);  // cut at the working copy
  uint8_t counted[256] = {5, 'a', '1', '-', 'b', '9'};
  // The count byte is updated too: the five characters "a1-b9" filter to "1-9" with a count of 3.
  FilterCountedNumericChars(counted);
  EXPECT_EQ(counted[0], 3);
  EXPECT_EQ(std::memcmp(counted + 1, "1-9", 3), 0);
}

TEST(TextStrings, ParseCountedInteger) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  // Spaces around the digits are allowed. Values past the range clamp to 2147483647 or
  // -2147483647, not to INT32_MIN. An inner space, a lone minus, empty text and a leading plus all
  // fail.
  const Case cases[] = {
      {"  42  ", true, 42},
      {"-17", true, -17},
      {"12345678901", true, 2147483647},
      {"-99999999999", true, -2147483647},
      {"4294967296", true, 2147483647},
      {"1 2", false, 0},
      {"-", false, 0},
      {"", false, 0},
      {"+5", false, 0},
  };
  for (const Case& c : cases) {
    uint8_t counted[256];
    // Each case is built as a counted string, with the length in byte 0 and no terminator.
    counted[0] = uint8_t(std::strlen(c.text));
    std::memcpy(counted + 1, c.text, counted[0]);
    int32_t value = 0;
    EXPECT_EQ(ParseCountedInteger(counted, &value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(TextStrings, SmallFacilities) {
  char text[64] = "pic";
  AppendJpegExtension(text);
  EXPECT_STREQ(text, "pic.jpg");
  AppendChar(text, '!');
  EXPECT_STREQ(text, "pic.jpg!");
  // The result is the index of the last occurrence, so the last dot in "a.b.c" is at 3, and -1
  // means the character is absent.
  EXPECT_EQ(FindLastCharForward("a.b.c", '.'), 3);
  EXPECT_EQ(FindLastCharForward("", '.'), -1);
  EXPECT_EQ(FindLastDot("abc"), -1);
  const uint8_t bytes[] = {1, 0, 0xFF, 7, 0, 0xFF};
  EXPECT_EQ(FindLastMeaningfulByte(bytes, 6), 3);
  EXPECT_EQ(FindLastMeaningfulByte(bytes + 4, 2), 1);
  // A length of zero gives -1.
  EXPECT_EQ(FindLastMeaningfulByte(bytes, 0), -1);
  char separated[] = "C:\\out\\";
  CutFinalSeparator(separated);
  EXPECT_STREQ(separated, "C:\\out");
  char sub[4];
  // The copy runs from index 1 up to but not including index 4, and returns the 3 characters
  // copied.
  EXPECT_EQ(CopySubstring(sub, sizeof sub, "abcdef", 1, 4), 3);
  EXPECT_STREQ(sub, "bcd");
  char url[16];
  // A space becomes '+', '/' becomes its hex digits "2f" with no percent sign, and the high byte
  // becomes '+'. With a size of 4 the output stops after three characters and a terminator.
  EscapeUrlText(url, sizeof url, "a b/\xE9");
  EXPECT_STREQ(url, "a+b2f+");
  EscapeUrlText(url, 4, "a/b");
  EXPECT_STREQ(url, "a2f");
  EXPECT_TRUE(IsBlankOrControl(' '));
  // 0x80 counts as blank or control, as the space does.
  EXPECT_TRUE(IsBlankOrControl(0x80));
  EXPECT_FALSE(IsBlankOrControl('!'));
  EXPECT_TRUE(HasJpegExtension("X.JPEG"));
  EXPECT_TRUE(HasGifExtension("a.GIF"));
  EXPECT_TRUE(HasPngExtension("a.png"));
  // A name where .psd is not the last extension is still accepted.
  EXPECT_TRUE(HasPsdExtension("a.psd.bak"));
  EXPECT_FALSE(HasBmpExtension("a.bm"));
  const uint8_t countedName[] = {5, 'a', '.', 'b', 'm', 'p'};
  EXPECT_TRUE(CountedHasBmpExtension(countedName));
  EXPECT_FALSE(CountedHasJpegExtension(countedName));
  char bmp[32] = "Photo.JPG";
  // The whole name is lower-cased as well as given the .bmp extension.
  ChangeExtensionToBmp(bmp);
  EXPECT_STREQ(bmp, "photo.bmp");
  char lower[] = "AbC";
  LowerCaseText(lower);
  EXPECT_STREQ(lower, "abc");
  char mac[] = "\x8E\xA5\xF0x";
  ConvertMacRomanToWindows(mac);
  EXPECT_STREQ(mac, "\xE9\x95\x01x");
  ConvertWindowsToMacRoman(mac);  // the other direction does nothing
  EXPECT_STREQ(mac, "\xE9\x95\x01x");
  char under[] = "a b c";
  SpacesToUnderscores(under);
  EXPECT_STREQ(under, "a_b_c");
  uint8_t from[256] = {2, 'h', 'i'}, to[256] = {};
  CopyCountedText(to, from);
  EXPECT_EQ(std::memcmp(to, from, 256), 0);
  char line[16] = "x";
  AppendLineBreak(line);
  // The line break is "<br>" followed by a carriage return.
  EXPECT_STREQ(line, "x<br>\r");
}
