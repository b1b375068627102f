/*
 * Turns the text of a dialog script into a list of ScriptAction records, one for each line that
 * holds an action. ParseDialogScript splits the text into lines, drops a trailing carriage return
 * and any comment, skips blank lines, and hands each remaining line to ParseLine with its 1-based
 * number already stamped. ParseLine picks the action by its first word and fills only the fields
 * that verb uses, leaving the rest at their defaults. Parsing stops at the first bad line; the
 * list is cleared first, so after a failure it holds only the actions of the lines before it.
 * ReadDialogScript reads the file and parses it, prefixing each error with where it came from.
 */
#include "host/dialog_script.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "host/host_files.h"

namespace {

// Script numbers are small and non-negative: ids, items, pixels, milliseconds.
bool ParseNumber(const std::string& word, int32_t& value, bool allowNegative = false) {
  // Range: 0 to 1000000, or -1000000 to 1000000 when negatives are allowed; on any failure `value`
  // is left as it was.
  if (word.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(word.c_str(), &end, 10);
  // `*end` catches trailing text, so "12px" fails, and "1000001" fails on the bound.
  if (*end != '\0' || errno != 0 || v > 1000000 || v < (allowNegative ? -1000000 : 0)) return false;
  // strtol reads "-0" as 0, which passes the bound above; this rejects any sign when negatives are
  // not allowed.
  if (!allowNegative && word[0] == '-') return false;
  value = static_cast<int32_t>(v);
  return true;
}

std::vector<std::string> SplitWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The rest of the line after the first `count` words, as typed.
std::string TextAfterWords(const std::string& line, int count) {
  // Each pass skips the blanks before a word, then finds the blank after it. The result keeps
  // inner spacing but is trimmed at both ends, so "type 5  hello  world " with count 2 gives
  // "hello  world".
  size_t at = 0;
  for (int i = 0; i < count; ++i) {
    at = line.find_first_not_of(" \t", at);
    at = line.find_first_of(" \t", at);
    if (at == std::string::npos) return "";
  }
  at = line.find_first_not_of(" \t", at);
  if (at == std::string::npos) return "";
  return line.substr(at, line.find_last_not_of(" \t") + 1 - at);
}

// `w[0]` needs at least one word; ParseDialogScript skips blank lines before calling. The lambda
// reads `n`, `w` and `why`, and on success it stores the id in `a.id`.
bool ParseLine(const std::string& line, ScriptAction& a, std::string& why) {
  std::vector<std::string> w = SplitWords(line);
  const std::string& verb = w[0];
  size_t n = w.size();
  auto needId = [&]() {
    if (n < 2 || !ParseNumber(w[1], a.id)) {
      why = verb + " needs a control id";
      return false;
    }
    return true;
  };
  if (verb == "type") {
    a.verb = ScriptVerb::Type;
    if (!needId()) return false;
    // "type 5" alone is accepted with empty text.
    a.text = TextAfterWords(line, 2);
    return true;
  }
  if (verb == "select") {
    a.verb = ScriptVerb::Select;
    if (!needId()) return false;
    if (n != 3 || !ParseNumber(w[2], a.number) || a.number < 1) {
      why = "select takes ID N with N from 1";
      return false;
    }
    return true;
  }
  if (verb == "click") {
    a.verb = ScriptVerb::Click;
    if (!needId()) return false;
    // Modifiers may come in any order and may repeat; any other word fails.
    for (size_t i = 2; i < n; ++i) {
      if (w[i] == "right") {
        a.right = true;
      } else if (w[i] == "ctrl") {
        a.control = true;
      } else if (w[i] == "double") {
        a.doubleClick = true;
      } else {
        why = "click takes ID [right] [ctrl] [double], not '" + w[i] + "'";
        return false;
      }
    }
    return true;
  }
  if (verb == "drag") {
    a.verb = ScriptVerb::Drag;
    if (!needId()) return false;
    // X1, X2 and Y may be negative. Without Y, `y` keeps its default -1, which means the control's
    // middle.
    bool ok = (n == 4 || n == 5) && ParseNumber(w[2], a.x1, true) && ParseNumber(w[3], a.x2, true) &&
              (n == 4 || ParseNumber(w[4], a.y, true));
    if (!ok) why = "drag takes ID X1 X2 [Y]";
    return ok;
  }
  if (verb == "hover") {
    a.verb = ScriptVerb::Hover;
    if (!needId()) return false;
    if (n != 2) why = "hover takes one ID";
    return n == 2;
  }
  if (verb == "key") {
    a.verb = ScriptVerb::Key;
    // `escape` is only set true when the whole line is valid.
    bool ok = n == 2 && (w[1] == "escape" || w[1] == "enter");
    if (!ok) why = "key takes escape or enter";
    a.escape = ok && w[1] == "escape";
    return ok;
  }
  if (verb == "wait") {
    a.verb = ScriptVerb::Wait;
    // ParseNumber caps at 1000000; this narrows the range to 600000.
    bool ok = n == 2 && ParseNumber(w[1], a.number) && a.number <= 600000;
    if (!ok) why = "wait takes milliseconds, 0 to 600000";
    return ok;
  }
  if (verb == "shot") {
    a.verb = ScriptVerb::Shot;
    // The file name is the rest of the line, so it may contain blanks.
    a.text = TextAfterWords(line, 1);
    if (a.text.empty()) why = "shot needs a file name";
    return !a.text.empty();
  }
  if (verb == "print") {
    a.verb = ScriptVerb::Print;
    if (n == 2 && w[1] == "settings") {
      a.print = ScriptPrint::Settings;
      return true;
    }
    if (n == 2 && w[1] == "counts") {
      a.print = ScriptPrint::Counts;
      return true;
    }
    if (n == 3 && w[1] == "rect" && ParseNumber(w[2], a.id)) {
      a.print = ScriptPrint::Rect;
      return true;
    }
    // A bare ID leaves `print` at its default, Control.
    if (n == 2 && ParseNumber(w[1], a.id)) return true;
    why = "print takes an ID, settings, counts or rect ID";
    return false;
  }
  if (verb == "file") {
    a.verb = ScriptVerb::File;
    // `text` is the whole rest of the line, so `cancel` is set only when that rest is exactly
    // "cancel".
    a.text = TextAfterWords(line, 1);
    a.cancel = a.text == "cancel";
    // Any line whose second word is "pick" is handled here, and it must be exactly three words.
    if (n >= 2 && w[1] == "pick") {
      const bool ok = n == 3 && ParseNumber(w[2], a.pick) && a.pick >= 1;
      if (!ok) why = "file pick takes an item from 1";
      return ok;
    }
    if (a.text.empty()) why = "file takes a path, pick N or cancel";
    return !a.text.empty();
  }
  if (verb == "psd") {
    a.verb = ScriptVerb::Psd;
    const char* choices[] = {"same", "proportions", "custom"};
    for (int i = 0; i < 3 && n >= 2; ++i)
      if (w[1] == choices[i]) a.id = 10 + i;
    // "cancel" counts only as the sole argument.
    a.cancel = n == 2 && w[1] == "cancel";
    bool ok = a.cancel || (a.id >= 10 && (n == 2 || (n == 3 && ParseNumber(w[2], a.width)) ||
                                          (n == 4 && ParseNumber(w[2], a.width) && ParseNumber(w[3], a.height))));
    if (!ok) why = "psd takes same, proportions or custom with an optional W [H], or cancel";
    return ok;
  }
  if (verb == "close") {
    a.verb = ScriptVerb::Close;
    bool ok = n == 2 && (w[1] == "about" || w[1] == "info" || w[1] == "progress");
    if (ok) a.which = w[1];
    if (!ok) why = "close takes about, info or progress";
    return ok;
  }
  if (verb == "abort") {
    a.verb = ScriptVerb::Abort;
    const bool ok = n == 3 && w[1] == "progress" && ParseNumber(w[2], a.number) && a.number <= 100;
    if (ok) a.which = w[1];
    if (!ok) why = "abort takes progress and a percent, 0 to 100";
    return ok;
  }
  if (verb == "press") {
    a.verb = ScriptVerb::Press;
    const bool ok =
        n == 3 && (w[1] == "about" || w[1] == "info" || w[1] == "psd" || w[1] == "file") && ParseNumber(w[2], a.id);
    if (ok) a.which = w[1];
    if (!ok) why = "press takes about, info, psd or file and a button id";
    return ok;
  }
  if (verb == "snap") {
    a.verb = ScriptVerb::Snap;
    const bool ok = n >= 3 && (w[1] == "about" || w[1] == "info" || w[1] == "psd" || w[1] == "file");
    if (ok) {
      a.which = w[1];
      // The file name is everything after the dialog word, blanks included.
      a.text = TextAfterWords(line, 2);
    }
    if (!ok) why = "snap takes about, info, psd or file and a file name";
    return ok;
  }
  why = "unknown action '" + verb + "'";
  return false;
}

}  // namespace

bool ParseDialogScript(const std::string& text, std::vector<ScriptAction>& actions, std::string& error) {
  actions.clear();
  std::istringstream in(text);
  int32_t number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // Drops the '\r' that CRLF files leave at each line end.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t hash = line.find('#');
    // A comment starts a line or follows a blank; typed text may hold '#'.
    if (hash != std::string::npos && (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t')) line.erase(hash);
    // Blank and comment-only lines are skipped but still counted, so error line numbers match the
    // file.
    if (SplitWords(line).empty()) continue;
    ScriptAction action;
    action.line = number;
    std::string why;
    if (!ParseLine(line, action, why)) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
    actions.push_back(action);
  }
  return true;
}

bool ReadDialogScript(const std::string& path, std::vector<ScriptAction>& actions, std::string& error) {
  std::vector<uint8_t> bytes;
  // Passes 1 << 20 (1 MiB) as the size limit. A read failure names "the dialog script", while a
  // parse failure below names the path.
  if (!ReadInputFile(path, 1 << 20, bytes, error)) {
    error = "the dialog script: " + error;
    return false;
  }
  const std::string text(bytes.begin(), bytes.end());
  if (!ParseDialogScript(text, actions, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}
