// Big-endian integers and blocks over open files, the 400-byte write-behind
// buffer, and saves that replace a file only when every write succeeded.
#pragma once
#include <cstdint>

#include "files/paths.h"
#include "platform/files.h"

constexpr int16_t kFileReadError = -19;
constexpr int16_t kFileWriteError = -20;
constexpr int16_t kFileOpenError = 99;  // cannot open or create, or a missing text
constexpr int16_t kOptionalIntSkipped = 999;

constexpr uint8_t kOpenForWriting = 1;  // any other mode byte opens for reading

int16_t OpenPathFile(const PathRecord* record, FileHandle* file, uint8_t mode);
int16_t OpenPlainPathFile(const char* path, FileHandle* file, uint8_t mode);
int16_t SetFileEnd(FileHandle file);
int16_t SeekFileToEnd(FileHandle file);
int16_t SeekFileToStart(FileHandle file);
int16_t ReadWholeFile(const PathRecord* record, void* buffer, int32_t* count);

int16_t WriteFileBlock(FileHandle file, int32_t* count, const void* data);
int16_t ReadFileBlock(FileHandle file, int32_t* count, void* buffer);
int16_t WriteInt32BE(int32_t value, FileHandle file);
int16_t WriteInt32Native(int32_t value, FileHandle file);
int16_t ReadInt32BE(int32_t* value, FileHandle file);
int16_t ReadInt32Native(int32_t* value, FileHandle file);
int16_t ReadOptionalInt32BE(int32_t* value, bool skip, FileHandle file);
int16_t WriteInt16BE(int16_t value, FileHandle file);
int16_t ReadInt16BE(int16_t* value, FileHandle file);
int16_t WriteByteToFile(int32_t value, FileHandle file);
int16_t ReadByteFromFile(uint8_t* value, FileHandle file);
int ReadByteValue(FileHandle file);
int16_t WriteZeroBytes(int32_t count, FileHandle file);
// Moves the position past count bytes without reading them, so a block that
// claims gigabytes costs nothing to pass; callers check the count against
// the file's size. A count below 1 does nothing.
int16_t SkipFileBytes(int32_t count, FileHandle file);
int16_t WriteText(const char* text, FileHandle file);
int16_t WriteTextWithTerminator(const char* text, FileHandle file);
int16_t ReadTextBytes(char* buffer, int32_t count, uint8_t mode, FileHandle file);
int16_t WriteFloatBE(float value, FileHandle file);
int16_t WriteFloatNative(float value, FileHandle file);
int16_t WriteFixed5BE(float value, FileHandle file);
int16_t ReadFixed5BE(float* value, FileHandle file);

uint32_t SwapInt32(uint32_t value);
uint16_t SwapInt16(uint16_t value);
void SwapInt32InPlace(int32_t* value);
void SwapInt16InPlace(int16_t* value);
void PutInt32BE(uint8_t* bytes, int32_t value);
int32_t GetInt32BE(const uint8_t* bytes);

constexpr int kBufferedFileSize = 400;

struct BufferedFile {
  uint8_t bytes[kBufferedFileSize];
  int32_t held;
  int32_t available;
  int32_t position;
  FileHandle file;
};

void BeginBufferedFile(BufferedFile* buffer, FileHandle file);
void PutBufferedByte(uint8_t value, BufferedFile* buffer);
void PutBufferedInt16(uint16_t value, BufferedFile* buffer);
void PutBufferedInt32(uint32_t value, BufferedFile* buffer);
void FlushBufferedFile(BufferedFile* buffer);
// The next byte, refilling from the file; -1 at the end or on a failed read.
int TakeBufferedByte(BufferedFile* buffer);

// A save writes a new file beside its target and moves it over the target
// only when every write succeeded, so a failed save leaves the old file.
// Beside a target whose name is one character in a folder that fills the
// path field, no scratch name fits: that save writes the target directly.
struct SafeSave {
  PathRecord target;
  PathRecord scratch;
  FileHandle file;
  bool direct;  // writing the target itself
};

// 0 with save->file open for writing, or 99 when no scratch file can be made.
int16_t BeginSafeSave(SafeSave* save, const PathRecord* target);
// Cuts the file at what was written, closes it and replaces the target when
// writeResult is 0 and all of that succeeds; else removes the scratch file.
// 0, or -20 when the save failed.
int16_t EndSafeSave(SafeSave* save, int16_t writeResult);
// A whole file at once through a safe save: 0, the open code or -20.
int16_t SaveWholeFile(const PathRecord* path, const void* bytes, int32_t size);
