// qbhost's command line: `qbhost apply IN OUT [options]` and
// `qbhost info MODULE`. Exit status 0 on success, 1 when the filter
// returned a non-zero result, 2 for a usage or file error.
#pragma once
#include <string>
#include <vector>

#include "sdk/host_interface.h"

constexpr int kExitSuccess = 0;
constexpr int kExitFilterFailed = 1;
constexpr int kExitUsage = 2;

struct HostCommand {
  std::string verb;  // "apply" or "info"
  std::string input;
  std::string output;
  std::string module;  // empty: the module beside qbhost
  std::string preset;
  std::string mask;
  std::string replay;
  std::string record;
  std::vector<std::string> settings;  // name=value, in order
  bool hasRect = false;
  int32_t rect[4] = {};    // x, y, width, height
  int16_t imageMode = -1;  // -1: the mode of the input file
  bool dialog = false;
  std::string dialogScript;  // drives the dialog (implies dialog)
  int32_t failTiles = 0;     // advanceState calls that fail first
  bool about = false;
  uint32_t hostSig = FourCharCode("8BIM");
};

// Parses the arguments after the program name; false with a one-line reason.
// Every path given comes back absolute, taken against the current folder.
bool ParseHostCommand(const std::vector<std::string>& args, HostCommand& command, std::string& error);

// Runs a parsed command, printing results on stdout and messages on stderr;
// returns the exit status.
int RunHostCommand(const HostCommand& command);

// The whole command line: parse, run, exit status.
int RunQbhost(int argc, char** argv);
