#include "platform/shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>

extern char** environ;

namespace {
constexpr intptr_t kShellStarted = 33;
constexpr intptr_t kShellFileNotFound = 2;
}  // namespace

// xdg-open is started with the target as its one argument, never through a
// shell, so no text in a path can become a command.
intptr_t OpenWithShell(const char* target) {
  if (!target || !*target || target[0] == '-') return kShellFileNotFound;
  std::string argument = target;
  if (argument.find("://") == std::string::npos) {
    for (char& c : argument)
      if (c == '\\') c = '/';
  }
  char program[] = "xdg-open";
  char* argv[] = {program, argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return kShellFileNotFound;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return kShellFileNotFound;
  return kShellStarted;
}
