// The script that drives qbhost's open dialog (`--dialog-script FILE`): one
// action a line, `#` starts a comment, blank lines are ignored.
//
//   type ID TEXT            set an edit box's text as typing would
//   select ID N             choose item N (1-based) of a drop-down list
//   click ID [right] [ctrl] [double]
//                           click a button (it takes the focus), or press
//                           and release at the centre of a painted control;
//                           double: two quick clicks
//   drag ID X1 X2 [Y]       press at X1, move to X2 in steps, release
//   hover ID                move the pointer to the centre of a control
//   key escape|enter        to the window that has the keyboard focus
//   wait MS
//   shot FILE.png           the dialog's client area as an RGB PNG
//   print ID|settings|counts|rect ID
//   file PATH|cancel        answer the next save or open dialog: PATH and OK,
//                           or Cancel (waits for the dialog to appear)
//   file pick N             select the N-th file of its list (1-based), as a
//                           click in the list would; the dialog stays open
//   psd same|proportions|custom [W [H]] | psd cancel
//                           answer the next PSD size dialog: the choice, the
//                           width and height typed when given, then OK
//   close about|info|progress
//                           close the about box, the info picture or the
//                           progress dialog (waits for it to appear)
//   abort progress N        once the progress dialog shows N % or more, the
//                           host's next abort test answers yes, as an
//                           editor's does when its user stops the export
//   press about|info|psd|file ID
//                           press button ID of a small dialog (waits for it)
//   snap about|info|psd|file FILE.png
//                           a small dialog's client area as an RGB PNG (waits
//                           for it to appear)
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class ScriptVerb {
  Type,
  Select,
  Click,
  Drag,
  Hover,
  Key,
  Wait,
  Shot,
  Print,
  File,
  Psd,
  Close,
  Snap,
  Press,
  Abort
};
enum class ScriptPrint { Control, Settings, Counts, Rect };

struct ScriptAction {
  ScriptVerb verb = ScriptVerb::Wait;
  int32_t line = 0;    // 1-based line of the script
  int32_t id = -1;     // the control; psd: the radio (10 same, 11 proportions, 12 custom)
  std::string text;    // type: the text; shot, file, snap: the file
  int32_t number = 0;  // select: the item; wait: milliseconds; abort: the percent
  bool right = false;
  bool control = false;
  bool doubleClick = false;
  int32_t x1 = 0, x2 = 0, y = -1;  // drag; y -1: the control's middle
  bool escape = false;             // key: escape, else enter
  ScriptPrint print = ScriptPrint::Control;
  std::string which;                // close, snap, press: about, info, psd or file; abort: progress
  bool cancel = false;              // file, psd: press Cancel
  int32_t pick = 0;                 // file pick: the item, 0 none
  int32_t width = -1, height = -1;  // psd: the size to type, -1 none
};

// Parses a whole script; false with "line N: reason" at the first bad line.
bool ParseDialogScript(const std::string& text, std::vector<ScriptAction>& actions, std::string& error);

// Reads and parses a script file.
bool ReadDialogScript(const std::string& path, std::vector<ScriptAction>& actions, std::string& error);
