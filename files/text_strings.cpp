/*
 * Byte-string helpers for file names, extensions, URLs and counted strings. Plain texts are
 * NUL-terminated. Counted texts carry their length in byte 0, with up to 255 characters after it,
 * and ConvertTextToCounted and ConvertCountedToText shift a buffer between the two forms in place.
 * Searches return a position or -1, and the path helpers split on the backslash. Name sanitizing
 * and URL escaping rewrite bytes that file names or queries cannot hold.
 */
#include "files/text_strings.h"

#include <cstring>

int16_t GetTextLength(const char* text) {
  if (!text) return 0;
  int16_t length = 0;
  while (length < 32767 && text[length] != 0) ++length;
  return length;
}

char* CopyText(char* destination, const char* source) {
  // Uses memmove, so source and destination may overlap within one buffer.
  std::memmove(destination, source, std::strlen(source) + 1);
  return destination;
}

char* AppendText(char* text, const char* tail) {
  std::memmove(text + std::strlen(text), tail, std::strlen(tail) + 1);
  return text;
}

void AppendChar(char* text, char c) {
  size_t length = std::strlen(text);
  text[length] = c;
  text[length + 1] = 0;
}

void AppendJpegExtension(char* text) { AppendText(text, ".jpg"); }
void AppendGifExtension(char* text) { AppendText(text, ".gif"); }
void AppendPsdExtension(char* text) { AppendText(text, ".psd"); }
void AppendLineBreak(char* text) { AppendText(text, "<br>\r"); }

uint8_t ToLowerAscii(uint8_t c) { return (c >= 'A' && c <= 'Z') ? uint8_t(c + ('a' - 'A')) : c; }

void LowerCaseText(char* text) {
  for (; *text; ++text) *text = char(ToLowerAscii(uint8_t(*text)));
}

bool MatchTextAt(const char* text, int position, const char* pattern) {
  for (int i = 0; pattern[i]; ++i)
    if (text[position + i] != pattern[i]) return false;
  return true;
}

bool MatchTextAtIgnoringCase(const char* text, int position, const char* pattern) {
  for (int i = 0; pattern[i]; ++i)
    if (ToLowerAscii(uint8_t(text[position + i])) != ToLowerAscii(uint8_t(pattern[i]))) return false;
  return true;
}

int FindText(const char* pattern, const char* text, bool ignoreCase) {
  int patternLength = GetTextLength(pattern);
  int textLength = GetTextLength(text);
  if (patternLength == 0 || textLength < patternLength) return -1;
  // Returns the first match; an empty pattern, or one longer than the text, gives -1.
  for (int position = 0; position <= textLength - patternLength; ++position) {
    bool match = ignoreCase ? MatchTextAtIgnoringCase(text, position, pattern) : MatchTextAt(text, position, pattern);
    if (match) return position;
  }
  return -1;
}

int FindLastChar(const char* text, char c) {
  for (int position = GetTextLength(text) - 1; position >= 0; --position)
    if (text[position] == c) return position;
  return -1;
}

int FindLastCharForward(const char* text, char c) {
  int found = -1;
  int length = GetTextLength(text);
  // Gives the same answer as FindLastChar, found by scanning the whole text forward and keeping
  // the last hit.
  for (int position = 0; position < length; ++position)
    if (text[position] == c) found = position;
  return found;
}

int FindLastDot(const char* text) { return FindLastChar(text, '.'); }

int FindLastMeaningfulByte(const uint8_t* bytes, int count) {
  for (int position = count - 1; position >= 0; --position)
    if (bytes[position] != 0 && bytes[position] != 0xFF) return position;
  return count - 1;
}

void GetFileNamePart(char* out, const char* path) {
  if (!out) return;
  out[0] = 0;
  if (GetTextLength(path) == 0) return;
  // A path with no backslash is already a bare name and is copied whole; otherwise C:\a\b.psd
  // gives b.psd.
  if (FindText("\\", path, false) < 0) {
    CopyText(out, path);
    return;
  }
  CopyText(out, path + FindLastChar(path, '\\') + 1);
}

void GetFolderPart(char* out, const char* path) {
  if (!out) return;
  int last = FindLastChar(path, '\\');
  int length = last + 1;  // empty when the path holds no separator
  // The separator is kept: C:\a\b.psd gives C:\a\.
  std::memmove(out, path, size_t(length));
  out[length] = 0;
}

void CutExtension(char* text) {
  int dot = FindLastDot(text);
  if (dot >= 0) text[dot] = 0;
}

void GetExtension(char* out, const char* text) {
  if (!out) return;
  // A text under two characters, or one without a dot, gives an empty extension; otherwise the dot
  // is kept, so x.tar.gz gives .gz.
  if (GetTextLength(text) < 2 || FindLastDot(text) < 0) {
    out[0] = 0;
    return;
  }
  std::memmove(out, text + FindLastDot(text), std::strlen(text + FindLastDot(text)) + 1);
}

void ChangeExtensionToBmp(char* text) {
  // The whole text is lower-cased, not only the extension; a name without a dot simply gains .bmp.
  LowerCaseText(text);
  CutExtension(text);
  AppendText(text, ".bmp");
}

void CutFinalSeparator(char* text) {
  int length = GetTextLength(text);
  // Removes only one trailing separator, either a backslash or a slash.
  if (length > 0 && (text[length - 1] == '\\' || text[length - 1] == '/')) text[length - 1] = 0;
}

int CopySubstring(char* out, int capacity, const char* text, int first, int last) {
  if (!out || capacity < 1) return 0;
  int length = GetTextLength(text);
  int copied = 0;
  // first and last are inclusive and are clamped to the text and the capacity: first 2 and last 4
  // of abcdefg copy cde.
  for (int position = first < 0 ? 0 : first; position <= last && position < length && copied < capacity - 1; ++position)
    out[copied++] = text[position];
  out[copied] = 0;
  return copied;
}

void SpacesToUnderscores(char* text) {
  for (; *text; ++text)
    if (*text == ' ') *text = '_';
}

void SanitizeFileName(char* text) {
  for (; *text; ++text) {
    unsigned c = uint8_t(*text);
    if (c < 0x20) c = ' ';
    // Control bytes become spaces. A high byte drops its top bit and moves up by 0x20, so 0x8E
    // becomes '.', which is then replaced so the name gains no extra dot.
    if (c > 0x7F) {
      c = (c & 0x7F) + 0x20;
      if (c == '.') c = '_';
    }
    // Every character no Windows file name may hold, whether it stood in
    // the name or came from the high bytes above.
    if (std::strchr("\\/:<>\"|?*", int(c))) c = '_';
    *text = char(c);
  }
}

void MakeWebSafeName(char* text) {
  SpacesToUnderscores(text);
  SanitizeFileName(text);
}

bool IsBlankOrControl(uint8_t c) { return c < 0x21 || c >= 0x80; }

static bool IsAsciiLetterOrDigit(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int EscapeUrlText(char* out, int capacity, const char* text) {
  static const char kHexDigits[] = "0123456789abcdef";
  if (!out || capacity < 1) return 0;
  int written = 0;
  for (const char* p = text ? text : ""; *p; ++p) {
    uint8_t c = uint8_t(*p);
    // Letters and digits pass unchanged; blanks, controls and high bytes become '+'; any other
    // byte becomes its two lowercase hex digits, so '/' gives 2f.
    if (IsAsciiLetterOrDigit(c) || IsBlankOrControl(c)) {
      // A character that would not fit before the terminator ends the escaping, so the output is
      // cut short rather than overrun; the count written is returned.
      if (written + 1 > capacity - 1) break;
      out[written++] = IsBlankOrControl(c) ? '+' : char(c);
    } else {
      if (written + 2 > capacity - 1) break;
      out[written++] = kHexDigits[c >> 4];
      out[written++] = kHexDigits[c & 15];
    }
  }
  out[written] = 0;
  return written;
}

void ConvertTextToCounted(uint8_t* buffer) {
  size_t length = std::strlen(reinterpret_cast<char*>(buffer));
  if (length > 255) length = 255;
  // Shifts the text right by one and stores its length in byte 0; a text over 255 characters keeps
  // only its first 255.
  std::memmove(buffer + 1, buffer, length);
  buffer[0] = uint8_t(length);
}

void ConvertCountedToText(uint8_t* buffer) {
  uint8_t length = buffer[0];
  // Shifts the characters left over the length byte and ends the text at the old length: 3, a, b,
  // c becomes abc.
  std::memmove(buffer, buffer + 1, kCountedTextSize - 1);
  buffer[length] = 0;
}

void CopyCountedText(uint8_t* destination, const uint8_t* source) {
  std::memmove(destination, source, kCountedTextSize);
}

static bool IsNumericChar(uint8_t c, bool allowDot) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || (allowDot && c == '.');
}

void FilterNumericChars(char* text, bool allowDot) {
  // The working copy holds 255 characters; a longer text is cut there.
  char copy[kCountedTextSize];
  std::strncpy(copy, text, sizeof copy - 1);
  copy[sizeof copy - 1] = 0;
  text[0] = 0;
  // Rebuilds text from the copy, keeping digits and signs, plus dots when allowed: 1,234.5 becomes
  // 1234.5 with dots allowed and 12345 without.
  for (const char* p = copy; *p; ++p)
    if (IsNumericChar(uint8_t(*p), allowDot)) AppendChar(text, *p);
}

void FilterIntegerChars(char* text) { FilterNumericChars(text, false); }

void FilterCountedNumericChars(uint8_t* counted) {
  int kept = 0;
  for (int i = 1; i <= counted[0]; ++i)
    if (IsNumericChar(counted[i], false)) counted[++kept] = counted[i];
  counted[0] = uint8_t(kept);
}

bool ParseCountedInteger(const uint8_t* counted, int32_t* value) {
  int length = counted[0];
  int i = 1;
  while (i <= length && counted[i] == ' ') ++i;
  bool negative = i <= length && counted[i] == '-';
  if (negative) ++i;
  int digits = 0;
  int64_t magnitude = 0;
  for (; i <= length && counted[i] >= '0' && counted[i] <= '9'; ++i, ++digits)
    if (magnitude <= INT32_MAX) magnitude = magnitude * 10 + (counted[i] - '0');
  if (digits == 0) return false;
  for (; i <= length; ++i)
    if (counted[i] != ' ') return false;
  // More than ten digits, or a larger value, clamps the magnitude, so -99999999999 gives
  // -2147483647.
  if (digits > 10 || magnitude > INT32_MAX) magnitude = INT32_MAX;
  *value = int32_t(negative ? -magnitude : magnitude);
  return true;
}

// Each of these matches the extension anywhere in the name, ignoring case, so a.gif.txt also
// counts.
bool HasGifExtension(const char* name) { return FindText(".gif", name, true) >= 0; }
bool HasPngExtension(const char* name) { return FindText(".png", name, true) >= 0; }
bool HasBmpExtension(const char* name) { return FindText(".bmp", name, true) >= 0; }
bool HasPsdExtension(const char* name) { return FindText(".psd", name, true) >= 0; }
bool HasJpegExtension(const char* name) {
  return FindText(".jpg", name, true) >= 0 || FindText(".jpeg", name, true) >= 0;
}

static void CountedToLocalText(const uint8_t* counted, char* text) {
  std::memcpy(text, counted + 1, counted[0]);
  text[counted[0]] = 0;
}

bool CountedHasJpegExtension(const uint8_t* counted) {
  char text[kCountedTextSize];
  CountedToLocalText(counted, text);
  return HasJpegExtension(text);
}

bool CountedHasBmpExtension(const uint8_t* counted) {
  char text[kCountedTextSize];
  CountedToLocalText(counted, text);
  return HasBmpExtension(text);
}

// Mac Roman 0x80..0xFF to Windows Latin-1; 1 where Latin-1 has no counterpart.
static const uint8_t kMacRomanToWindows[128] = {
    0xC4, 0xC5, 0xC7, 0xC9, 0xD1, 0xD6, 0xDC, 0xE1, 0xE0, 0xE2, 0xE4, 0xE3, 0xE5, 0xE7, 0xE9, 0xE8, 0xEA, 0xEB, 0xED,
    0xEC, 0xEE, 0xEF, 0xF1, 0xF3, 0xF2, 0xF4, 0xF6, 0xF5, 0xFA, 0xF9, 0xFB, 0xFC, 0x86, 0xB0, 0xA2, 0xA3, 0xA7, 0x95,
    0xB6, 0xDF, 0xAE, 0xA9, 0x99, 0xB4, 0xA8, 0x01, 0xC6, 0xD8, 0x01, 0xB1, 0x01, 0x01, 0xA5, 0xB5, 0x01, 0x01, 0x01,
    0x01, 0x01, 0xAA, 0xBA, 0x01, 0xE6, 0xF8, 0xBF, 0xA1, 0xAC, 0x01, 0x83, 0x01, 0x01, 0xAB, 0xBB, 0x85, 0xA0, 0xC0,
    0xC3, 0xD5, 0x8C, 0x9C, 0x96, 0x97, 0x93, 0x94, 0x91, 0x92, 0xF7, 0x01, 0xFF, 0x9F, 0x01, 0xA4, 0x8B, 0x9B, 0x01,
    0x01, 0x87, 0xB7, 0x82, 0x84, 0x89, 0xC2, 0xCA, 0xC1, 0xCB, 0xC8, 0xCD, 0xCE, 0xCF, 0xCC, 0xD3, 0xD4, 0x01, 0xD2,
    0xDA, 0xDB, 0xD9, 0x01, 0x88, 0x98, 0xAF, 0x01, 0x01, 0x01, 0xB8, 0x01, 0x01, 0x01,
};

// Bytes below 0x80 are left as they are; each higher byte is replaced by the table entry at its
// value minus 0x80.
void ConvertMacRomanToWindows(char* text) {
  for (; *text; ++text)
    if (uint8_t(*text) >= 0x80) *text = char(kMacRomanToWindows[uint8_t(*text) - 0x80]);
}

void ConvertWindowsToMacRoman(char*) {}
