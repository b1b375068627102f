// Texts: NUL-terminated single-byte strings in caller buffers, and
// length-prefixed strings (a length byte and up to 255 bytes in 256 bytes).
// Nothing here allocates; case folding touches only A to Z.
#pragma once
#include <cstdint>

// The full size of a counted-text buffer: one length byte followed by at most 255 text bytes, so
// the length byte can describe every text that fits.
constexpr int kCountedTextSize = 256;

int16_t GetTextLength(const char* text);
char* CopyText(char* destination, const char* source);
char* AppendText(char* text, const char* tail);
void AppendChar(char* text, char c);
void AppendJpegExtension(char* text);
void AppendGifExtension(char* text);
void AppendPsdExtension(char* text);
void AppendLineBreak(char* text);

// Case folding here and in MatchTextAtIgnoringCase and FindText changes only A to Z. Bytes above
// 127 and all other characters compare as they are.
uint8_t ToLowerAscii(uint8_t c);
void LowerCaseText(char* text);
bool MatchTextAt(const char* text, int position, const char* pattern);
bool MatchTextAtIgnoringCase(const char* text, int position, const char* pattern);
int FindText(const char* pattern, const char* text, bool ignoreCase);
int FindLastChar(const char* text, char c);
int FindLastCharForward(const char* text, char c);
int FindLastDot(const char* text);
int FindLastMeaningfulByte(const uint8_t* bytes, int count);

// Of the functions that write into an out buffer, only CopySubstring and EscapeUrlText are told
// its capacity. For the rest, the caller must size the buffer for the whole result and its NUL.
void GetFileNamePart(char* out, const char* path);
void GetFolderPart(char* out, const char* path);
void CutExtension(char* text);
void GetExtension(char* out, const char* text);
void ChangeExtensionToBmp(char* text);
void CutFinalSeparator(char* text);
int CopySubstring(char* out, int capacity, const char* text, int first, int last);

void SpacesToUnderscores(char* text);
void SanitizeFileName(char* text);
void MakeWebSafeName(char* text);
int EscapeUrlText(char* out, int capacity, const char* text);
bool IsBlankOrControl(uint8_t c);

// Both conversions rewrite one buffer in place. A text of n bytes takes n+1 bytes in either form,
// either n bytes then a NUL or a length byte then n bytes, so neither form needs more room than
// the other.
void ConvertTextToCounted(uint8_t* buffer);
void ConvertCountedToText(uint8_t* buffer);
// Counted texts carry no terminator, so the length byte alone bounds the bytes that follow it.
void CopyCountedText(uint8_t* destination, const uint8_t* source);
void FilterNumericChars(char* text, bool allowDot);
void FilterIntegerChars(char* text);
void FilterCountedNumericChars(uint8_t* counted);
bool ParseCountedInteger(const uint8_t* counted, int32_t* value);

bool HasGifExtension(const char* name);
bool HasPngExtension(const char* name);
bool HasJpegExtension(const char* name);
bool HasBmpExtension(const char* name);
bool HasPsdExtension(const char* name);
bool CountedHasJpegExtension(const uint8_t* counted);
bool CountedHasBmpExtension(const uint8_t* counted);

void ConvertMacRomanToWindows(char* text);
// The other direction leaves the text as it is.
void ConvertWindowsToMacRoman(char* text);
