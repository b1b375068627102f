/*
 * Implements the qbhost command line. ParseHostCommand turns the arguments into a HostCommand: it
 * checks every option, the count of positional arguments for the verb and each --set text, then
 * makes every path absolute. RunHostCommand then runs info, which prints a module's parsed
 * property list, or apply, which runs the filter over a PNG. RunApply checks all it can before
 * loading the module (script, writable targets, input image, descriptor, mask, rect), then runs
 * one HostSession and turns its outcome into a message and exit status. A host error or a non-zero
 * filter result gives kExitFilterFailed; other failures give kExitUsage.
 */
#include "host/host_command.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>

#include "host/dialog_host.h"
#include "host/filter_module.h"
#include "host/host_files.h"
#include "host/host_session.h"
#include "host/host_settings.h"
#include "host/png_file.h"
#include "host/property_list.h"

namespace {

const char kUsage[] =
    "usage: qbhost apply IN.png OUT.png [--preset FILE.kv7] [--set name=value ...] [--mask MASK.png]\n"
    "                    [--rect x,y,w,h] [--mode rgb|gray|rgb48|gray16|rgb96|gray32] [--replay FILE]\n"
    "                    [--record FILE] [--host-sig XXXX] [--module PATH] [--about] [--dialog]\n"
    "                    [--dialog-script FILE] [--fail-tiles N]\n"
    "       qbhost info MODULE\n";

// Prints to stderr and returns `status`, so callers can write `return Fail(...)`.
int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "qbhost: %s\n", message.c_str());
  return status;
}

// "10,20,300,200" gives x 10, y 20, w 300, h 200. Each number must be 0 to kMaxImageSide, width
// and height at least 1, with nothing after the fourth number.
bool ParseRect(const std::string& text, int32_t rect[4]) {
  const char* at = text.c_str();
  for (int i = 0; i < 4; ++i) {
    errno = 0;
    char* end = nullptr;
    if (*at < '0' || *at > '9') return false;  // no blanks or signs, which strtol would take
    long v = std::strtol(at, &end, 10);
    if (end == at || errno != 0 || v < 0 || v > kMaxImageSide) return false;
    rect[i] = static_cast<int32_t>(v);
    if (i < 3 && *end != ',') return false;
    // After the fourth number `at` stays at its end, so the final check catches trailing text such
    // as "1,2,3,4,".
    at = end + (i < 3 ? 1 : 0);
  }
  return *at == '\0' && rect[2] > 0 && rect[3] > 0;
}

const char* SelectorName(int16_t selector) {
  static const char* const kNames[] = {"About", "Parameters", "Prepare", "Start", "Continue", "Finish"};
  // Selectors 0 to 5 have names; any other value prints "?".
  return selector >= 0 && selector <= 5 ? kNames[selector] : "?";
}

// The descriptor the run replays: the preset, then the replay file, then
// each --set over them.
bool BuildPlayDescriptor(const HostCommand& c, HostDescriptor& descriptor, std::string& error) {
  // Each layer is put over the entries of the one before, so for a key present in both, the replay
  // file beats the preset and --set beats both.
  if (!c.preset.empty() && !ReadPresetDescriptor(c.preset, descriptor, error)) return false;
  if (!c.replay.empty() && !ReadDescriptorFile(c.replay, descriptor, error)) return false;
  for (const std::string& setting : c.settings) {
    if (!PutSettingText(setting, descriptor, error)) {
      error = "--set: " + error;
      return false;
    }
  }
  return true;
}

int RunInfo(const HostCommand& c) {
  std::vector<uint8_t> bytes;
  std::string error;
  PropertyListInfo info;
  // For info, `input` holds the module path.
  if (!ReadModulePropertyList(c.input, bytes, error)) return Fail(kExitUsage, error);
  if (!ParsePropertyList(bytes, info, error)) return Fail(kExitUsage, c.input + ": " + error);
  std::fputs(FormatPropertyList(info).c_str(), stdout);
  return kExitSuccess;
}

int RunApply(const HostCommand& c) {
  std::string error;
  std::vector<ScriptAction> script;
  if (!c.dialogScript.empty() && !ReadDialogScript(c.dialogScript, script, error)) return Fail(kExitUsage, error);
  // A target that cannot be written costs no run.
  if (!ProbeOutputFile(c.output, error)) return Fail(kExitUsage, error);
  if (!c.record.empty() && !ProbeOutputFile(c.record, error)) return Fail(kExitUsage, "--record: " + error);
  HostImage image;
  if (!ReadPngFile(c.input, image, error)) return Fail(kExitUsage, error);
  // Converts only when --mode asks for a mode other than the file's own.
  if (c.imageMode >= 0 && c.imageMode != image.imageMode) image = ConvertHostImage(image, c.imageMode);
  HostDescriptor play;
  if (!BuildPlayDescriptor(c, play, error)) return Fail(kExitUsage, error);
  std::vector<uint8_t> mask;
  if (!c.mask.empty() && !ReadMaskPngFile(c.mask, image.width, image.height, mask, error))
    return Fail(kExitUsage, error);
  // The rect is checked only once the image size is known: x 10 and w 300 on a 256-wide image
  // gives 310 > 256, which fails.
  if (c.hasRect && (c.rect[0] + c.rect[2] > image.width || c.rect[1] + c.rect[3] > image.height))
    return Fail(kExitUsage, "--rect lies outside the " + std::to_string(image.width) + " x " +
                                std::to_string(image.height) + " image");

  FilterModule module;
  std::string modulePath = c.module.empty() ? DefaultModulePath() : c.module;
  if (!LoadFilterModule(modulePath, module, error)) return Fail(kExitUsage, error);

  int status = kExitSuccess;
  {
    HostSession session;
    OpenHostDocument(session, std::move(image), module.entry);
    session.selection = std::move(mask);
    if (c.hasRect)
      session.filterRect =
          Rect{static_cast<int16_t>(c.rect[1]), static_cast<int16_t>(c.rect[0]),
               static_cast<int16_t>(c.rect[1] + c.rect[3]), static_cast<int16_t>(c.rect[0] + c.rect[2])};
    session.hostSig = c.hostSig;
    session.playInfo = c.dialog ? plugInDialogDisplay : plugInDialogDontDisplay;
    session.playDescriptor = play;
    // Only a non-empty descriptor is offered for play.
    session.hasPlayDescriptor = !play.empty();
    session.showProgressBar = true;
    // Only a positive --fail-tiles sets the session's advanceState failure fields.
    if (c.failTiles > 0) {
      session.failures.advanceStateErrorAfter = 0;
      session.failures.advanceStateFailures = c.failTiles;
    }
    FilterRunOutcome outcome;
    // Without --dialog no host window is needed, so `hostOpen` is true.
    bool hostOpen = !c.dialog || OpenDialogHost(session, script, error);
    if (hostOpen) {
      if (c.about) CallAbout(session);
      outcome = RunFilter(session, c.dialog);
      session.source = HostImage{};  // only the result is written: the copy the run read goes first
    }
    // CloseDialogHost runs whenever the window was opened, even if the filter failed, so the
    // window is always closed.
    bool scriptPlayed = hostOpen && (!c.dialog || CloseDialogHost(session, error));
    // Checked in order: window, then script, then host error, then filter result, then output. A
    // script failure is therefore reported over a filter failure.
    if (!hostOpen) {
      status = Fail(kExitUsage, error);
    } else if (!scriptPlayed) {
      status = Fail(kExitUsage, "--dialog-script " + c.dialogScript + ": " + error);
    } else if (!outcome.hostError.empty()) {
      status = Fail(kExitFilterFailed, outcome.hostError);
    } else if (outcome.result != noErr) {
      std::string text =
          "the filter returned " + std::to_string(outcome.result) + " at " + SelectorName(outcome.selector);
      if (outcome.result == errReportString && session.errorString[0])
        text += ": " + std::string(reinterpret_cast<const char*>(session.errorString + 1), session.errorString[0]);
      if (outcome.result == userCanceledErr) text += " (cancelled)";
      status = Fail(kExitFilterFailed, text);
    } else if (!WritePngFile(c.output, session.result, error)) {
      status = Fail(kExitUsage, error);
    } else if (!c.record.empty()) {
      // A missing recorded descriptor is only a warning, and the status stays a success.
      if (!session.hasRecordedDescriptor)
        std::fprintf(stderr, "qbhost: the filter recorded no parameters; %s not written\n", c.record.c_str());
      else if (!WriteDescriptorFile(c.record, session.recordedDescriptor, error))
        status = Fail(kExitUsage, error);
    }
  }
  UnloadFilterModule(module);
  return status;
}

}  // namespace

bool ParseHostCommand(const std::vector<std::string>& args, HostCommand& c, std::string& error) {
  // Starts from defaults, so a failed parse leaves a partly filled command.
  c = HostCommand{};
  if (args.empty()) {
    error = "no command given";
    return false;
  }
  c.verb = args[0];
  std::vector<std::string> positional;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Anything not starting with "--" is positional, including "-h" and "-".
    if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      positional.push_back(arg);
      continue;
    }
    if (arg == "--dialog" || arg == "--about") {
      (arg == "--dialog" ? c.dialog : c.about) = true;
      continue;
    }
    static const char* const kValueOptions[] = {"--preset",   "--set",           "--mask",      "--replay",
                                                "--record",   "--module",        "--rect",      "--mode",
                                                "--host-sig", "--dialog-script", "--fail-tiles"};
    bool known = false;
    for (const char* option : kValueOptions) known = known || arg == option;
    if (!known) {
      error = "unknown option " + arg;
      return false;
    }
    if (i + 1 >= args.size()) {
      error = arg + " needs a value";
      return false;
    }
    // The next argument is taken as the value even when it starts with "--".
    const std::string& value = args[++i];
    if (arg == "--preset") {
      c.preset = value;
    } else if (arg == "--set") {
      // --set may repeat; for every other value option the last one given wins.
      c.settings.push_back(value);
    } else if (arg == "--mask") {
      c.mask = value;
    } else if (arg == "--replay") {
      c.replay = value;
    } else if (arg == "--record") {
      c.record = value;
    } else if (arg == "--module") {
      c.module = value;
    } else if (arg == "--rect") {
      if (!ParseRect(value, c.rect)) {
        error = "--rect takes x,y,w,h (non-negative, width and height at least 1), not '" + value + "'";
        return false;
      }
      c.hasRect = true;
    } else if (arg == "--mode") {
      c.imageMode = ParseImageModeName(value);
      if (c.imageMode < 0) {
        error = "--mode takes rgb, gray, rgb48, gray16, rgb96 or gray32, not '" + value + "'";
        return false;
      }
    } else if (arg == "--dialog-script") {
      c.dialogScript = value;
      // A dialog script implies --dialog.
      c.dialog = true;
    } else if (arg == "--fail-tiles") {
      char* end = nullptr;
      long n = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || n < 0 || n > 1000000) {
        error = "--fail-tiles takes a count of advanceState calls, not '" + value + "'";
        return false;
      }
      c.failTiles = static_cast<int32_t>(n);
    } else if (arg == "--host-sig") {
      bool printable = value.size() == 4;
      // Exactly four printable ASCII characters.
      for (char ch : value) printable = printable && ch >= 32 && ch < 127;
      if (!printable) {
        error = "--host-sig takes four characters, not '" + value + "'";
        return false;
      }
      c.hostSig = FourCharCode(value[0], value[1], value[2], value[3]);
    }
  }
  // The verb is checked only after all options, so an unknown option is reported before an unknown
  // command.
  size_t wanted = c.verb == "apply" ? 2 : c.verb == "info" ? 1 : 0;
  if (wanted == 0) {
    error = "unknown command '" + c.verb + "'";
    return false;
  }
  if (positional.size() != wanted) {
    error = c.verb + (wanted == 2 ? " takes IN and OUT" : " takes one MODULE");
    return false;
  }
  // --host-sig counts only when it differs from "8BIM", so "info M --host-sig 8BIM" is accepted,
  // as is --fail-tiles 0.
  bool applyOptions = !c.preset.empty() || !c.settings.empty() || !c.mask.empty() || !c.replay.empty() ||
                      !c.record.empty() || !c.module.empty() || c.hasRect || c.imageMode >= 0 || c.dialog || c.about ||
                      c.failTiles > 0 || c.hostSig != FourCharCode("8BIM");
  if (c.verb == "info" && applyOptions) {
    error = "info takes no options";
    return false;
  }
  c.input = positional[0];
  if (wanted == 2) c.output = positional[1];
  // Taken against the starting folder now: a dialog's file dialogs may move
  // the current folder during the run.
  for (std::string* path : {&c.input, &c.output, &c.module, &c.preset, &c.mask, &c.replay, &c.record, &c.dialogScript})
    *path = AbsolutePath(*path);
  // A bad setting is a usage error before anything is read.
  HostDescriptor check;
  // The descriptor built here is thrown away; BuildPlayDescriptor parses the settings again during
  // the run.
  for (const std::string& setting : c.settings) {
    if (!PutSettingText(setting, check, error)) {
      error = "--set: " + error;
      return false;
    }
  }
  return true;
}

int RunHostCommand(const HostCommand& command) { return command.verb == "info" ? RunInfo(command) : RunApply(command); }

int RunQbhost(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Help is recognised only as the sole argument; "qbhost apply -h" takes -h as a positional
  // argument.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
    std::fputs(kUsage, stdout);
    return kExitSuccess;
  }
  HostCommand command;
  std::string error;
  if (!ParseHostCommand(args, command, error)) {
    std::fprintf(stderr, "qbhost: %s (qbhost --help for usage)\n", error.c_str());
    return kExitUsage;
  }
  return RunHostCommand(command);
}
