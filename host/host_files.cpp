/*
 * Wraps the platform calls behind qbhost's file handling. Input opens refuse anything but a
 * regular disk file. Output goes to a scratch file created exclusively beside the target, is
 * flushed to the disk, then is renamed over the target. BeginOutputFile resolves the real target
 * and creates the scratch file, the caller writes through output.file, and FinishOutputFile or
 * AbandonOutputFile then ends it, each clearing file and scratch. The POSIX and Windows branches
 * give the same results through different calls.
 */
#include "host/host_files.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#endif

namespace {

// Reads errno at the moment of the call, so it must come before any call that could change errno.
std::string Reason() { return std::strerror(errno); }

#ifdef _WIN32
// Pipes and character devices report other file types and are refused.
bool IsDiskFile(FILE* file) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK;
}
#endif

// Opens the scratch file exclusively, with the target's permissions when
// the target exists; -1 when the name is taken or the folder refuses it.
int CreateScratch(const std::string& scratch, int mode) {
#ifdef _WIN32
  // _O_EXCL, like O_EXCL below, fails with EEXIST rather than open an existing file; on Windows
  // the target's mode is not copied.
  return _open(scratch.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
  int fd = open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  // fchmod is not filtered by the umask, so the scratch file gets exactly the target's bits and
  // the rename keeps them; with mode -1 it keeps 0666 less the umask.
  if (fd >= 0 && mode >= 0) fchmod(fd, static_cast<mode_t>(mode));
  return fd;
#endif
}

bool FlushToDisk(FILE* file) {
  // fflush empties the stdio buffer into the system, and fsync or _commit then forces the data
  // onto the disk before the rename makes it visible.
  if (std::fflush(file) != 0) return false;
#ifdef _WIN32
  return _commit(_fileno(file)) == 0;
#else
  return fsync(fileno(file)) == 0;
#endif
}

bool MoveOver(const std::string& from, const std::string& to) {
#ifdef _WIN32
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
  // On POSIX, rename replaces an existing target in one step.
  return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

}  // namespace

std::string AbsolutePath(const std::string& path) {
  if (path.empty()) return path;
#ifdef _WIN32
  const DWORD size = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::string full(size, '\0');
  const DWORD length = GetFullPathNameA(path.c_str(), size, full.data(), nullptr);
  // The first call gives the size including the terminating zero; a second result at or above that
  // size means the buffer fell short, and the input path is returned.
  if (length == 0 || length >= size) return path;
  full.resize(length);
  return full;
#else
  if (path[0] == '/') return path;
  char folder[PATH_MAX];
  if (!getcwd(folder, sizeof folder)) return path;
  // No normalisation is done: with current folder /work, "../in.png" becomes "/work/../in.png"; a
  // root folder "/" gets no second slash.
  return std::string(folder) + (folder[std::strlen(folder) - 1] == '/' ? "" : "/") + path;
#endif
}

FILE* OpenInputFile(const std::string& path, std::string& error) {
#ifdef _WIN32
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot open " + path + ": " + Reason();
    return nullptr;
  }
  if (!IsDiskFile(file)) {
    std::fclose(file);
    error = path + " is not a regular file";
    return nullptr;
  }
  return file;
#else
  // Non-blocking, so that a named pipe cannot stall the open.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open " + path + ": " + Reason();
    return nullptr;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    error = path + " is not a regular file";
    return nullptr;
  }
  // Once the file is known to be regular, blocking mode is restored for the reads that follow.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* file = fdopen(fd, "rb");
  if (!file) {
    // The reason is taken before close can change errno.
    error = "cannot open " + path + ": " + Reason();
    close(fd);
  }
  return file;
#endif
}

bool GetOpenFileSize(FILE* file, int64_t& size) {
#ifdef _WIN32
  struct _stati64 info;
  if (_fstati64(_fileno(file), &info) != 0) return false;
#else
  struct stat info;
  if (fstat(fileno(file), &info) != 0) return false;
#endif
  size = static_cast<int64_t>(info.st_size);
  return size >= 0;
}

bool ReadInputFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes, std::string& error) {
  FILE* file = OpenInputFile(path, error);
  if (!file) return false;
  int64_t size = 0;
  bool ok = GetOpenFileSize(file, size);
  // The size limit is checked before anything is allocated; an unknown size skips the check and
  // fails at the read below.
  if (ok && static_cast<uint64_t>(size) > maxBytes) {
    std::fclose(file);
    error = path + " is too large (" + std::to_string(size) + " bytes, at most " + std::to_string(maxBytes) + ")";
    return false;
  }
  std::vector<uint8_t> data(ok ? static_cast<size_t>(size) : 0);
  // Exactly size bytes must be read, and the next read must hit the end, so a file that changed
  // size after fstat fails; a 100-byte file grown to 120 reads 100 bytes and then finds a 101st.
  ok = ok && std::fread(data.data(), 1, data.size(), file) == data.size() && std::fgetc(file) == EOF;
  ok = ok && !std::ferror(file);
  std::fclose(file);
  if (!ok) {
    error = "cannot read " + path + " (it changed while being read, or a read failed)";
    return false;
  }
  bytes.swap(data);
  return true;
}

bool BeginOutputFile(const std::string& target, OutputFile& output, std::string& error) {
  output = OutputFile{};
  output.target = target;
  int mode = -1;
#ifdef _WIN32
  DWORD attributes = GetFileAttributesA(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    error = "cannot write " + target + ": it is a folder";
    return false;
  }
#else
  struct stat info;
  if (lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    // The new file replaces the file the link names, not the link.
    char resolved[PATH_MAX];
    if (realpath(target.c_str(), resolved)) output.target = resolved;
  }
  if (stat(output.target.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) {
      error = "cannot write " + target + ": it exists and is not a regular file";
      return false;
    }
    // All permission bits, set-id and sticky included, are carried over to the scratch file.
    mode = static_cast<int>(info.st_mode & 07777);
  }
#endif
  // The process id plus a counter that lives across calls keep names distinct; up to 16 names are
  // tried, moving on only when a name is taken.
  static unsigned counter = 0;
#ifdef _WIN32
  unsigned long process = GetCurrentProcessId();
#else
  unsigned long process = static_cast<unsigned long>(getpid());
#endif
  for (int attempt = 0; attempt < 16; ++attempt) {
    output.scratch = output.target + ".qbhost-" + std::to_string(process) + "-" + std::to_string(counter++) + ".part";
    int fd = CreateScratch(output.scratch, mode);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) break;
#ifdef _WIN32
    output.file = _fdopen(fd, "wb");
#else
    output.file = fdopen(fd, "wb");
#endif
    if (output.file) return true;
#ifdef _WIN32
    _close(fd);
#else
    close(fd);
#endif
    std::remove(output.scratch.c_str());
    break;
  }
  error = "cannot create " + target + ": " + Reason();
  output.scratch.clear();
  return false;
}

bool ProbeOutputFile(const std::string& target, std::string& error) {
  OutputFile probe;
  if (!BeginOutputFile(target, probe, error)) return false;
  // Only the scratch file is created and removed; the target itself is never opened.
  AbandonOutputFile(probe);
  return true;
}

bool FinishOutputFile(OutputFile& output, std::string& error) {
  if (!output.file) {
    error = "cannot write " + output.target;
    return false;
  }
  bool ok = !std::ferror(output.file) && FlushToDisk(output.file);
  // The first errno is saved at once, because fclose, rename and remove may each overwrite it.
  int reason = ok ? 0 : errno;
  // fclose runs even after a failed flush, so the stream is always released; its own error counts
  // only if nothing failed before it.
  if (std::fclose(output.file) != 0 && ok) {
    ok = false;
    reason = errno;
  }
  output.file = nullptr;
  if (ok && !MoveOver(output.scratch, output.target)) {
    ok = false;
    reason = errno;
  }
  // On any failure the scratch file is removed, and the target keeps its old contents.
  if (!ok) std::remove(output.scratch.c_str());
  output.scratch.clear();
  if (!ok) error = "cannot write " + output.target + (reason ? std::string(": ") + std::strerror(reason) : "");
  return ok;
}

void AbandonOutputFile(OutputFile& output) {
  if (output.file) {
    std::fclose(output.file);
    output.file = nullptr;
  }
  // Clearing both fields makes a second call, or a call after FinishOutputFile, do nothing.
  if (!output.scratch.empty()) std::remove(output.scratch.c_str());
  output.scratch.clear();
}
