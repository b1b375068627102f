/*
 * Implements the platform file calls on POSIX; _GNU_SOURCE makes renameat2 and RENAME_NOREPLACE
 * visible from the C library headers. Each path is refused when null, empty or 260 bytes or
 * longer, and its "\" separators become "/" before any system call; paths handed back are turned
 * into the "\" form again. Reads and writes loop until the whole count has moved, retrying on
 * EINTR. Opens accept only regular files. The temporary folder is a per-user folder named after
 * the user id and checked for ownership and mode.
 */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The "\" form turned into a native path; false when it does not fit.
static bool ToNativePath(const char* path, char* native) {
  // A length of at most 259 leaves room for the NUL in the 260-byte buffer.
  if (!path || !path[0]) return false;
  size_t length = std::strlen(path);
  if (length >= size_t(kPlatformPathSize)) return false;
  // The loop runs to length inclusive so the terminator is copied too.
  for (size_t i = 0; i <= length; ++i) native[i] = path[i] == '\\' ? '/' : path[i];
  return true;
}

// A native name holding "\" would read back as a separator, so it is refused; the capacity must
// also hold the terminator.
static bool FromNativePath(const char* native, char* out, int capacity) {
  size_t length = std::strlen(native);
  if (std::strchr(native, '\\') || length >= size_t(capacity)) return false;
  for (size_t i = 0; i <= length; ++i) out[i] = native[i] == '/' ? '\\' : native[i];
  return true;
}

bool OpenPlatformFile(const char* path, FileOpenMode mode, FileHandle* file) {
  *file = kNoFileHandle;
  char native[kPlatformPathSize];
  if (!ToNativePath(path, native)) return false;
  // Non-blocking so that a named pipe in place of a file cannot stall the open.
  int flags = O_CLOEXEC | O_NONBLOCK;
  // Write has no O_TRUNC, so old content stays past what is written; CreateNew adds O_EXCL, so an
  // existing name fails.
  if (mode == FileOpenMode::Read)
    flags |= O_RDONLY;
  else if (mode == FileOpenMode::Write)
    flags |= O_WRONLY | O_CREAT;
  else
    flags |= O_WRONLY | O_CREAT | O_EXCL;
  // The 0666 mode is reduced by the process umask.
  int fd = open(native, flags, 0666);
  if (fd < 0) return false;
  struct stat info;
  // The type is checked on the open descriptor, so a directory, device or pipe found at the path
  // is closed and refused.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return false;
  }
  // The non-blocking flag is cleared again so later reads and writes wait normally.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  *file = fd;
  return true;
}

// A read of 0 bytes means end of file: asking 100 bytes with 40 left gives moved 40 and true.
bool ReadPlatformFile(FileHandle file, void* data, int32_t count, int32_t* moved) {
  *moved = 0;
  if (count < 0) return false;
  char* bytes = static_cast<char*>(data);
  while (*moved < count) {
    ssize_t got = read(int(file), bytes + *moved, size_t(count - *moved));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    *moved += int32_t(got);
  }
  return true;
}

bool WritePlatformFile(FileHandle file, const void* data, int32_t count, int32_t* moved) {
  *moved = 0;
  if (count < 0) return false;
  const char* bytes = static_cast<const char*>(data);
  while (*moved < count) {
    ssize_t put = write(int(file), bytes + *moved, size_t(count - *moved));
    if (put < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as failure so the loop cannot spin forever.
    if (put <= 0) return false;
    *moved += int32_t(put);
  }
  return true;
}

bool SeekPlatformFile(FileHandle file, int64_t offset, FileSeekOrigin origin) {
  int whence = origin == FileSeekOrigin::Start ? SEEK_SET : origin == FileSeekOrigin::Current ? SEEK_CUR : SEEK_END;
  return lseek(int(file), off_t(offset), whence) >= 0;
}

bool GetPlatformFileSize(FileHandle file, int64_t* size) {
  struct stat info;
  if (fstat(int(file), &info) != 0) return false;
  *size = int64_t(info.st_size);
  return true;
}

// Cuts the file at the current position, since Write mode keeps old content: after 10 bytes
// written into a 50-byte file, the size becomes 10.
bool SetPlatformFileEnd(FileHandle file) {
  off_t position = lseek(int(file), 0, SEEK_CUR);
  return position >= 0 && ftruncate(int(file), position) == 0;
}

// kNoFileHandle gives false without calling close.
bool ClosePlatformFile(FileHandle file) { return file != kNoFileHandle && close(int(file)) == 0; }

bool DeletePlatformFile(const char* path) {
  char native[kPlatformPathSize];
  return ToNativePath(path, native) && unlink(native) == 0;
}

bool RenamePlatformFile(const char* from, const char* to) {
  char nativeFrom[kPlatformPathSize], nativeTo[kPlatformPathSize];
  if (!ToNativePath(from, nativeFrom) || !ToNativePath(to, nativeTo)) return false;
  // RENAME_NOREPLACE fails with EEXIST when the target exists; EINVAL or ENOSYS mean the file
  // system or kernel lacks it.
  if (renameat2(AT_FDCWD, nativeFrom, AT_FDCWD, nativeTo, RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the no-replace rename: a hard link fails on an existing name.
  if (link(nativeFrom, nativeTo) != 0) return false;
  // The old name is removed only after the new one exists.
  unlink(nativeFrom);
  return true;
}

// rename replaces an existing target in one step within one file system.
bool ReplacePlatformFile(const char* from, const char* to) {
  char nativeFrom[kPlatformPathSize], nativeTo[kPlatformPathSize];
  return ToNativePath(from, nativeFrom) && ToNativePath(to, nativeTo) && rename(nativeFrom, nativeTo) == 0;
}

bool MakePlatformFolder(const char* path) {
  char native[kPlatformPathSize];
  if (!ToNativePath(path, native)) return false;
  // The 0777 mode is reduced by the umask; an existing name passes only when it is a directory.
  if (mkdir(native, 0777) == 0) return true;
  struct stat info;
  return errno == EEXIST && stat(native, &info) == 0 && S_ISDIR(info.st_mode);
}

bool HidePlatformFile(const char* path) {
  // No hidden attribute here; the name decides.
  char native[kPlatformPathSize];
  // Succeeds only when the path exists.
  return ToNativePath(path, native) && access(native, F_OK) == 0;
}

bool ListPlatformFolder(const char* folder, FolderEntryVisitor visit, void* context) {
  char native[kPlatformPathSize];
  if (!ToNativePath(folder, native)) return false;
  DIR* listing = opendir(native);
  if (!listing) return false;
  bool going = true;
  while (going) {
    struct dirent* item = readdir(listing);
    if (!item) break;
    // Names over 259 bytes or that fstatat cannot reach, such as a broken link, are skipped below;
    // fstatat follows links, so a link to a folder counts as a folder.
    if (!std::strcmp(item->d_name, ".") || !std::strcmp(item->d_name, "..")) continue;
    // Paths read "\\" as a separator: a name holding one is no file of this folder.
    if (std::strchr(item->d_name, '\\')) continue;
    struct stat info;
    if (std::strlen(item->d_name) >= size_t(kPlatformPathSize) || fstatat(dirfd(listing), item->d_name, &info, 0) != 0)
      continue;
    FolderEntry entry;
    std::strcpy(entry.name, item->d_name);
    entry.isDirectory = S_ISDIR(info.st_mode);
    // Read-only looks at the owner's write bit only.
    entry.isReadOnly = (info.st_mode & S_IWUSR) == 0;
    going = visit(&entry, context);
  }
  closedir(listing);
  // True even when the visitor stopped the listing early.
  return true;
}

// A folder that only this user can reach: made with mode 0700 and, when it
// already exists, accepted only as a real directory that this user owns.
static bool MakePrivateFolder(const char* native) {
  // EEXIST goes on to the checks below instead of failing.
  if (mkdir(native, 0700) != 0 && errno != EEXIST) return false;
  struct stat info;
  // lstat does not follow links, so a link placed at the name fails the directory test, and a
  // folder owned by another user is refused.
  if (lstat(native, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) return false;
  // Group and other bits are removed when any are set.
  if ((info.st_mode & 077) != 0 && chmod(native, 0700) != 0) return false;
  return true;
}

// This user's private folder under the absolute folder base, with its final separator.
static bool GetPrivateFolderUnder(const char* base, char* out, int capacity) {
  char native[kPlatformPathSize];
  // A separator is added only when base lacks a trailing "/"; with base "/tmp" and uid 1000 the
  // name ends in "-1000".
  int length = std::snprintf(native, sizeof native, "%s%squillabrand-%u", base,
                             base[std::strlen(base) - 1] == '/' ? "" : "/", unsigned(getuid()));
  // The one byte kept back leaves room for the "/" strcat adds: 258 characters, "/" and NUL make
  // 260.
  if (length < 0 || length >= int(sizeof native) - 1 || !MakePrivateFolder(native)) return false;
  std::strcat(native, "/");
  return FromNativePath(native, out, capacity);
}

bool GetPlatformTempFolder(char* out, int capacity) {
  const char* base = std::getenv("TMPDIR");
  // TMPDIR is used only when absolute; any failure under it falls back to /tmp.
  if (base && base[0] == '/' && GetPrivateFolderUnder(base, out, capacity)) return true;
  return GetPrivateFolderUnder("/tmp", out, capacity);
}

bool GetPlatformDesktopFolder(char* out, int capacity) {
  const char* home = std::getenv("HOME");
  // HOME must be absolute.
  if (!home || home[0] != '/') return false;
  char native[kPlatformPathSize];
  int length = std::snprintf(native, sizeof native, "%s/Desktop", home);
  if (length < 0 || length >= int(sizeof native) - 1) return false;
  // The folder is created with mode 0755 when missing; EEXIST passes.
  if (mkdir(native, 0755) != 0 && errno != EEXIST) return false;
  // Fails when the path holds "\" or does not fit the capacity.
  return FromNativePath(native, out, capacity);
}
