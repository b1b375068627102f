// Reading the property list out of a Windows module file: a small module
// built here, its property list as `qbhost info` prints it, and damaged or
// truncated files that must fail without reading out of bounds.
#include "host/pe_resources.h"

#include <gtest/gtest.h>

#include <cstring>

#include "host/property_list.h"
#include "sdk/host_interface.h"

namespace {

// Little-endian writes at an offset into a buffer that is already large enough; Append32 first
// grows the buffer by four.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Append32(std::vector<uint8_t>& b, uint32_t v) {
  b.resize(b.size() + 4);
  Put32(b, b.size() - 4, v);
}

// A property list with the nine properties a filter module carries.
std::vector<uint8_t> MakePropertyList() {
  // Ten header bytes; the property count is patched in at offset 6 once every property has been
  // added.
  std::vector<uint8_t> list = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  uint32_t count = 0;
  // Each property is a signature, its key, a zero word and its data length, then the data
  // zero-padded to a multiple of four; the length field keeps the unpadded size, for example 13
  // bytes stored in 16.
  auto property = [&](const char* key, std::vector<uint8_t> data) {
    Append32(list, FourCharCode("8BIM"));
    Append32(list, FourCharCode(key[0], key[1], key[2], key[3]));
    Append32(list, 0);
    Append32(list, static_cast<uint32_t>(data.size()));
    data.resize((data.size() + 3) & ~size_t(3), 0);
    list.insert(list.end(), data.begin(), data.end());
    ++count;
  };
  // A Pascal string: a length byte, then the characters, with no terminator.
  auto pascal = [](const char* text) {
    std::vector<uint8_t> d = {static_cast<uint8_t>(std::strlen(text))};
    d.insert(d.end(), text, text + std::strlen(text));
    return d;
  };
  // A C string including its terminating zero.
  auto cText = [](const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text) + 1); };
  property("kind", {'M', 'F', 'B', '8'});
  property("name", pascal("Quillabrand..."));
  property("catg", pascal("Brackenworth"));
  property("vers", {0, 0, 4, 0});
  property("8664", cText("PluginMain"));
  std::vector<uint8_t> terminology = {0, 0, 0, 0, 'r', 'n', 'v', 'Q', 'r', 'n', 'v', 'Q', 0x80, 0x3E};
  std::vector<uint8_t> scope = cText("Brackenworth Quillabrand");
  terminology.insert(terminology.end(), scope.begin(), scope.end());
  property("hstm", terminology);
  property("mode", {0x50, 0, 0, 0});
  property("enbl", cText("in (PSHOP_ImageMode, RGBMode, GrayScaleMode, RGB48Mode, Gray16Mode) "));
  property("fici", {2, 1, 1, 0, 2, 1, 3, 0, 2, 1, 3, 0, 2, 1, 3, 0, 2, 1, 3, 0, 2, 1, 3, 0, 2, 1, 3, 0});
  // Bytes 6 to 9 take the count, which is 9 here.
  Put32(list, 6, count);
  return list;
}

constexpr uint32_t kSectionRva = 0x1000;
constexpr uint32_t kSectionFileOffset = 0x200;

// A PE32+ file with one .rsrc section holding resource PIPL 16000.
std::vector<uint8_t> MakeModule(const std::vector<uint8_t>& resource) {
  // Directory tables of 16 bytes plus 8-byte entries sit at 0, 24 and 48, the data entry at 72,
  // the UTF-16 name at 88, and the resource bytes from 100.
  std::vector<uint8_t> rsrc(100, 0);
  Put16(rsrc, 12, 1);                 // root: one named entry
  Put32(rsrc, 16, 0x80000000u | 88);  // name at 88
  Put32(rsrc, 20, 0x80000000u | 24);  // subdirectory at 24
  Put16(rsrc, 24 + 14, 1);            // id level: one id entry
  Put32(rsrc, 40, 16000);
  Put32(rsrc, 44, 0x80000000u | 48);
  Put16(rsrc, 48 + 14, 1);  // language level
  Put32(rsrc, 64, 1033);
  // Without the high bit, the offset names a data entry rather than another directory.
  Put32(rsrc, 68, 72);                 // data entry at 72
  // The data entry points by RVA: the section start plus the 100 bytes of tables that come before
  // the resource.
  Put32(rsrc, 72, kSectionRva + 100);  // data RVA
  Put32(rsrc, 76, static_cast<uint32_t>(resource.size()));
  Put16(rsrc, 88, 4);
  const char* name = "PIPL";
  // The name is a 16-bit length followed by one 16-bit unit per character.
  for (int i = 0; i < 4; ++i) Put16(rsrc, 90 + 2 * i, static_cast<uint16_t>(name[i]));
  rsrc.insert(rsrc.end(), resource.begin(), resource.end());

  std::vector<uint8_t> file(kSectionFileOffset, 0);
  file[0] = 'M';
  file[1] = 'Z';
  // Offset 0x3C holds the file offset of the PE signature, here 0x40.
  Put32(file, 0x3C, 0x40);
  Put32(file, 0x40, 0x00004550);  // "PE\0\0"
  Put16(file, 0x44, 0x8664);      // machine
  Put16(file, 0x46, 1);           // one section
  // The COFF header follows the signature at 0x44; its optional-header size of 240 puts the
  // section table 240 bytes after the optional header at 0x58.
  Put16(file, 0x54, 240);         // optional header size
  size_t optional = 0x58;
  Put16(file, optional, 0x20b);     // PE32+
  // In PE32+, the data directory count is at 108 and the directories start at 112, 8 bytes each;
  // index 2, at +16, is the resource directory.
  Put32(file, optional + 108, 16);  // data directories
  Put32(file, optional + 112 + 16, kSectionRva);
  Put32(file, optional + 112 + 20, static_cast<uint32_t>(rsrc.size()));
  size_t section = optional + 240;
  // Section header fields: virtual size at 8, RVA at 12, raw size at 16 and file offset at 20; the
  // raw data starts at 0x200, where the zero padding of file ends.
  std::memcpy(&file[section], ".rsrc", 5);
  Put32(file, section + 8, static_cast<uint32_t>(rsrc.size()));
  Put32(file, section + 12, kSectionRva);
  Put32(file, section + 16, static_cast<uint32_t>(rsrc.size()));
  Put32(file, section + 20, kSectionFileOffset);
  file.insert(file.end(), rsrc.begin(), rsrc.end());
  return file;
}

TEST(PeResourcesTest, FindsThePropertyListAndPrintsWhatAHostReads) {
  std::vector<uint8_t> list = MakePropertyList();
  std::vector<uint8_t> module = MakeModule(list);
  std::vector<uint8_t> found;
  std::string error;
  // Asking for lowercase pipl finds the resource named PIPL, so the type name is expected to match
  // without regard to case.
  ASSERT_TRUE(FindPeResource(module, "pipl", 16000, found, error)) << error;
  EXPECT_EQ(found, list);
  PropertyListInfo info;
  ASSERT_TRUE(ParsePropertyList(found, info, error)) << error;
  EXPECT_EQ(ListSupportedModes(info.modeBits), (std::vector<int>{plugInModeGrayScale, plugInModeRGBColor}));
  std::string text = FormatPropertyList(info);
  for (const char* line :
       {"kind: 8BFM (filter module)\n", "name: Quillabrand...\n", "category: Brackenworth\n", "version: 4.0\n",
        "entry point (x64): PluginMain\n", "modes: Grayscale, RGB\n",
        "enable: in (PSHOP_ImageMode, RGBMode, GrayScaleMode, RGB48Mode, Gray16Mode) \n",
        "scripting: class Qvnr, event Qvnr, terminology 16000, \"Brackenworth Quillabrand\"\n",
        "  1 flat image, no selection: input black matte, output none, flags don't copy to destination\n",
        "  7 protected transparency with selection: input black matte, output none, flags don't copy to "
        "destination, works with blank data\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
  // A different ID or a different type must not match.
  EXPECT_FALSE(FindPeResource(module, "PIPL", 16001, found, error));
  EXPECT_FALSE(FindPeResource(module, "AETE", 16000, found, error));
}

TEST(PeResourcesTest, EveryTruncationFailsCleanly) {
  std::vector<uint8_t> module = MakeModule(MakePropertyList());
  std::vector<uint8_t> found;
  std::string error;
  // Every prefix shorter than the whole file, starting from empty, must be refused.
  for (size_t length = 0; length < module.size(); ++length) {
    std::vector<uint8_t> cut(module.begin(), module.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_FALSE(FindPeResource(cut, "PIPL", 16000, found, error)) << length;
  }
}

TEST(PeResourcesTest, DamagedOffsetsFailCleanly) {
  struct Case {
    const char* name;
    size_t at;  // offset in the file
    uint32_t value;
  };
  // Each case overwrites one 32-bit field of an otherwise good module; 0x58 + 128 is the resource
  // directory's RVA, and rsrc + 44 sends the language level back to offset 0, the root.
  const size_t rsrc = kSectionFileOffset;
  const Case cases[] = {
      {"PE offset past the end", 0x3C, 0xFFFFFFF0u},
      {"not PE", 0x40, 0x12345678u},
      {"section count huge", 0x46, 0xFFFFu},
      {"resource RVA unmapped", 0x58 + 128, 0x90000000u},
      {"language level is the root again", rsrc + 44, 0x80000000u},
      {"subdirectory past the section", rsrc + 20, 0x8FFFFFF0u},
      {"name past the section", rsrc + 16, 0xFFFFFFF0u},
      {"data entry past the section", rsrc + 68, 0x7FFFFFF0u},
      {"data RVA past the file", rsrc + 72, 0xFFFFFF00u},
      {"data size huge", rsrc + 76, 0x7FFFFFFFu},
      {"section raw size huge", 0x58 + 240 + 16, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> module = MakeModule(MakePropertyList());
    Put32(module, c.at, c.value);
    std::vector<uint8_t> found;
    std::string error;
    EXPECT_FALSE(FindPeResource(module, "PIPL", 16000, found, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(PeResourcesTest, TruncatedPropertyListsAreRefused) {
  std::vector<uint8_t> list = MakePropertyList();
  PropertyListInfo info;
  std::string error;
  for (size_t length = 0; length < list.size(); ++length) {
    std::vector<uint8_t> cut(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(length));
    // Every cut falls inside the properties the count promises.
    EXPECT_FALSE(ParsePropertyList(cut, info, error)) << length;
  }
  // The first property starts after the ten-byte header, and its length field is 12 bytes into it,
  // at offset 22.
  Put32(list, 10 + 12, 0x7FFFFFFF);  // the first property's length
  EXPECT_FALSE(ParsePropertyList(list, info, error));
  EXPECT_NE(error.find("runs past the end"), std::string::npos) << error;
}

TEST(PeResourcesTest, NativeFilesAreNotWindowsModules) {
  // The start of an ELF header, which is a native file and not a PE module.
  std::vector<uint8_t> elf = {0x7F, 'E', 'L', 'F', 2, 1, 1, 0};
  EXPECT_FALSE(LooksLikePeModule(elf));
  std::vector<uint8_t> found;
  std::string error;
  EXPECT_FALSE(FindPeResource(elf, "PIPL", 16000, found, error));
  EXPECT_NE(error.find("not a Windows module"), std::string::npos) << error;
}

}  // namespace
