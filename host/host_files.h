// qbhost's own files: readers open only regular files (a named pipe or a
// device in place of one would block or never end), and writers build the
// new file beside its target and move it over the target only when it is
// complete, so a failed or killed write leaves the old file as it was.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The path taken against the current folder; an absolute or empty path as
// it is (and any path whose folder cannot be told).
std::string AbsolutePath(const std::string& path);

// Opens an existing regular file for reading without blocking on it;
// null with "cannot open PATH: reason" or "PATH is not a regular file".
FILE* OpenInputFile(const std::string& path, std::string& error);

// The whole file, refused when it holds more than maxBytes.
bool ReadInputFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes, std::string& error);

// The size of an open file; false when it cannot be told.
bool GetOpenFileSize(FILE* file, int64_t& size);

// A file being written: `scratch` in the target's folder until it is
// finished. `file` is null once finished or abandoned.
struct OutputFile {
  std::string target;
  std::string scratch;
  FILE* file = nullptr;
};

// Creates the scratch file beside the target. Refuses a target that exists
// and is not a regular file, and a folder that cannot be written, before
// anything is written.
bool BeginOutputFile(const std::string& target, OutputFile& output, std::string& error);
// Begins and abandons an output file: a check, before a long run, that the
// target can be written.
bool ProbeOutputFile(const std::string& target, std::string& error);
// Flushes the scratch file to the disk and moves it over the target; on
// any failure removes the scratch file, leaving the target untouched.
bool FinishOutputFile(OutputFile& output, std::string& error);
// Removes the scratch file; the target is never touched.
void AbandonOutputFile(OutputFile& output);
