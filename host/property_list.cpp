/*
 * Decodes a plug-in's property list blob into PropertyListInfo and renders it as text. The blob
 * has a 10-byte header with the property count at byte 6. Each property has a 16-byte header, with
 * its key at +4 and its data length at +12, and its data is padded to 4 bytes. All values are
 * little-endian. Known keys fill fields and others are skipped. FormatPropertyList then maps the
 * numbers to names through small tables.
 */
#include "host/property_list.h"

#include <cstdio>
#include <utility>

namespace {

// Little-endian; the caller must supply 4 readable bytes.
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The first byte is the length, clamped to the bytes present. Example: length 5 with a stated 10
// gives 4 characters.
std::string PascalText(const uint8_t* data, uint32_t length) {
  if (length == 0) return "";
  uint32_t n = data[0];
  if (n > length - 1) n = length - 1;
  return std::string(reinterpret_cast<const char*>(data + 1), n);
}

// Stops at the first NUL or at the length, so no terminator is required.
std::string CText(const uint8_t* data, uint32_t length) {
  uint32_t n = 0;
  while (n < length && data[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(data), n);
}

const char* ModeName(int mode) {
  static const char* const kNames[] = {"Bitmap", "Grayscale",    "Indexed",          "RGB",      "CMYK",   "HSL",
                                       "HSB",    "Multichannel", "Duotone",          "Lab",      "Gray16", "RGB48",
                                       "Lab48",  "CMYK64",       "DeepMultichannel", "Duotone16"};
  // The index equals the mode number; anything outside 0..15 prints "?".
  return mode >= 0 && mode < 16 ? kNames[mode] : "?";
}

const char* HandlingName(int value) {
  static const char* const kNames[] = {"can't filter", "none",      "black matte",    "gray matte",
                                       "white matte",  "defringe",  "black zap",      "gray zap",
                                       "white zap",    "fill mask", "background zap", "foreground zap"};
  return value >= 0 && value < 12 ? kNames[value] : "?";
}

const char* FilterCaseName(int filterCase) {
  static const char* const kNames[] = {"flat image, no selection",
                                       "flat image with selection",
                                       "floating selection",
                                       "editable transparency, no selection",
                                       "editable transparency with selection",
                                       "protected transparency, no selection",
                                       "protected transparency with selection"};
  // Filter cases are numbered from 1.
  return filterCase >= 1 && filterCase <= 7 ? kNames[filterCase - 1] : "?";
}

// Only the low four bits have names, and higher bits are ignored. Example: 0x05 gives "don't copy
// to destination, works with blank data".
std::string FlagNames(int8_t flags) {
  static const char* const kNames[] = {"don't copy to destination", "works with blank data", "filters layer mask",
                                       "writes outside selection"};
  std::string text;
  for (int bit = 0; bit < 4; ++bit) {
    if (flags & (1 << bit)) {
      if (!text.empty()) text += ", ";
      text += kNames[bit];
    }
  }
  return text.empty() ? "none" : text;
}

}  // namespace

// The most significant byte comes first, and non-printable bytes become '?'.
std::string FourCharText(uint32_t code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    char c = static_cast<char>((code >> shift) & 0xFF);
    text += (c >= 32 && c < 127) ? c : '?';
  }
  return text;
}

// Only the first two bytes are read, and the top bit of byte 0 is mode 0. Example: {0x90, 0x40}
// gives modes 0, 3 and 9.
std::vector<int> ListSupportedModes(const std::vector<uint8_t>& modeBits) {
  std::vector<int> modes;
  for (size_t byte = 0; byte < modeBits.size() && byte < 2; ++byte)
    for (int bit = 0; bit < 8; ++bit)
      if (modeBits[byte] & (0x80 >> bit)) modes.push_back(static_cast<int>(byte) * 8 + bit);
  return modes;
}

bool ParsePropertyList(const std::vector<uint8_t>& bytes, PropertyListInfo& result, std::string& error) {
  // Filled locally, so `result` changes only on success.
  PropertyListInfo info;
  if (bytes.size() < 10) {
    error = "property list too short";
    return false;
  }
  uint32_t count = ReadU32(&bytes[6]);
  size_t at = 10;
  for (uint32_t i = 0; i < count; ++i) {
    // The clamp at the end of the loop keeps `at` <= bytes.size(), so this subtraction never
    // wraps.
    if (bytes.size() - at < 16) {
      error = "property list truncated at property " + std::to_string(i + 1);
      return false;
    }
    uint32_t key = ReadU32(&bytes[at + 4]);
    uint32_t length = ReadU32(&bytes[at + 12]);
    // Written as a subtraction so that at + 16 + length cannot overflow.
    if (length > bytes.size() - at - 16) {
      error = "property '" + FourCharText(key) + "' runs past the end of the list";
      return false;
    }
    const uint8_t* data = &bytes[at + 16];
    switch (key) {
      case FourCharCode("kind"):
        if (length >= 4) info.kind = ReadU32(data);
        break;
      case FourCharCode("name"):
        info.name = PascalText(data, length);
        break;
      case FourCharCode("catg"):
        info.category = PascalText(data, length);
        break;
      case FourCharCode("vers"):
        if (length >= 4) {
          info.hasVersion = true;
          info.version = static_cast<int32_t>(ReadU32(data));
        }
        break;
      case FourCharCode("8664"):
        info.entryX64 = CText(data, length);
        break;
      case FourCharCode("wx86"):
        info.entryX86 = CText(data, length);
        break;
      case FourCharCode("mode"):
        info.hasModes = true;
        info.modeBits.assign(data, data + length);
        break;
      case FourCharCode("enbl"):
        info.enableExpression = CText(data, length);
        break;
      case FourCharCode("fici"):
        // Each full 4-byte group becomes one case, and a trailing partial group is dropped.
        for (uint32_t c = 0; c + 4 <= length; c += 4)
          info.filterCases.push_back({static_cast<int8_t>(data[c]), static_cast<int8_t>(data[c + 1]),
                                      static_cast<int8_t>(data[c + 2]), static_cast<int8_t>(data[c + 3])});
        break;
      case FourCharCode("hstm"):
        // Needs 14 bytes: class at 4, event at 8, a 16-bit id at 12, then the scope text. The
        // first 4 bytes are not read.
        if (length >= 14) {
          info.hasTerminology = true;
          info.scriptClass = ReadU32(data + 4);
          info.scriptEvent = ReadU32(data + 8);
          info.terminologyId = static_cast<int16_t>(data[12] | data[13] << 8);
          info.scopeString = CText(data + 14, length - 14);
        }
        break;
      default:
        break;
    }
    // Example: length 5 pads to 8. The step is clamped to the bytes left, so the last property may
    // lack its padding.
    size_t padded = (static_cast<size_t>(length) + 3) & ~static_cast<size_t>(3);
    at += 16 + (padded < bytes.size() - at - 16 ? padded : bytes.size() - at - 16);
  }
  result = std::move(info);
  return true;
}

std::string FormatPropertyList(const PropertyListInfo& info) {
  std::string out;
  out += "kind: " + FourCharText(info.kind) + (info.kind == FourCharCode("8BFM") ? " (filter module)" : "") + "\n";
  out += "name: " + info.name + "\n";
  out += "category: " + info.category + "\n";
  if (info.hasVersion) {
    char text[32];
    // High 16 bits major, low 16 minor: 0x00010002 prints "1.2".
    std::snprintf(text, sizeof text, "%d.%d", static_cast<int>(static_cast<uint32_t>(info.version) >> 16),
                  static_cast<int>(info.version & 0xFFFF));
    out += std::string("version: ") + text + "\n";
  } else {
    out += "version: (none)\n";
  }
  if (!info.entryX64.empty()) out += "entry point (x64): " + info.entryX64 + "\n";
  if (!info.entryX86.empty()) out += "entry point (x86): " + info.entryX86 + "\n";
  if (info.entryX64.empty() && info.entryX86.empty()) out += "entry point: (none)\n";
  std::string modes;
  for (int mode : ListSupportedModes(info.modeBits)) modes += (modes.empty() ? "" : ", ") + std::string(ModeName(mode));
  out += "modes: " + (modes.empty() ? std::string("(none)") : modes) + "\n";
  out += "enable: " + info.enableExpression + "\n";
  if (info.hasTerminology) {
    out += "scripting: class " + FourCharText(info.scriptClass) + ", event " + FourCharText(info.scriptEvent) +
           ", terminology " + std::to_string(info.terminologyId) + ", \"" + info.scopeString + "\"\n";
  }
  out += "filter cases:\n";
  for (size_t i = 0; i < info.filterCases.size(); ++i) {
    const FilterCaseInfo& c = info.filterCases[i];
    // The case number comes from the position in the list.
    out += "  " + std::to_string(i + 1) + " " + FilterCaseName(static_cast<int>(i + 1)) + ": input " +
           HandlingName(c.inputHandling) + ", output " + HandlingName(c.outputHandling) + ", flags " +
           FlagNames(c.flags1) + "\n";
  }
  return out;
}
