/*
 * Tests the byte-level file routines against real files in the fixture's scratch folder. The areas
 * covered are big-endian integer and fixed-point reads and writes, zero fills and skips, the
 * 400-byte write buffer, safe saves through a scratch file, and the platform folder, rename,
 * delete and whole-file calls. Each test writes with the routines under test and checks the exact
 * bytes with the native helpers, or writes natively and reads back with the routines. Handles are
 * closed with ClosePlatformFile before the native check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>

#include "files/file_io.h"
#include "files_fixture.h"
#include "platform/files.h"

using FileIoTest = FilesTest;

TEST_F(FileIoTest, Int32BigEndianBothWays) {
  FileHandle file;
  ASSERT_EQ(OpenPlainPathFile(Portable("n").c_str(), &file, kOpenForWriting), 0);
  EXPECT_EQ(WriteInt32BE(200, file), 0);
  EXPECT_EQ(WriteInt16BE(int16_t(0x1234), file), 0);
  // Only the low byte of 0x1AB reaches the file, so the expected bytes hold 0xAB here.
  EXPECT_EQ(WriteByteToFile(0x1AB, file), 0);
  EXPECT_EQ(WriteText("hi", file), 0);
  // A null text returns 99 and writes nothing: in the expected bytes, 'h' and 'i' are followed
  // directly by the four fixed-point bytes.
  EXPECT_EQ(WriteText(nullptr, file), 99);
  // The four bytes 00 00 C3 50 are 50000, which is 0.5 times 100000, stored big-endian like the
  // integers.
  EXPECT_EQ(WriteFixed5BE(0.5f, file), 0);
  ClosePlatformFile(file);
  EXPECT_EQ(ReadNativeFile(Native("n")), (Bytes{0, 0, 0, 0xC8, 0x12, 0x34, 0xAB, 'h', 'i', 0x00, 0x00, 0xC3, 0x50}));

  ASSERT_EQ(OpenPlainPathFile(Portable("n").c_str(), &file, 0), 0);
  int32_t value = 0;
  EXPECT_EQ(ReadInt32BE(&value, file), 0);
  EXPECT_EQ(value, 200);
  int16_t shortValue = 0;
  EXPECT_EQ(ReadInt16BE(&shortValue, file), 0);
  EXPECT_EQ(shortValue, 0x1234);
  EXPECT_EQ(ReadByteValue(file), 0xAB);
  // Skips the two text bytes "hi", which WriteText stored with no terminator.
  EXPECT_EQ(SkipFileBytes(2, file), 0);
  float fixed = 0;
  EXPECT_EQ(ReadFixed5BE(&fixed, file), 0);
  EXPECT_FLOAT_EQ(fixed, 0.5f);
  EXPECT_EQ(ReadByteValue(file), -1);  // at the end
  uint8_t byte = 7;
  EXPECT_EQ(ReadByteFromFile(&byte, file), 0);  // the end is no failure
  // At the end of the file, with the flag true, the optional read returns 999 instead of 0.
  EXPECT_EQ(ReadOptionalInt32BE(&value, true, file), 999);
  ClosePlatformFile(file);
  EXPECT_EQ(SwapInt32(0x11223344u), 0x44332211u);
  EXPECT_EQ(SwapInt16(0x1122), 0x2211);
}

TEST_F(FileIoTest, ZeroBytesAndSkips) {
  FileHandle file;
  ASSERT_EQ(OpenPlainPathFile(Portable("z").c_str(), &file, kOpenForWriting), 0);
  for (int count : {0, -5, 40000})  // 40000 is negative as a 16-bit count
    EXPECT_EQ(WriteZeroBytes(count, file), 0);
  // After the three calls above, only these 600 bytes make up the file, so a zero, negative or
  // 16-bit-negative count writes nothing.
  EXPECT_EQ(WriteZeroBytes(600, file), 0);
  ClosePlatformFile(file);
  EXPECT_EQ(ReadNativeFile(Native("z")).size(), 600u);
  ASSERT_EQ(OpenPlainPathFile(Portable("z").c_str(), &file, 0), 0);
  EXPECT_EQ(SkipFileBytes(0, file), 0);
  // 0 + 599 puts the position on the last of the 600 bytes, so exactly one more byte can be read.
  EXPECT_EQ(SkipFileBytes(599, file), 0);
  EXPECT_EQ(ReadByteValue(file), 0);
  EXPECT_EQ(ReadByteValue(file), -1);
  ClosePlatformFile(file);
}

// A skip moves the file position: a block that claims 2 GiB costs no reading.
TEST_F(FileIoTest, SkipMovesThePositionWithoutReading) {
  // Writes the three bytes and then extends the file to INT32_MAX bytes without storing the rest,
  // so the tail is a hole that reads as zeros.
  WriteSparseFile(Native("sparse"), Bytes{1, 2, 3}, INT32_MAX);
  FileHandle file;
  ASSERT_EQ(OpenPlainPathFile(Portable("sparse").c_str(), &file, 0), 0);
  EXPECT_EQ(ReadByteValue(file), 1);
  const uint64_t before = BytesReadByProcess();
  // After the first byte the position is 1, and 1 + INT32_MAX - 2 = INT32_MAX - 1, the index of
  // the last byte.
  EXPECT_EQ(SkipFileBytes(INT32_MAX - 2, file), 0);
  // The process read counter barely moves, so the skip is a seek rather than a read through the
  // hole.
  EXPECT_LT(BytesReadByProcess() - before, 4096u);
  EXPECT_EQ(ReadByteValue(file), 0);  // the last byte, in the hole
  EXPECT_EQ(ReadByteValue(file), -1);
  ClosePlatformFile(file);
}

TEST_F(FileIoTest, WriteModeKeepsTheOldTailUntilCut) {
  WriteNativeFile(Native("old"), Bytes(10, 'x'));
  FileHandle file;
  // Opening for writing neither truncates nor appends: the write starts at offset 0 over the old
  // bytes.
  ASSERT_EQ(OpenPlainPathFile(Portable("old").c_str(), &file, kOpenForWriting), 0);
  WriteText("new", file);
  ClosePlatformFile(file);
  EXPECT_EQ(ReadNativeFile(Native("old")), (Bytes{'n', 'e', 'w', 'x', 'x', 'x', 'x', 'x', 'x', 'x'}));
  ASSERT_EQ(OpenPlainPathFile(Portable("old").c_str(), &file, kOpenForWriting), 0);
  WriteText("ab", file);
  // SetFileEnd cuts the file at the current position, here 2, dropping the rest of the old text.
  EXPECT_EQ(SetFileEnd(file), 0);
  ClosePlatformFile(file);
  EXPECT_EQ(ReadNativeFile(Native("old")), (Bytes{'a', 'b'}));
  EXPECT_EQ(OpenPlainPathFile(Portable("missing").c_str(), &file, 0), 99);
  // Portable("") names the scratch folder itself, which the open refuses with the same 99 as a
  // missing file.
  EXPECT_EQ(OpenPlainPathFile(Portable("").c_str(), &file, 0), 99);  // a folder is no file
}

TEST_F(FileIoTest, BufferedFileWritesEvery400Bytes) {
  FileHandle file;
  ASSERT_EQ(OpenPlainPathFile(Portable("b").c_str(), &file, kOpenForWriting), 0);
  BufferedFile buffer;
  BeginBufferedFile(&buffer, file);
  // The 400th byte fills the buffer, which is written out at once, so nothing is held and the file
  // already has 400 bytes.
  for (int i = 0; i < 400; ++i) PutBufferedByte(uint8_t(i), &buffer);
  EXPECT_EQ(buffer.held, 0);
  EXPECT_EQ(ReadNativeFile(Native("b")).size(), 400u);
  PutBufferedByte(0xEE, &buffer);  // the 401st goes into an empty buffer
  EXPECT_EQ(buffer.held, 1);
  EXPECT_EQ(buffer.bytes[0], 0xEE);
  // The buffered 16- and 32-bit puts store the low byte first, as 34 12 shows. Swapping the 32-bit
  // value beforehand gives big-endian A1 B2 C3 D4.
  PutBufferedInt16(0x1234, &buffer);
  PutBufferedInt32(SwapInt32(0xA1B2C3D4u), &buffer);
  // The flush writes the 7 held bytes; without it the file would stop at 400.
  FlushBufferedFile(&buffer);
  ClosePlatformFile(file);
  Bytes bytes = ReadNativeFile(Native("b"));
  ASSERT_EQ(bytes.size(), 407u);
  EXPECT_EQ(Bytes(bytes.begin() + 400, bytes.end()), (Bytes{0xEE, 0x34, 0x12, 0xA1, 0xB2, 0xC3, 0xD4}));

  ASSERT_EQ(OpenPlainPathFile(Portable("b").c_str(), &file, 0), 0);
  BeginBufferedFile(&buffer, file);
  int taken = 0;
  while (TakeBufferedByte(&buffer) >= 0) ++taken;
  EXPECT_EQ(taken, 407);
  ClosePlatformFile(file);
}

TEST_F(FileIoTest, SafeSaveReplacesOnlyAfterEveryWrite) {
  WriteNativeFile(Native("target"), Bytes{1, 2, 3});
  PathRecord target;
  std::strcpy(target.path, Portable("target").c_str());
  SafeSave save;
  ASSERT_EQ(BeginSafeSave(&save, &target), 0);
  WriteText("partial", save.file);
  // Passing a failure code to EndSafeSave discards the scratch file and returns that code, leaving
  // the target as it was.
  EXPECT_EQ(EndSafeSave(&save, kFileWriteError), kFileWriteError);
  EXPECT_EQ(ReadNativeFile(Native("target")), (Bytes{1, 2, 3}));

  ASSERT_EQ(BeginSafeSave(&save, &target), 0);
  WriteText("whole", save.file);
  EXPECT_EQ(EndSafeSave(&save, 0), 0);
  EXPECT_EQ(ReadNativeFile(Native("target")), (Bytes{'w', 'h', 'o', 'l', 'e'}));

  // No scratch file is left behind either way.
  int entries = 0;
  // The callback counts every entry in the scratch folder; a count of one means only the target
  // remains.
  ListPlatformFolder(
      Portable("").c_str(),
      [](const FolderEntry*, void* count) {
        ++*static_cast<int*>(count);
        return true;
      },
      &entries);
  EXPECT_EQ(entries, 1);
}

// Every target whose path fits is written, however little room its folder
// leaves for a scratch name; beside a one-character name in a folder that
// fills the path field, the target itself is written.
TEST_F(FileIoTest, SafeSaveWritesEveryTargetThatFits) {
  struct Case {
    int pathLength;
    const char* name;
  };
  const Case cases[] = {{250, "deep.kv7"}, {254, "deep.kv7"}, {256, "deep.kv7"}, {258, "deep.kv7"},
                        {259, "deep.kv7"}, {259, "ab"},       {259, "a"},        {258, "a"}};
  int made = 0;
  for (const Case& c : cases) {
    // A folder of nested parts whose portable path, with the name, is pathLength long.
    std::string native = Native("d" + std::to_string(made++));
    ASSERT_EQ(mkdir(native.c_str(), 0700), 0);
    // The folder length to build: the whole target path minus the name and the backslash before
    // it.
    const int want = c.pathLength - int(std::strlen(c.name)) - 1;
    for (int left; (left = want - int(ToPortablePath(native).size())) > 0;) {
      // Each added part grows the path by part + 1 for its separator. Taking 50 while more than
      // 100 remain keeps the remainder at 51 or more, so the last part never has to be zero. For
      // example, 120 left gives a 50-part, then 69 left gives a final 68-part.
      const int part = left - 1 > 100 ? 50 : left - 1;
      ASSERT_GT(part, 0);
      native += "/" + std::string(size_t(part), 'f');
      ASSERT_EQ(mkdir(native.c_str(), 0700), 0) << native;
    }
    const std::string label = std::to_string(c.pathLength) + " " + c.name;
    PathRecord target;
    std::strcpy(target.path, (ToPortablePath(native) + "\\" + c.name).c_str());
    ASSERT_EQ(int(std::strlen(target.path)), c.pathLength) << label;
    WriteNativeFile(native + "/" + c.name, Bytes{1, 2, 3, 4, 5, 6, 7, 8});

    SafeSave save;
    ASSERT_EQ(BeginSafeSave(&save, &target), 0) << label;
    WriteText("new", save.file);
    EXPECT_EQ(EndSafeSave(&save, 0), 0) << label;
    EXPECT_EQ(ReadNativeFile(native + "/" + c.name), (Bytes{'n', 'e', 'w'})) << label;
    EXPECT_EQ(ListNativeFolder(native), std::vector<std::string>{c.name}) << label << ": a scratch file stayed";
    // With a scratch file a failed save keeps the old file.
    if (c.pathLength - int(std::strlen(c.name)) < kPathSize - 2) {
      ASSERT_EQ(BeginSafeSave(&save, &target), 0) << label;
      // direct is false when the save goes through a scratch file rather than the target.
      EXPECT_FALSE(save.direct) << label;
      WriteText("partial", save.file);
      EXPECT_EQ(EndSafeSave(&save, kFileWriteError), kFileWriteError);
      EXPECT_EQ(ReadNativeFile(native + "/" + c.name), (Bytes{'n', 'e', 'w'})) << label;
      EXPECT_EQ(ListNativeFolder(native), std::vector<std::string>{c.name}) << label;
    }
  }
}

TEST_F(FileIoTest, SafeSaveReportsAWriteThatRunsOutOfRoom) {
  WriteNativeFile(Native("target"), Bytes{9, 9});
  PathRecord target;
  std::strcpy(target.path, Portable("target").c_str());
  SafeSave save;
  ASSERT_EQ(BeginSafeSave(&save, &target), 0);
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  // The file-size limit raises SIGXFSZ on an oversized write. Ignoring the signal makes the write
  // fail with an error instead of ending the process.
  signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit drops to 16 bytes, so the 64-byte block cannot be written in full.
  struct rlimit small = {16, old.rlim_max};
  setrlimit(RLIMIT_FSIZE, &small);
  Bytes big(64, 'q');
  int32_t count = int32_t(big.size());
  int16_t written = WriteFileBlock(save.file, &count, big.data());
  // The old limit is restored before any further writes, so the checks below run without the
  // 16-byte cap.
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(written, kFileWriteError);
  EXPECT_EQ(EndSafeSave(&save, written), kFileWriteError);
  EXPECT_EQ(ReadNativeFile(Native("target")), (Bytes{9, 9}));
}

TEST_F(FileIoTest, PlatformFolderCalls) {
  WriteNativeFile(Native("a.kv7"), Bytes{1});
  WriteNativeFile(Native("b.kv7"), Bytes{2});
  // A name holding a "\" is no file of this folder.
  WriteNativeFile(Native("..\\c.kv7"), Bytes{3});
  ASSERT_TRUE(MakePlatformFolder(Portable("sub").c_str()));
  // Making a folder that already exists still succeeds.
  EXPECT_TRUE(MakePlatformFolder(Portable("sub").c_str()));
  // Clearing the write bits makes b.kv7 the one entry reported read-only.
  chmod(Native("b.kv7").c_str(), 0444);

  struct Seen {
    std::vector<std::string> names;
    int folders = 0;
    int readOnly = 0;
  } seen;
  ASSERT_TRUE(ListPlatformFolder(
      Portable("").c_str(),
      [](const FolderEntry* entry, void* context) {
        Seen* s = static_cast<Seen*>(context);
        s->names.push_back(entry->name);
        s->folders += entry->isDirectory;
        s->readOnly += entry->isReadOnly;
        return true;
      },
      &seen));
  std::sort(seen.names.begin(), seen.names.end());
  EXPECT_EQ(seen.names, (std::vector<std::string>{"a.kv7", "b.kv7", "sub"}));
  EXPECT_EQ(seen.folders, 1);
  EXPECT_EQ(seen.readOnly, 1);

  // Renaming onto an existing file fails and leaves that file's contents in place.
  EXPECT_FALSE(RenamePlatformFile(Portable("a.kv7").c_str(), Portable("b.kv7").c_str()));
  EXPECT_EQ(ReadNativeFile(Native("b.kv7")), Bytes{2});
  EXPECT_TRUE(RenamePlatformFile(Portable("a.kv7").c_str(), Portable("c.kv7").c_str()));
  EXPECT_EQ(ReadNativeFile(Native("c.kv7")), Bytes{1});
  EXPECT_TRUE(DeletePlatformFile(Portable("c.kv7").c_str()));
  // A folder that does not exist returns false before the callback, which may then be null.
  EXPECT_FALSE(ListPlatformFolder(Portable("nothing-here").c_str(), nullptr, nullptr));
  std::string tooLong(300, 'x');
  FileHandle file;
  // A 300-character path is refused before any file is opened.
  EXPECT_FALSE(OpenPlatformFile(tooLong.c_str(), FileOpenMode::Write, &file));

  PathRecord whole;
  std::strcpy(whole.path, Portable("b.kv7").c_str());
  uint8_t buffer[8] = {};
  int32_t count = sizeof buffer;
  // count goes in as the buffer's capacity of 8 and comes back as the file's length of 1.
  EXPECT_EQ(ReadWholeFile(&whole, buffer, &count), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(buffer[0], 2);
}
