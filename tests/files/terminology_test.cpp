// The scripting terminology resource source holds exactly the bytes of the
// host's terminology layout for our event, built here from the parameter
// table the reader and writer use.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/script_params.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The data block of resources/terminology.rc: 0xNNNN words little-endian,
// strings with three-digit octal escapes and no terminator.
Bytes ParseResourceData(const std::string& source) {
  // Only the text between the first BEGIN and the last END is scanned, and at += 5 steps past the
  // word BEGIN itself.
  Bytes bytes;
  size_t at = source.find("BEGIN");
  size_t end = source.rfind("END");
  EXPECT_NE(at, std::string::npos);
  for (at += 5; at < end; ++at) {
    char c = source[at];
    // For a line comment, at jumps to the newline and the loop's ++at then moves past it.
    if (c == '/' && source[at + 1] == '/') {
      at = source.find('\n', at);
    } else if (c == '0' && source[at + 1] == 'x') {
      // The four hex digits after 0x are pushed low byte first; at += 5 together with the loop's
      // ++at skips all six characters of 0xNNNN.
      unsigned value = unsigned(std::stoul(source.substr(at + 2, 4), nullptr, 16));
      bytes.push_back(uint8_t(value));
      bytes.push_back(uint8_t(value >> 8));
      at += 5;
    } else if (c == '"') {
      // The bytes of a string are taken up to its closing quote. A backslash takes the next three
      // octal digits as one byte, and at += 3 skips those digits. Commas, spaces and other
      // characters outside words and strings add nothing.
      for (++at; source[at] != '"'; ++at) {
        if (source[at] == '\\') {
          bytes.push_back(uint8_t(std::stoul(source.substr(at + 1, 3), nullptr, 8)));
          at += 3;
        } else {
          bytes.push_back(uint8_t(source[at]));
        }
      }
    }
  }
  return bytes;
}

// Words are 16-bit and written low byte first, to match how ParseResourceData reads 0xNNNN.
void PutWord(Bytes* bytes, int value) {
  bytes->push_back(uint8_t(value));
  bytes->push_back(uint8_t(value >> 8));
}

// Four-character codes are written as four bytes, lowest byte first.
void PutCode(Bytes* bytes, uint32_t code) {
  for (int shift = 0; shift < 32; shift += 8) bytes->push_back(uint8_t(code >> shift));
}

// A text is one length byte followed by its characters with no terminator, so a length above 255
// would wrap.
void PutText(Bytes* bytes, const std::string& text) {
  bytes->push_back(uint8_t(text.size()));
  bytes->insert(bytes->end(), text.begin(), text.end());
}

// These names are indexed in step with kScriptParameters, so their order must follow that table
// entry by entry.
const char* const kParameterNames[] = {"glue",     "overlap", "stripes",     "warping",    "softness",
                                       "doublure", "color",   "zoom",        "complexity", "hue",
                                       "merge",    "shape",   "stripe kind", "random seed"};
const std::vector<std::string> kShapeNames = {"circles", "diamonds", "squares", "octagons",
                                              "TVs",     "fleurons", "points"};
const std::vector<std::string> kStripeNames = {"a", "b", "c", "d"};
const std::vector<std::string> kBlendNames = {
    "normal",     "procedural +", "procedural -", "difference",  "lighten",    "darken",     "add",
    "subtract",   "multiply",     "screen",       "hard light",  "overlay",    "superlay",   "exclusion",
    "color",      "luminance",    "linear light", "pin light",   "spin light", "vivid a",    "vivid b",
    "saturation", "hue",          "similarity",   "cross",       "harsh diff", "soft light", "bright",
    "dim",        "dodge",        "burn",         "ace",         "king",       "queen",      "jack",
    "and",        "or",           "xor",          "multibright", "hot",        "cold",       "wet",
    "dry",        "up",           "down",         "wax",         "wane",       "north",      "south",
    "east",       "west",         "hard mix",     "frontal",     "parietal",   "temporal",   "occipital",
    "limbic",     "dextrous",     "sinister",     "anterior",    "posterior",  "screendim"};

// The layout is built in this order: header words, vendor and suite texts with the suite code, the
// one event with its codes and empty texts, the parameter list, then the three enumerations.
Bytes ExpectedTerminology() {
  Bytes bytes;
  PutWord(&bytes, 1);
  bytes.push_back(1);
  bytes.push_back(0);
  PutWord(&bytes, 0);
  PutWord(&bytes, 0);
  PutWord(&bytes, 1);
  PutText(&bytes, "Brackenworth");
  PutText(&bytes, "Quillabrand");
  PutCode(&bytes, FourCharCode("Qvnr"));
  PutWord(&bytes, 1);
  PutWord(&bytes, 1);
  PutWord(&bytes, 1);
  PutText(&bytes, "Quillabrand");
  PutText(&bytes, "Makes color noise");
  PutCode(&bytes, FourCharCode("Qvnr"));
  PutCode(&bytes, FourCharCode("Qvnr"));
  PutCode(&bytes, FourCharCode("null"));
  PutText(&bytes, "");
  PutWord(&bytes, 0);
  PutCode(&bytes, FourCharCode("#ImR"));
  PutText(&bytes, "");
  PutWord(&bytes, 0xB000);
  PutWord(&bytes, kScriptParameterCount);
  // Each parameter is written as its name, its key, its type, its name again, and a flags word of
  // 0x8000 for the integer type or 0xA000 for any other type.
  for (int i = 0; i < kScriptParameterCount; ++i) {
    const ScriptParameter& parameter = kScriptParameters[i];
    PutText(&bytes, kParameterNames[i]);
    PutCode(&bytes, parameter.key);
    PutCode(&bytes, parameter.type);
    PutText(&bytes, kParameterNames[i]);
    PutWord(&bytes, parameter.type == kScriptIntegerType ? 0x8000 : 0xA000);
  }
  PutWord(&bytes, 0);
  PutWord(&bytes, 0);
  // Three enumerations follow, written in the order of the array below.
  PutWord(&bytes, 3);
  const std::pair<DescriptorTypeID, const std::vector<std::string>*> enumerations[] = {
      {kShapeEnumType, &kShapeNames}, {kStripeEnumType, &kStripeNames}, {kGlueEnumType, &kBlendNames}};
  for (const auto& enumeration : enumerations) {
    PutCode(&bytes, enumeration.first);
    PutWord(&bytes, int(enumeration.second->size()));
    // Enumeration values start at 1. ScriptEnumToCode gives the code for each value of that type,
    // and the code is written between two copies of the value's name.
    for (size_t value = 1; value <= enumeration.second->size(); ++value) {
      uint32_t code;
      ScriptEnumToCode(int32_t(value), enumeration.first, &code);
      PutText(&bytes, (*enumeration.second)[value - 1]);
      PutCode(&bytes, code);
      PutText(&bytes, (*enumeration.second)[value - 1]);
    }
  }
  return bytes;
}

}  // namespace

TEST(Terminology, ResourceSourceHoldsTheLayout) {
  std::ifstream in("resources/terminology.rc");
  ASSERT_TRUE(in) << "run from the source folder";
  std::stringstream source;
  source << in.rdbuf();
  // The source must declare resource 16000 of type AETE, not just hold matching bytes.
  EXPECT_NE(source.str().find("16000 AETE"), std::string::npos);
  Bytes expected = ExpectedTerminology();
  Bytes actual = ParseResourceData(source.str());
  // Comparing sizes first keeps the byte loop in range, and the loop stops at the first differing
  // byte and reports its index.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(actual[i], expected[i]) << "byte " << i;
}
