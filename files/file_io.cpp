/*
 * Wraps the platform file calls in the int16_t codes of file_io.h (0, 99 for open, -19 for read,
 * -20 for write) and builds every typed read and write on ReadFileBlock and WriteFileBlock, which
 * pass back the count actually moved. Integers go big-endian except in the Native forms, which
 * keep the machine's order, and the buffered forms, which go low byte first. BufferedFile gathers
 * writes into 400 bytes and refills reads from the same array. A save calls BeginSafeSave, writes
 * to save.file, then calls EndSafeSave, which puts the new file in place only when every step
 * succeeded.
 */
#include "files/file_io.h"

#include "files/text_strings.h"

#include <cstdio>
#include <cstring>

// Mode kOpenForWriting opens for writing and any other byte opens for reading; a null path or a
// failed platform open gives 99.
int16_t OpenPlainPathFile(const char* path, FileHandle* file, uint8_t mode) {
  FileOpenMode openMode = mode == kOpenForWriting ? FileOpenMode::Write : FileOpenMode::Read;
  return path && OpenPlatformFile(path, openMode, file) ? int16_t(0) : kFileOpenError;
}

int16_t OpenPathFile(const PathRecord* record, FileHandle* file, uint8_t mode) {
  *file = kNoFileHandle;
  return record ? OpenPlainPathFile(record->path, file, mode) : kFileOpenError;
}

int16_t SetFileEnd(FileHandle file) { return SetPlatformFileEnd(file) ? 0 : kFileWriteError; }

int16_t SeekFileToEnd(FileHandle file) { return SeekPlatformFile(file, 0, FileSeekOrigin::End) ? 0 : kFileReadError; }

int16_t SeekFileToStart(FileHandle file) {
  return SeekPlatformFile(file, 0, FileSeekOrigin::Start) ? 0 : kFileReadError;
}

// *count comes in as the buffer's capacity and goes out as the number of bytes read. It is first
// lowered to the file's size, which counts as 0 when the size cannot be got, so a 300-byte file
// read into a 1000-byte buffer asks for 300. The file is closed before the read's code is
// returned.
int16_t ReadWholeFile(const PathRecord* record, void* buffer, int32_t* count) {
  FileHandle file;
  int16_t result = OpenPathFile(record, &file, 0);
  if (result != 0) return result;
  int64_t size = 0;
  if (!GetPlatformFileSize(file, &size)) size = 0;
  if (size < *count) *count = int32_t(size);
  result = ReadFileBlock(file, count, buffer);
  ClosePlatformFile(file);
  return result;
}

// *count goes in as the bytes wanted and comes back as the bytes moved, even on failure. A short
// write that the platform reports as done still returns 0, so callers that need every byte compare
// the count, as SaveWholeFile and WriteHtmlText do.
int16_t WriteFileBlock(FileHandle file, int32_t* count, const void* data) {
  int32_t moved = 0;
  bool written = WritePlatformFile(file, data, *count, &moved);
  *count = moved;
  return written ? 0 : kFileWriteError;
}

int16_t ReadFileBlock(FileHandle file, int32_t* count, void* buffer) {
  int32_t moved = 0;
  bool read = ReadPlatformFile(file, buffer, *count, &moved);
  *count = moved;
  return read ? 0 : kFileReadError;
}

// Reverses the byte order, e.g. 0x11223344 becomes 0x44332211; the masks keep only the middle
// bytes in the two middle terms.
uint32_t SwapInt32(uint32_t value) {
  return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

uint16_t SwapInt16(uint16_t value) { return uint16_t((value >> 8) | (value << 8)); }

void SwapInt32InPlace(int32_t* value) { *value = int32_t(SwapInt32(uint32_t(*value))); }
void SwapInt16InPlace(int16_t* value) { *value = int16_t(SwapInt16(uint16_t(*value))); }

void PutInt32BE(uint8_t* bytes, int32_t value) {
  uint32_t bits = uint32_t(value);
  bytes[0] = uint8_t(bits >> 24);
  bytes[1] = uint8_t(bits >> 16);
  bytes[2] = uint8_t(bits >> 8);
  bytes[3] = uint8_t(bits);
}

int32_t GetInt32BE(const uint8_t* bytes) {
  return int32_t((uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) |
                 uint32_t(bytes[3]));
}

static int16_t WriteExactly(FileHandle file, const void* data, int32_t count) {
  return WriteFileBlock(file, &count, data);
}

int16_t WriteInt32BE(int32_t value, FileHandle file) {
  uint8_t bytes[4];
  PutInt32BE(bytes, value);
  return WriteExactly(file, bytes, 4);
}

int16_t WriteInt32Native(int32_t value, FileHandle file) { return WriteExactly(file, &value, 4); }

int16_t ReadInt32BE(int32_t* value, FileHandle file) {
  int32_t count = 4;
  // The read goes into *value's own bytes, which are then reordered from big-endian; after a short
  // read the bytes not read keep what *value held before.
  int16_t result = ReadFileBlock(file, &count, value);
  uint8_t bytes[4];
  std::memcpy(bytes, value, 4);
  *value = GetInt32BE(bytes);
  return result;
}

int16_t ReadInt32Native(int32_t* value, FileHandle file) {
  int32_t scratch = 0;
  int32_t count = 4;
  int16_t result = ReadFileBlock(file, &count, &scratch);
  *value = scratch;
  return result;
}

int16_t ReadOptionalInt32BE(int32_t* value, bool skip, FileHandle file) {
  return skip ? kOptionalIntSkipped : ReadInt32BE(value, file);
}

int16_t WriteInt16BE(int16_t value, FileHandle file) {
  uint8_t bytes[2] = {uint8_t(uint16_t(value) >> 8), uint8_t(value)};
  return WriteExactly(file, bytes, 2);
}

int16_t ReadInt16BE(int16_t* value, FileHandle file) {
  uint8_t bytes[2] = {0, 0};
  int32_t count = 2;
  int16_t result = ReadFileBlock(file, &count, bytes);
  *value = int16_t((bytes[0] << 8) | bytes[1]);
  return result;
}

int16_t WriteByteToFile(int32_t value, FileHandle file) {
  uint8_t byte = uint8_t(value);
  return WriteExactly(file, &byte, 1);
}

int16_t ReadByteFromFile(uint8_t* value, FileHandle file) {
  int32_t count = 1;
  return ReadFileBlock(file, &count, value);
}

// Folds status and count into one int: the byte as 0 to 255, or -1 when the read fails or finds no
// byte.
int ReadByteValue(FileHandle file) {
  uint8_t byte = 0;
  int32_t count = 1;
  return ReadFileBlock(file, &count, &byte) == 0 && count == 1 ? byte : -1;
}

int16_t WriteZeroBytes(int32_t count, FileHandle file) {
  int16_t remaining = int16_t(count);
  int16_t result = 0;
  for (; remaining >= 1; --remaining) result = WriteByteToFile(0, file);
  return result;
}

int16_t SkipFileBytes(int32_t count, FileHandle file) {
  if (count <= 0) return 0;
  return SeekPlatformFile(file, count, FileSeekOrigin::Current) ? 0 : kFileReadError;
}

int16_t WriteText(const char* text, FileHandle file) {
  if (!text) return kFileOpenError;
  return WriteExactly(file, text, int32_t(std::strlen(text)));
}

int16_t WriteTextWithTerminator(const char* text, FileHandle file) {
  if (!text) return kFileOpenError;
  return WriteExactly(file, text, int32_t(std::strlen(text) + 1));
}

int16_t ReadTextBytes(char* buffer, int32_t count, uint8_t mode, FileHandle file) {
  // A null buffer, a negative count or mode 2 gives 99 with nothing read; otherwise count + 1
  // bytes are asked for, so the buffer must hold at least count + 1.
  if (!buffer || mode == 2 || count < 0) return kFileOpenError;
  int32_t wanted = count + 1;
  return ReadFileBlock(file, &wanted, buffer);
}

int16_t WriteFloatBE(float value, FileHandle file) {
  int32_t bits;
  std::memcpy(&bits, &value, 4);
  return WriteInt32BE(bits, file);
}

int16_t WriteFloatNative(float value, FileHandle file) { return WriteExactly(file, &value, 4); }

// Stores the value times 100000, cut toward zero, as a big-endian integer: 1.5 becomes 150000 and
// 0.000019 becomes 1, so five decimals are kept. ReadFixed5BE divides by the same factor.
int16_t WriteFixed5BE(float value, FileHandle file) { return WriteInt32BE(int32_t(double(value) * 100000.0), file); }

int16_t ReadFixed5BE(float* value, FileHandle file) {
  int32_t stored = 0;
  int16_t result = ReadInt32BE(&stored, file);
  *value = float(stored * 0.00001);
  return result;
}

// On the write side, held counts the bytes waiting in bytes. On the read side, available counts
// the bytes still unread and position indexes the next one. Both sides use the same array.
void BeginBufferedFile(BufferedFile* buffer, FileHandle file) {
  buffer->file = file;
  buffer->held = 0;
  buffer->available = 0;
  buffer->position = 0;
}

void PutBufferedByte(uint8_t value, BufferedFile* buffer) {
  buffer->bytes[buffer->held++] = value;
  if (buffer->held == kBufferedFileSize) FlushBufferedFile(buffer);
}

// Buffered integers go low byte first: 0x1234 is put as 34 then 12, the reverse of the big-endian
// helpers above.
void PutBufferedInt16(uint16_t value, BufferedFile* buffer) {
  PutBufferedByte(uint8_t(value), buffer);
  PutBufferedByte(uint8_t(value >> 8), buffer);
}

void PutBufferedInt32(uint32_t value, BufferedFile* buffer) {
  for (int shift = 0; shift < 32; shift += 8) PutBufferedByte(uint8_t(value >> shift), buffer);
}

void FlushBufferedFile(BufferedFile* buffer) {
  if (buffer->held > 0) WriteExactly(buffer->file, buffer->bytes, buffer->held);
  buffer->held = 0;
}

int TakeBufferedByte(BufferedFile* buffer) {
  // Refills only once every buffered byte has been taken. A failed read or a read of 0 bytes gives
  // -1 and leaves available at 0, so the next call tries the file again.
  if (buffer->available <= 0) {
    int32_t count = kBufferedFileSize;
    if (ReadFileBlock(buffer->file, &count, buffer->bytes) != 0 || count == 0) return -1;
    buffer->available = count;
    buffer->position = 0;
  }
  --buffer->available;
  return buffer->bytes[buffer->position++];
}

// The shortest scratch name: "~" and one hex digit.
constexpr int kShortestScratchName = 2;

// A scratch name of at most room characters: "~qbXXXX.tmp" where it fits,
// else "~" and as many hex digits of the counter as fit beside the target.
static void MakeScratchName(char* name, size_t capacity, int room, unsigned counter) {
  // 11 is the length of "~qbXXXX.tmp". With less room the name shrinks: room 3 gives 2 digits and
  // mask 0xFF, so counter 0x1234 becomes "~34"; room 8 gives 7 digits with the 16-bit mask,
  // zero-padded to "~0001234".
  if (room >= 11) {
    std::snprintf(name, capacity, "~qb%04x.tmp", counter & 0xFFFFu);
    return;
  }
  const int digits = room - 1;
  std::snprintf(name, capacity, "~%0*x", digits, counter & (digits >= 4 ? 0xFFFFu : (1u << (4 * digits)) - 1u));
}

int16_t BeginSafeSave(SafeSave* save, const PathRecord* target) {
  // Shared by every save and advanced on each attempt, so successive saves and retries try
  // different scratch names.
  static unsigned counter;
  save->file = kNoFileHandle;
  save->direct = false;
  CopyPathRecord(&save->target, target);
  char folder[kPathSize];
  GetFolderPart(folder, target->path);
  const int room = kPathSize - 1 - int(std::strlen(folder));
  if (room < kShortestScratchName) {
    // Beside a one-character name in a folder that fills the path field no
    // scratch name fits: the target itself is written, as an open for
    // writing does.
    save->direct = true;
    save->scratch = save->target;
    return OpenPathFile(&save->target, &save->file, kOpenForWriting);
  }
  char name[32];
  // Up to 64 names are tried. When a create-new open fails, the next counter value is tried. A
  // scratch path that JoinPath cannot build ends the save with 99 at once.
  for (int attempt = 0; attempt < 64; ++attempt) {
    MakeScratchName(name, sizeof name, room, counter++);
    if (JoinPath(&save->scratch, folder, name, kPathSize) != 0) return kFileOpenError;
    if (OpenPlatformFile(save->scratch.path, FileOpenMode::CreateNew, &save->file)) return 0;
  }
  return kFileOpenError;
}

int16_t EndSafeSave(SafeSave* save, int16_t writeResult) {
  bool good = writeResult == 0 && SetPlatformFileEnd(save->file);
  // The close is the left operand, so the file is closed even when good is already false; the file
  // end was set only after writes that succeeded.
  good = ClosePlatformFile(save->file) && good;
  save->file = kNoFileHandle;
  // A direct save has no scratch file to move or delete; its result is whether the writes, the end
  // and the close succeeded.
  if (save->direct) return good ? 0 : kFileWriteError;
  // The scratch file replaces the target only on full success. On any failure the scratch file is
  // deleted and the target keeps its old contents.
  if (good && ReplacePlatformFile(save->scratch.path, save->target.path)) return 0;
  DeletePlatformFile(save->scratch.path);
  return kFileWriteError;
}

int16_t SaveWholeFile(const PathRecord* path, const void* bytes, int32_t size) {
  SafeSave save;
  const int16_t opened = BeginSafeSave(&save, path);
  if (opened != 0) return opened;
  int32_t count = size;
  int16_t result = WriteFileBlock(save.file, &count, bytes);
  if (result == 0 && count != size) result = kFileWriteError;
  return EndSafeSave(&save, result);
}
