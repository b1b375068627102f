// The qbhost command run in-process, as a shell would call it.
#pragma once

#include <string>
#include <vector>

#include "host/host_command.h"

// args without the program name; the command's exit status.
inline int RunCommand(std::vector<std::string> args) {
  args.insert(args.begin(), "qbhost");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  return RunQbhost(static_cast<int>(argv.size()), argv.data());
}
