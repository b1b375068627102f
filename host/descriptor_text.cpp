/*
 * Reads and writes the host's descriptor text, one entry per line as 'key' type value or name =
 * value, with # starting a comment. ParseDescriptorText parses into a copy of the descriptor and
 * swaps it in only when every line parses, so a failure leaves the caller's descriptor untouched.
 * Each line goes through LineReader, then either ParseEntryLine or MakeSettingEntry, and
 * PutDescriptorEntry replaces an existing key or appends a new one. FormatDescriptorText writes
 * the same form back, and the file functions wrap both around the host's file helpers.
 */
#include "host/descriptor_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "host/host_files.h"
#include "host/host_settings.h"
#include "host/property_list.h"
#include "sdk/host_interface.h"

namespace {

constexpr size_t kMaxLineLength = 1000;
// The entry limit is checked after merging, so entries already in the descriptor count toward the
// 256.
constexpr size_t kMaxEntries = 256;
// The byte limit handed to ReadInputFile.
constexpr size_t kMaxFileBytes = 64 * 1024;

// Holds a reference, so the line must outlive the reader. The field at is the next unread index
// and only moves forward.
struct LineReader {
  const std::string& line;
  size_t at = 0;

  void SkipBlanks() {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  }
  // Skips blanks first, so a blank or comment-only line counts as empty. At a comment, at is left
  // on the '#'.
  bool AtEnd() {
    SkipBlanks();
    return at >= line.size() || line[at] == '#';
  }
  // A four-char code in single quotes.
  bool Code(uint32_t& code) {
    SkipBlanks();
    // Needs six bytes: a quote, four characters from 32 to 126 (spaces included), then a quote.
    // The first character ends up in the high byte.
    if (line.size() - at < 6 || line[at] != '\'' || line[at + 5] != '\'') return false;
    code = 0;
    for (size_t i = 1; i <= 4; ++i) {
      unsigned char c = static_cast<unsigned char>(line[at + i]);
      if (c < 32 || c > 126) return false;
      code = code << 8 | c;
    }
    at += 6;
    return true;
  }
  std::string Word() {
    SkipBlanks();
    size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '#' && line[at] != '=') ++at;
    return line.substr(start, at - start);
  }
  // The rest of the line before a comment, without surrounding blanks.
  std::string Rest() {
    SkipBlanks();
    size_t end = line.find('#', at);
    std::string rest = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
    // Consumes the whole line, so a later AtEnd is always true.
    at = line.size();
    return rest;
  }
};

// Decimal only. Empty text, trailing characters, errno from strtoll and values outside int32 are
// refused, so "2147483648" fails.
bool ParseInteger(const std::string& word, int32_t& value) {
  if (word.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(word.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

bool ParseEntryLine(LineReader& reader, DescriptorEntry& entry, std::string& problem) {
  if (!reader.Code(entry.key)) {
    problem = "expected a key in single quotes ('abcd') or a setting name";
    return false;
  }
  std::string type = reader.Word();
  if (type == "long") {
    entry.type = FourCharCode("long");
    std::string word = reader.Word();
    if (!ParseInteger(word, entry.integer)) {
      problem = "'" + word + "' is not a 32-bit integer";
      return false;
    }
  } else if (type == "enum") {
    entry.type = FourCharCode("enum");
    if (!reader.Code(entry.enumType) || !reader.Code(entry.enumValue)) {
      problem = "an enum needs its type and value in single quotes";
      return false;
    }
  } else if (type == "doub") {
    entry.type = FourCharCode("doub");
    std::string word = reader.Word();
    char* end = nullptr;
    // An empty word skips strtod, and word.empty() is tested before *end, so a null end is never
    // read. isfinite refuses "inf" and "nan", which strtod accepts.
    entry.number = word.empty() ? 0.0 : std::strtod(word.c_str(), &end);
    if (word.empty() || *end != '\0' || !std::isfinite(entry.number)) {
      problem = "'" + word + "' is not a finite number";
      return false;
    }
  } else if (type == "bool") {
    entry.type = FourCharCode("bool");
    std::string word = reader.Word();
    if (word != "true" && word != "false") {
      problem = "a bool is true or false";
      return false;
    }
    entry.integer = word == "true" ? 1 : 0;
  } else {
    problem = "unknown type '" + type + "' (long, enum, doub or bool)";
    return false;
  }
  // After the value, only blanks or a # comment may follow.
  if (!reader.AtEnd()) {
    problem = "unexpected text after the value";
    return false;
  }
  return true;
}

}  // namespace

// Linear search by key: a match is overwritten in place and keeps its position. Otherwise the
// entry is appended.
void PutDescriptorEntry(HostDescriptor& descriptor, const DescriptorEntry& entry) {
  for (DescriptorEntry& old : descriptor) {
    if (old.key == entry.key) {
      old = entry;
      return;
    }
  }
  descriptor.push_back(entry);
}

std::string FormatDescriptorText(const HostDescriptor& descriptor) {
  // Begins with '#', so parsing the output skips this line.
  std::string text = "# qbhost descriptor: 'key' type value\n";
  for (const DescriptorEntry& e : descriptor) {
    std::string line = "'" + FourCharText(e.key) + "' ";
    if (e.type == FourCharCode("enum")) {
      line += "enum '" + FourCharText(e.enumType) + "' '" + FourCharText(e.enumValue) + "'";
    } else if (e.type == FourCharCode("doub")) {
      char number[40];
      // Seventeen significant digits let strtod read back the same double.
      std::snprintf(number, sizeof number, "%.17g", e.number);
      line += std::string("doub ") + number;
    } else if (e.type == FourCharCode("bool")) {
      line += e.integer ? "bool true" : "bool false";
    } else {
      line += "long " + std::to_string(e.integer);
    }
    std::string note = DescribeSettingEntry(e);
    // Pads the note to column 28, with at least one space: a 20-character line gets 8 spaces, a
    // 30-character line gets 1.
    if (!note.empty()) line += std::string(line.size() < 28 ? 28 - line.size() : 1, ' ') + "# " + note;
    text += line + "\n";
  }
  return text;
}

bool ParseDescriptorText(const std::string& text, HostDescriptor& descriptor, std::string& error) {
  HostDescriptor parsed = descriptor;
  // Holds only keys from this text: a key given twice in the text is refused, while a key already
  // in the descriptor is replaced.
  std::vector<uint32_t> seen;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // Drops the CR of CRLF line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string where = "line " + std::to_string(number) + ": ";
    if (line.size() > kMaxLineLength) {
      error = where + "line too long";
      return false;
    }
    LineReader reader{line};
    if (reader.AtEnd()) continue;
    DescriptorEntry entry;
    std::string problem;
    // After AtEnd, at points at the first non-blank character.
    if (line[reader.at] == '\'') {
      if (!ParseEntryLine(reader, entry, problem)) {
        error = where + problem;
        return false;
      }
    } else {
      std::string name = reader.Word();
      reader.SkipBlanks();
      if (reader.at >= line.size() || line[reader.at] != '=') {
        error = where + "expected 'key' type value or name = value";
        return false;
      }
      ++reader.at;
      if (!MakeSettingEntry(name, reader.Rest(), entry, problem)) {
        error = where + problem;
        return false;
      }
    }
    for (uint32_t key : seen) {
      if (key == entry.key) {
        error = where + "key '" + FourCharText(key) + "' given twice";
        return false;
      }
    }
    seen.push_back(entry.key);
    PutDescriptorEntry(parsed, entry);
    if (parsed.size() > kMaxEntries) {
      error = where + "too many entries";
      return false;
    }
  }
  // Reached only when every line parsed, so the caller's descriptor changes all at once or not at
  // all.
  descriptor.swap(parsed);
  return true;
}

bool ReadDescriptorFile(const std::string& path, HostDescriptor& descriptor, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadInputFile(path, kMaxFileBytes, bytes, error)) return false;
  std::string text(bytes.begin(), bytes.end());
  // The string keeps every byte, so a NUL anywhere in the file is found here.
  if (text.find('\0') != std::string::npos) {
    error = path + " is not a text file";
    return false;
  }
  if (!ParseDescriptorText(text, descriptor, error)) {
    error = path + ", " + error;
    return false;
  }
  return true;
}

bool WriteDescriptorFile(const std::string& path, const HostDescriptor& descriptor, std::string& error) {
  OutputFile output;
  if (!BeginOutputFile(path, output, error)) return false;
  // When writing fails, the output is abandoned instead of finished.
  if (std::fputs(FormatDescriptorText(descriptor).c_str(), output.file) < 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    AbandonOutputFile(output);
    return false;
  }
  return FinishOutputFile(output, error);
}
